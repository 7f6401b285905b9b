/*
 * Opens the word processor's window over the current screen, runs one editing session in it and
 * puts the screen back. RunEditor handles the window and the saved screen state, and an EditorRun
 * inside it loops over drawing, reading one event and carrying it out until leaving or abandoning
 * ends the loop. The text sits in a TextBuffer that the editing state works on, while the file
 * commands read and write that buffer directly. Session memory carries the margins, the file mask
 * and, for runs that ask for it, a changed text from one run to the next.
 */
#include "editor/run_editor.h"

#include <algorithm>

#include "course/analysis.h"
#include "dos/dos.h"
#include "dos/memory_info.h"
#include "dos/whole_file.h"
#include "editor/editor_files.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "system/session.h"
#include "system/text_store.h"
#include "widgets/dir_pick.h"
#include "widgets/line_editor.h"
#include "widgets/shortened_path.h"

namespace editor {

namespace {

constexpr std::string_view kUpdateFileTitle = " Update File ";
constexpr std::string_view kSaveQuestion = "File Updated. Do you want to save ";
constexpr std::string_view kFileNameTitle = " Enter or Change FileName ";
constexpr std::string_view kFileMaskTitle = " Enter File Mask ";
constexpr std::string_view kMarginTitle = " Enter Right Margin ";
constexpr std::string_view kNotRegularFile = "Not a regular file";
// Both figures are bytes and serve EditorBufferSizeFor: what it leaves free, and the least it
// grants once more than that is free.
constexpr std::uint64_t kEditorReserve = 15000;
constexpr std::size_t kSmallestEditorBuffer = 5000;

// Seconds since midnight, so 01:02:03 gives 3723. The count falls back to 0 at midnight, and a
// difference between two values can therefore be negative.
int SecondOfDay(platform::Screen& screen) {
  platform::TimeOfDay t = screen.clock().timeOfDay();
  return (t.hour % 24) * 3600 + t.minute * 60 + t.second;
}

// A framed box of the pop-up colours, on top of the editor while it lives.
class PopUpBox {
 public:
  // A window that was created but cannot be displayed is disposed of at once and window_ becomes
  // null. The destructor then has nothing to do, and callers must ask shown() before they read
  // keys for the box.
  PopUpBox(sys::Session& session, platform::Rect rect, std::string_view title)
      : windows_(session.windows) {
    using namespace sys::colour;
    platform::WindowSpec spec;
    spec.rect = rect;
    spec.header = std::string(title);
    spec.windowAttr = session.config.colour(PopUp, Window);
    spec.frameAttr = session.config.colour(PopUp, Border);
    spec.headerAttr = session.config.colour(PopUp, Title);
    window_ = windows_.create(spec);
    if (window_ && !windows_.display(*window_)) {
      windows_.dispose(*window_);
      window_ = nullptr;
    }
  }
  ~PopUpBox() {
    if (window_) windows_.dispose(*window_);
  }
  // The box disposes of its window when it is destroyed, so a copy would dispose of the same
  // window twice.
  PopUpBox(const PopUpBox&) = delete;
  PopUpBox& operator=(const PopUpBox&) = delete;
  bool shown() const { return window_ != nullptr; }

 private:
  platform::WindowStack& windows_;
  platform::Window* window_ = nullptr;
};

using EditingCommand = void (EditorState::*)();

// The commands that are moves, deletions and switches of the editing state.
EditingCommand EditingCommandOf(EditorCommand command) {
  using C = EditorCommand;
  struct Entry {
    EditorCommand command;
    EditingCommand action;
  };
  static constexpr Entry kTable[] = {
      {C::CharacterLeft, &EditorState::characterLeft},
      {C::CharacterRight, &EditorState::characterRight},
      {C::LineUp, &EditorState::lineUp},
      {C::LineDown, &EditorState::lineDown},
      {C::WordLeft, &EditorState::wordLeft},
      {C::WordRight, &EditorState::wordRight},
      {C::LineStart, &EditorState::lineStart},
      {C::LineEnd, &EditorState::lineEnd},
      {C::PageUp, &EditorState::pageUp},
      {C::PageDown, &EditorState::pageDown},
      {C::TextStart, &EditorState::textStart},
      {C::TextEnd, &EditorState::textEnd},
      {C::DeleteLeft, &EditorState::deleteLeft},
      {C::DeleteAtCursor, &EditorState::deleteAtCursor},
      {C::DeleteWordRight, &EditorState::deleteWordRight},
      {C::DeleteLine, &EditorState::deleteLine},
      {C::DeleteToLineEnd, &EditorState::deleteToLineEnd},
      {C::DeleteToLineStart, &EditorState::deleteToLineStart},
      {C::SwitchInsertMode, &EditorState::switchInsertMode},
      {C::SwitchWrapMode, &EditorState::switchWrapMode},
      {C::RestartSpeedCount, &EditorState::restartSpeedCount},
  };
  // A null result is no error: execute() then looks for the command in its own switch, where the
  // commands that need a character, a box, a file or the end of the run are handled.
  for (const Entry& entry : kTable)
    if (entry.command == command) return entry.action;
  return nullptr;
}

// Declined: the answer was No. Cancelled: Esc, or the box could not be shown.
enum class WriteResult { Unchanged, Written, Declined, Cancelled, Failed };

// One editing session, from the first drawing to the text handed back. It registers a callback
// that captures this, so it can be neither copied nor left registered after its end.
class EditorRun {
 public:
  EditorRun(sys::Session& session, const EditorRequest& request, EditorArea area)
      : session_(session),
        request_(request),
        area_(area),
        buffer_(request.bufferSize),
        state_(buffer_, area.rows(), session.editor.rightMargin),
        view_(session.screen, area, EditorColoursOf(session.config)) {
    // assign() stops at the first byte 0 and at the buffer's capacity, so a longer text starts the
    // run cut. A changed text in session memory, taken next, replaces this one.
    if (request_.text) buffer_.assign(*request_.text);
    if (request_.keepsUnsaved) takeUnsaved();
    input_.keyReader = [this] { return session_.ReadKeyWithHelp(); };
    // KeepUnsavedText reaches the running editor through this callback when the program ends. An
    // unchanged text gives nothing, which lets TextToKeep go on to the passage in hand and then to
    // session memory.
    session_.editor.textInHand = [this]() -> std::optional<std::string> {
      if (!state_.modified()) return std::nullopt;
      return buffer_.text();
    };
  }
  // The callback points into this object, so it must be gone before the object is.
  ~EditorRun() { session_.editor.textInHand = nullptr; }
  EditorRun(const EditorRun&) = delete;
  EditorRun& operator=(const EditorRun&) = delete;

  bool abandoned() const { return abandoned_; }

  // The ruler is drawn once here because only a new right margin changes it, and askRightMargin
  // redraws it then. Status line, text and cursor are brought up to date before each event is
  // awaited.
  void run() {
    view_.drawRuler(session_.editor.leftMargin, state_.rightMargin());
    while (!done_) {
      view_.drawStatus(state_, fileName_);
      view_.drawText(state_);
      view_.placeCursor(state_);
      platform::InputEvent event = readEvent();
      if (event.kind == platform::InputEvent::Kind::Mouse) {
        click(event.mouse);
        continue;
      }
      // Some commands may take more than one key. The reader passed along is readKey, so a further
      // key also offers help and is reported to the state with its time.
      EditorKey command = CommandOfKey(event.key, [this] { return readKey(); });
      execute(command);
    }
    // This happens after every ending, abandoned runs included, because abandon() has already put
    // the caller's text back into the buffer.
    handBack();
    if (request_.keepsUnsaved) keepUnsaved();
  }

 private:
  platform::InputEvent readEvent() {
    platform::InputEvent event = session_.readEventWithHelp();
    // The clock is read after the wait, so the state gets the time the event arrived and not the
    // time the waiting began. Mouse events are reported too.
    state_.keyRead(SecondOfDay(session_.screen));
    return event;
  }
  platform::KeyWord readKey() {
    platform::KeyWord key = session_.ReadKeyWithHelp();
    state_.keyRead(SecondOfDay(session_.screen));
    return key;
  }

  // With the mouse on: the left button puts the cursor where it is clicked in
  // the text; the right button is Esc, as everywhere in the program.
  void click(const platform::MouseClick& at) {
    // The area's corners belong to the text. Places in the window count from 1: with the area
    // starting at column 2, row 5, a click at column 10, row 7 becomes row 3, column 9.
    const bool inText =
        at.col >= area_.x1 && at.col <= area_.x2 && at.row >= area_.y1 && at.row <= area_.y2;
    if (at.button == 1 && inText)
      state_.moveToWindowPlace(at.row - area_.y1 + 1, at.col - area_.x1 + 1);
    if (at.button == 3) leave();
  }

  void execute(const EditorKey& key) {
    using C = EditorCommand;
    // This test comes first so that in proof mode no file command reaches the switch below. Leave
    // and the margin command are tested like the others and depend on IsFileCommand.
    if (request_.proofMode && IsFileCommand(key.command)) return;
    if (auto edit = EditingCommandOf(key.command)) return (state_.*edit)();
    switch (key.command) {
      case C::TypeCharacter:
        state_.typeCharacter(key.character, SecondOfDay(session_.screen));
        break;
      case C::NewLine: state_.newLine(); break;
      case C::ReformatParagraph: state_.reformatParagraph(); break;
      case C::Leave: leave(); break;
      case C::Abandon: abandon(); break;
      case C::SetRightMargin: askRightMargin(); break;
      case C::ReadFile: readFile(); break;
      case C::SaveFile: save(); break;
      case C::WriteUnderName: writeUnderName(); break;
      default: break;
    }
  }

  // --- Leaving.
  void leave() {
    // A text that could not be written stays in the editor.
    if (!request_.proofMode && writeUnderName() == WriteResult::Failed) return;
    // Esc in the name box gives Cancelled, not Failed, and so still leaves the editor. The changed
    // text is then held in session memory if the request keeps unsaved text.
    done_ = true;
  }

  // Leaves without asking for a file name. A run without a caller's text has nothing to go back
  // to: its buffer and changed flag stay as they are, and keepUnsaved() stores them if asked to.
  void abandon() {
    if (request_.text) buffer_.assign(*request_.text);
    abandoned_ = true;
    done_ = true;
  }

  // Only the caller's copy is trimmed. The buffer keeps its trailing characters, and write() puts
  // them in the file.
  void handBack() {
    if (request_.text) *request_.text = TrimmedForCaller(buffer_.text());
  }

  // The word processor's unsaved text is the run's while it lasts, so that
  // an end of the program meanwhile keeps the text as it stands, not as it
  // was: saved or deleted here, it is not kept.
  void takeUnsaved() {
    sys::EditorMemory& memory = session_.editor;
    if (memory.modified) {
      buffer_.assign(memory.unsavedText);
      fileName_ = memory.unsavedName;
      // assign() goes to the buffer and bypasses the state, so the flag has to be set here.
      // Without it the callback would report nothing to keep and leaving would not offer to save.
      state_.setModified(true);
    }
    // TextToKeep falls back on this memory when the callback gives nothing. Left as it was, it
    // would bring back a text that has been saved in this run.
    memory.modified = false;
    memory.unsavedText.clear();
    memory.unsavedName.clear();
  }

  // The counterpart of takeUnsaved(). After a save the flag is down and all three fields are
  // reset, so the next run starts empty under the default name. A text deleted down to nothing is
  // still stored as changed.
  void keepUnsaved() {
    sys::EditorMemory& memory = session_.editor;
    memory.modified = state_.modified();
    memory.unsavedText = memory.modified ? buffer_.text() : std::string();
    memory.unsavedName = memory.modified ? fileName_ : std::string();
  }

  // --- Boxes.
  platform::Rect wideBox() const {
    // Three rows, the middle one for the prompt or field. For an area starting at column 2, row 5
    // the box spans columns 3 to 74 and rows 6 to 8.
    return {area_.x1 + 1, area_.y1 + 1, area_.x1 + 72, area_.y1 + 3};
  }
  platform::Rect narrowBox() const {
    return {area_.x1 + 20, area_.y1 + 1, area_.x1 + 60, area_.y1 + 3};
  }

  // Row y1 + 2 is the middle row of both box sizes, so the boxes and this row must be moved
  // together. Without a maxLength the entry is limited to the field's width; a larger one allows
  // entries longer than the field.
  platform::LineEditSpec field(int column, int width, int maxLength = 0) const {
    using namespace sys::colour;
    platform::LineEditSpec spec;
    spec.row = area_.y1 + 2;
    spec.col = column;
    spec.width = width;
    spec.maxLength = maxLength > 0 ? maxLength : width;
    spec.promptAttr = session_.config.colour(PopUp, Window);
    spec.fieldAttr = session_.config.colour(PopUp, Select);
    return spec;
  }

  // Edits text in a box; false when the box could not be shown or Esc left it.
  bool editInBox(platform::Rect box, std::string_view title, const platform::LineEditSpec& spec,
                 std::string& text) {
    PopUpBox shown(session_, box, title);
    if (!shown.shown()) return false;
    platform::LineEditor editor(session_.screen);
    // The hooks bring in the session's key reader, so help works inside the box as it does in the
    // text.
    editor.input = input_;
    return editor.edit(spec, text).accepted();
  }

  void askRightMargin() {
    PopUpBox box(session_, narrowBox(), kMarginTitle);
    if (!box.shown()) return;
    platform::LineEditor editor(session_.screen);
    editor.input = input_;
    platform::LineEditSpec spec = field(area_.x1 + 22, 3);
    spec.cursorAtEnd = false;
    spec.clearOnFirstChar = true;
    long margin = state_.rightMargin();
    const int left = session_.editor.leftMargin;
    // The right margin must lie at least one column beyond the left one: with a left margin of 5
    // the lowest value accepted is 6. Esc leaves the session and the state untouched.
    if (!editor.readInteger(spec, margin, left + 1, kWidestRightMargin).accepted()) return;
    // The session's value is what the next run starts with, and the state's is what this run wraps
    // by. Both have to change, or the margin would last only for this run or only begin with the
    // next.
    session_.editor.rightMargin = int(margin);
    state_.setRightMargin(int(margin));
    view_.drawRuler(left, state_.rightMargin());
  }

  // --- Files.
  void reportFile(const std::string& name, std::string_view text = {}) {
    auto& window = session_.messages;
    window.text = std::string(text);
    window.fileName = name;
    window.offersExit = false;
    window.show();
  }

  // The path of a file name: names without a folder are in the editor's folder.
  std::string pathOf(const std::string& name) const {
    return name.starts_with('/') ? name : request_.folder + name;
  }
  // The file name of a chosen path, shown and saved under.
  std::string nameOf(const std::string& path) const {
    // The reverse of pathOf: with the folder "texts/" the path "texts/A.TXT" becomes "A.TXT", and
    // pathOf makes the same path of it again. A path outside the folder is kept whole.
    const std::string& folder = request_.folder;
    return !folder.empty() && path.starts_with(folder) ? path.substr(folder.size()) : path;
  }

  bool write(const std::string& name) {
    using platform::dos::ReplaceOutcome;
    // The changed flag is lowered only on Written. The callers turn a false result into Failed,
    // which keeps leave() from closing and readFile() from replacing the text.
    ReplaceOutcome outcome = platform::dos::replaceFile(pathOf(name), buffer_.text());
    if (outcome == ReplaceOutcome::Written) {
      state_.setModified(false);
      warnOfPassagesTooLong(name);
      return true;
    }
    // The text stays in memory and stays marked as changed.
    reportFile(name, outcome == ReplaceOutcome::NotRegular ? kNotRegularFile : std::string_view{});
    return false;
  }

  // A course written here is checked at once for passages that no run could
  // be judged on: they would fail every student in silence.
  void warnOfPassagesTooLong(const std::string& name) {
    if (!IsCourseFileName(name)) return;
    // The check works on the buffer's text after the file has been written, so a finding is a
    // notice and does not undo the save.
    const sys::StoredText stored = sys::MakeStoredText(buffer_.text());
    const course::AnalysisResult analysis = course::AnalyseCourseText(stored, 0);
    const std::vector<course::PassageTooLong> found =
        course::PassagesTooLongToJudge(stored, analysis.lines);
    if (found.empty()) return;
    std::string text = course::PassageTooLongNotice(found.front());
    // Only the first passage is described and the rest are counted: three found give the first
    // notice followed by " (and 2 more)".
    if (found.size() > 1) text += " (and " + std::to_string(found.size() - 1) + " more)";
    auto& window = session_.messages;
    window.text = text;
    window.fileName = name;
    window.isError = false;
    window.offersExit = false;
    window.show();
  }

  WriteResult save() {
    if (!state_.modified()) return WriteResult::Unchanged;
    using namespace sys::colour;
    platform::YesNoResult answer;
    {
      // The inner block takes the box off the screen before write() runs, so a message about the
      // file does not appear over the question.
      PopUpBox box(session_, wideBox(), kUpdateFileTitle);
      if (!box.shown()) return WriteResult::Cancelled;
      platform::LineEditor editor(session_.screen);
      editor.input = input_;
      // The question and its one-letter answer stay inside the box; a long
      // path gives up its start, so that the file's own name is still read.
      const std::size_t room = std::size_t(wideBox().x2 - 1 - (area_.x1 + 3));
      // The room is (x1 + 71) - (x1 + 3) = 68 characters; the question takes 34 and leaves 34 for
      // the path. The min() keeps the unsigned subtraction from wrapping below zero should the
      // question ever outgrow the room.
      std::string question =
          std::string(kSaveQuestion) +
          platform::shortenedPath(fileName_, room - std::min(room, kSaveQuestion.size()));
      question.resize(std::min(question.size(), room));
      answer = editor.askYesNo(area_.y1 + 2, area_.x1 + 3, question,
                               session_.config.colour(PopUp, Window),
                               session_.config.colour(PopUp, Select), true);
    }
    handBack();
    // Esc and No must stay apart: after No, readFile() goes on and replaces the text, while after
    // Esc it stops and keeps it.
    if (answer.escaped) return WriteResult::Cancelled;
    if (!answer.yes) return WriteResult::Declined;
    return write(fileName_) ? WriteResult::Written : WriteResult::Failed;
  }

  WriteResult writeUnderName() {
    if (!state_.modified()) return WriteResult::Unchanged;
    handBack();
    bool accepted;
    // A supervisor edits the whole name or path. A student edits only the stem, in a separate
    // string, and StudentFileName makes the full name from it or refuses it.
    if (session_.supervisorMode) {
      accepted = editInBox(wideBox(), kFileNameTitle,
                           field(area_.x1 + 3, kFullNameWidth, kLongestPath), fileName_);
    } else {
      std::string stem = StudentNameStem(fileName_);
      accepted =
          editInBox(narrowBox(), kFileNameTitle, field(area_.x1 + 22, kStudentNameWidth), stem);
      std::optional<std::string> name = StudentFileName(stem);
      // A refusal counts only if the entry was accepted; Esc over a refused stem falls through to
      // Cancelled. Failed, by contrast, keeps leave() in the editor so that another name can be
      // tried.
      if (accepted && !name) {
        // Refused, not saved under another name: the text stays, still changed.
        reportFile(stem, kDotNameRefused);
        return WriteResult::Failed;
      }
      if (name) fileName_ = *name;
    }
    if (!accepted) return WriteResult::Cancelled;
    return write(fileName_) ? WriteResult::Written : WriteResult::Failed;
  }

  std::optional<std::string> pickFile() {
    // The mask is the session's own, so a supervisor finds the last one entered in the box again.
    // For a student it is set afresh at each call and no box is shown.
    std::string& mask = session_.editor.fileMask;
    if (!session_.supervisorMode) {
      mask = std::string(kStudentFileMask);
    } else if (!editInBox(wideBox(), kFileMaskTitle,
                          field(area_.x1 + 3, kFullNameWidth, kLongestPath), mask)) {
      return std::nullopt;
    }
    using namespace sys::colour;
    auto colour = [&](int slot) { return session_.config.colour(DirectoryPick, slot); };
    platform::DirPickSpec spec;
    const int left = area_.x1 + 5, top = area_.y1 + 4;
    // The list is up to 40 columns by 13 rows and is cut at the screen's edges. An area starting
    // at column 2, row 5 gives columns 7 to 46 and rows 9 to 21, if the screen reaches that far.
    spec.rect = {left, top, std::min(left + 39, platform::kScreenCols),
                 std::min(top + 12, platform::kScreenRows)};
    spec.colours.header = colour(Title);
    spec.colours.normal = colour(Window);
    spec.colours.frame = colour(Border);
    spec.colours.selected = colour(Select);
    spec.colours.altNormal = colour(directory_pick_slot::AltNormal);
    spec.colours.altSelected = colour(directory_pick_slot::AltHilite);
    auto result =
        platform::pickFromDirectory(session_.screen, session_.windows, pathOf(mask), spec, input_);
    // An empty list is no error; any other code is reported once, as a notice.
    const bool failed = result.error != 0 && result.error != platform::kDirPickEscaped &&
                        result.error != platform::dos::code::NoMoreFiles;
    if (failed) {
      session_.messages.code = std::int16_t(result.error);
      session_.messages.isError = false;
    }
    session_.messages.report({platform::dos::code::NoMoreFiles});
    // Esc, an empty list and a failure all end as no choice, and readFile() then leaves the text
    // alone.
    if (result.error == 0) return nameOf(result.path);
    return std::nullopt;
  }

  void readFile() {
    std::optional<std::string> chosen = pickFile();
    if (!chosen) return;
    // The text in the editor is not given up for the file unless the student
    // said so: a failed save or Esc at the question keeps it.
    WriteResult saved = save();
    if (saved == WriteResult::Failed || saved == WriteResult::Cancelled) return;
    using Outcome = platform::dos::FileStart::Outcome;
    // The read is limited to what the buffer can hold, so of a longer file only the start is
    // loaded.
    platform::dos::FileStart file =
        platform::dos::readFileStart(pathOf(*chosen), buffer_.capacity());
    if (file.outcome == Outcome::NotOpened || file.outcome == Outcome::NotRegular) {
      // Said, not passed over: the student chose this file. The text stays.
      reportFile(*chosen,
                 file.outcome == Outcome::NotRegular ? kNotRegularFile : std::string_view{});
      return;
    }
    // The name changes only now that the file has been opened; an earlier change would let the old
    // text be saved under the new file's name.
    fileName_ = *chosen;
    buffer_.assign(file.bytes);
    // The buffer was filled without the state's knowledge, and its positions still belong to the
    // old text. It must be told before the next drawing or command uses them.
    state_.textReplaced();
    state_.setModified(false);
    // After a read that broke off, the part that was read stays in the editor and the failure is
    // reported.
    if (file.outcome == Outcome::ReadFailed) reportFile(*chosen);
  }

  sys::Session& session_;
  // Held by reference, so the request and the text it points to must outlive the run.
  const EditorRequest& request_;
  EditorArea area_;
  // Members are initialised in the order of declaration, and the state is built on the buffer, so
  // the buffer has to stay above it.
  TextBuffer buffer_;
  EditorState state_;
  EditorScreen view_;
  platform::InputHooks input_;
  std::string fileName_{kDefaultFileName};
  bool done_ = false;
  bool abandoned_ = false;
};

// Returns null with nothing left on the window stack if the window cannot be made or displayed.
// Otherwise the caller has to dispose of it.
platform::Window* ShowEditorWindow(sys::Session& session, const EditorArea& area,
                                   const std::string& title) {
  EditorColours colours = EditorColoursOf(session.config);
  platform::WindowSpec spec;
  spec.rect = FrameOf(area);
  spec.header = title;
  spec.windowAttr = colours.window;
  spec.frameAttr = colours.border;
  spec.headerAttr = colours.title;
  platform::Window* window = session.windows.create(spec);
  if (window && !session.windows.display(*window)) {
    session.windows.dispose(*window);
    return nullptr;
  }
  return window;
}

}  // namespace

// Everything is saved before the window is made and restored after it is disposed of. An area that
// does not fit, or a window that fails, returns with started false, and the caller's text is
// untouched.
EditorOutcome RunEditor(sys::Session& session, const EditorRequest& request) {
  EditorOutcome outcome;
  platform::Screen& screen = session.screen;
  const EditorArea area = FitEditorArea(request.area);
  if (!area.valid()) return outcome;
  const bool composing = screen.writingToCopy();
  // Writing to the copy is switched off before the screen is saved and stays off for the whole
  // run; both ways out below put the earlier setting back.
  screen.writeToCopy(false);
  const platform::SavedRect saved = screen.saveRect(platform::kFullScreen);
  const platform::Rect textWindow = screen.window();
  platform::Window* window = ShowEditorWindow(session, area, request.title);
  if (!window) {
    screen.writeToCopy(composing);
    return outcome;
  }
  screen.saveCursor();
  outcome.started = true;
  {
    // A frame from row 1 to 25 has its title on row 1 and nothing on its
    // bottom line: a short terminal leaves that line out.
    const bool wholeHeight = FrameOf(area).y1 == 1;
    platform::ViewHintScope view(
        screen, wholeHeight ? platform::ViewHint::Edge::Top : screen.viewHint().wanted);
    // The run ends with this block, so its callback is cleared and the view hint released while
    // the window still exists.
    EditorRun run(session, request, area);
    run.run();
    outcome.abandoned = run.abandoned();
  }
  session.windows.dispose(*window);
  screen.restoreRect(saved);
  screen.setWindow(textWindow);
  screen.restoreCursor();
  screen.writeToCopy(composing);
  return outcome;
}

// 15000 free bytes give nothing; 18000 leave 3000, which is raised to 5000. The comparison with
// 65535 is made in 64 bits, before the conversion to size_t, so even the largest figure cannot be
// cut short.
std::optional<std::size_t> EditorBufferSizeFor(std::uint64_t freeBytes) {
  if (freeBytes <= kEditorReserve) return std::nullopt;
  const std::uint64_t room = freeBytes - kEditorReserve;
  // No buffer is larger than the standing one, the largest block there is.
  if (room >= 65535) return kStandingBufferSize;
  return std::clamp(std::size_t(room), kSmallestEditorBuffer, kStandingBufferSize);
}

void RunEditorCommand(sys::Session& session) {
  // Without a figure the memory is taken as ample, as it is on this platform.
  const std::uint64_t freeBytes = platform::availableMemory().value_or(UINT64_MAX);
  std::optional<std::size_t> size = EditorBufferSizeFor(freeBytes);
  if (!size) {
    session.messages.text = session.config.prompt(sys::Prompt::InsufficientMemoryForEditor);
    session.messages.isError = false;
    session.messages.show();
    return;
  }
  EditorRequest request;
  request.bufferSize = *size;
  // With no text and no folder in the request, the run works on session memory alone, and plain
  // file names refer to the current folder.
  request.keepsUnsaved = true;
  RunEditor(session, request);
  // RunEditor restores the cursor it found; here it ends hidden in any case, even if the editor
  // could not start.
  session.screen.setCursorShape(platform::CursorShape::Hidden);
}

}  // namespace editor
