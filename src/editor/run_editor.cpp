#include "editor/run_editor.h"

#include <algorithm>

#include "editor/editor_files.h"
#include "editor/editor_keys.h"
#include "editor/editor_state.h"
#include "platform/dir_pick.h"
#include "platform/dos.h"
#include "platform/line_editor.h"
#include "platform/memory_info.h"
#include "platform/whole_file.h"
#include "system/session.h"

namespace editor {

namespace {

constexpr std::string_view kUpdateFileTitle = " Update File ";
constexpr std::string_view kSaveQuestion = "File Updated. Do you want to save ";
constexpr std::string_view kFileNameTitle = " Enter or Change FileName ";
constexpr std::string_view kFileMaskTitle = " Enter File Mask ";
constexpr std::string_view kMarginTitle = " Enter Right Margin ";
constexpr std::string_view kNotRegularFile = "Not a regular file";
constexpr std::uint64_t kEditorReserve = 15000;
constexpr std::size_t kSmallestEditorBuffer = 5000;

int secondOfDay(platform::Screen& screen) {
  platform::TimeOfDay t = screen.clock().timeOfDay();
  return (t.hour % 24) * 3600 + t.minute * 60 + t.second;
}

// A framed box of the pop-up colours, on top of the editor while it lives.
class PopUpBox {
 public:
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
  PopUpBox(const PopUpBox&) = delete;
  PopUpBox& operator=(const PopUpBox&) = delete;
  bool shown() const { return window_ != nullptr; }

 private:
  platform::WindowStack& windows_;
  platform::Window* window_ = nullptr;
};

enum class WriteResult { Unchanged, Written, Cancelled, Failed };

class EditorRun {
 public:
  EditorRun(sys::Session& session, const EditorRequest& request, EditorArea area)
      : session_(session),
        request_(request),
        area_(area),
        buffer_(request.bufferSize),
        state_(buffer_, area.rows(), session.editor.rightMargin),
        view_(session.screen, area, EditorColoursOf(session.config)) {
    if (request_.text) buffer_.assign(*request_.text);
    input_.keyReader = [this] { return session_.ReadKeyWithHelp(); };
  }

  bool abandoned() const { return abandoned_; }

  void run() {
    view_.drawRuler(session_.editor.leftMargin, state_.rightMargin());
    while (!done_) {
      view_.drawStatus(state_, fileName_);
      view_.drawText(state_);
      view_.placeCursor(state_);
      platform::KeyWord key = readKey();
      EditorKey command = CommandOfKey(key, [this] { return readKey(); });
      execute(command);
    }
    handBack();
  }

 private:
  platform::KeyWord readKey() {
    platform::KeyWord key = session_.ReadKeyWithHelp();
    state_.keyRead(secondOfDay(session_.screen));
    return key;
  }

  void execute(const EditorKey& key) {
    using C = EditorCommand;
    if (request_.proofMode && IsFileCommand(key.command)) return;
    switch (key.command) {
      case C::None: break;
      case C::TypeCharacter: state_.typeCharacter(key.character, secondOfDay(session_.screen)); break;
      case C::NewLine: state_.newLine(); break;
      case C::Leave: leave(); break;
      case C::Abandon: abandon(); break;
      case C::CharacterLeft: state_.characterLeft(); break;
      case C::CharacterRight: state_.characterRight(); break;
      case C::LineUp: state_.lineUp(); break;
      case C::LineDown: state_.lineDown(); break;
      case C::WordLeft: state_.wordLeft(); break;
      case C::WordRight: state_.wordRight(); break;
      case C::LineStart: state_.lineStart(); break;
      case C::LineEnd: state_.lineEnd(); break;
      case C::PageUp: state_.pageUp(); break;
      case C::PageDown: state_.pageDown(); break;
      case C::TextStart: state_.textStart(); break;
      case C::TextEnd: state_.textEnd(); break;
      case C::DeleteLeft: state_.deleteLeft(); break;
      case C::DeleteAtCursor: state_.deleteAtCursor(); break;
      case C::DeleteWordRight: state_.deleteWordRight(); break;
      case C::DeleteLine: state_.deleteLine(); break;
      case C::DeleteToLineEnd: state_.deleteToLineEnd(); break;
      case C::DeleteToLineStart: state_.deleteToLineStart(); break;
      case C::SwitchInsertMode: state_.switchInsertMode(); break;
      case C::SwitchWrapMode: state_.switchWrapMode(); break;
      case C::ReformatParagraph: state_.reformatParagraph(); break;
      case C::SetRightMargin: askRightMargin(); break;
      case C::RestartSpeedCount: state_.restartSpeedCount(); break;
      case C::ReadFile: readFile(); break;
      case C::SaveFile: save(); break;
      case C::WriteUnderName: writeUnderName(); break;
    }
  }

  // --- Leaving.
  void leave() {
    // A text that could not be written stays in the editor.
    if (!request_.proofMode && writeUnderName() == WriteResult::Failed) return;
    done_ = true;
  }

  void abandon() {
    if (request_.text) buffer_.assign(*request_.text);
    abandoned_ = true;
    done_ = true;
  }

  void handBack() {
    if (request_.text) *request_.text = TrimmedForCaller(buffer_.text());
  }

  // --- Boxes.
  platform::Rect wideBox() const { return {area_.x1 + 1, area_.y1 + 1, area_.x1 + 72, area_.y1 + 3}; }
  platform::Rect narrowBox() const { return {area_.x1 + 20, area_.y1 + 1, area_.x1 + 60, area_.y1 + 3}; }

  platform::LineEditSpec field(int column, int width) const {
    using namespace sys::colour;
    platform::LineEditSpec spec;
    spec.row = area_.y1 + 2;
    spec.col = column;
    spec.width = width;
    spec.maxLength = width;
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
    if (!editor.readInteger(spec, margin, left + 1, kWidestRightMargin).accepted()) return;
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
    const std::string& folder = request_.folder;
    return !folder.empty() && path.starts_with(folder) ? path.substr(folder.size()) : path;
  }

  bool write(const std::string& name) {
    using platform::dos::ReplaceOutcome;
    ReplaceOutcome outcome = platform::dos::replaceFile(pathOf(name), buffer_.text());
    if (outcome == ReplaceOutcome::Written) {
      state_.setModified(false);
      return true;
    }
    // The text stays in memory and stays marked as changed.
    reportFile(name, outcome == ReplaceOutcome::NotRegular ? kNotRegularFile : std::string_view{});
    return false;
  }

  WriteResult save() {
    if (!state_.modified()) return WriteResult::Unchanged;
    using namespace sys::colour;
    platform::YesNoResult answer;
    {
      PopUpBox box(session_, wideBox(), kUpdateFileTitle);
      if (!box.shown()) return WriteResult::Cancelled;
      platform::LineEditor editor(session_.screen);
      editor.input = input_;
      std::string question = std::string(kSaveQuestion) + fileName_;
      // The question and its one-letter answer stay inside the box.
      question.resize(std::min(question.size(), std::size_t(wideBox().x2 - 1 - (area_.x1 + 3))));
      answer = editor.askYesNo(area_.y1 + 2, area_.x1 + 3, question,
                               session_.config.colour(PopUp, Window),
                               session_.config.colour(PopUp, Select), true);
    }
    handBack();
    if (answer.escaped || !answer.yes) return WriteResult::Cancelled;
    return write(fileName_) ? WriteResult::Written : WriteResult::Failed;
  }

  WriteResult writeUnderName() {
    if (!state_.modified()) return WriteResult::Unchanged;
    handBack();
    bool accepted;
    if (session_.supervisorMode) {
      accepted = editInBox(wideBox(), kFileNameTitle, field(area_.x1 + 3, kFullNameWidth), fileName_);
    } else {
      std::string stem = StudentNameStem(fileName_);
      accepted = editInBox(narrowBox(), kFileNameTitle, field(area_.x1 + 22, kStudentNameWidth), stem);
      fileName_ = StudentFileName(stem);
    }
    if (!accepted) return WriteResult::Cancelled;
    return write(fileName_) ? WriteResult::Written : WriteResult::Failed;
  }

  std::optional<std::string> pickFile() {
    std::string& mask = session_.editor.fileMask;
    if (!session_.supervisorMode) {
      mask = std::string(kStudentFileMask);
    } else if (!editInBox(wideBox(), kFileMaskTitle, field(area_.x1 + 3, kFullNameWidth), mask)) {
      return std::nullopt;
    }
    using namespace sys::colour;
    auto colour = [&](int slot) { return session_.config.colour(DirectoryPick, slot); };
    platform::DirPickSpec spec;
    const int left = area_.x1 + 5, top = area_.y1 + 4;
    spec.rect = {left, top, std::min(left + 39, platform::kScreenCols),
                 std::min(top + 12, platform::kScreenRows)};
    spec.colours.header = colour(Title);
    spec.colours.normal = colour(Window);
    spec.colours.frame = colour(Border);
    spec.colours.selected = colour(Select);
    spec.colours.altNormal = colour(directory_pick_slot::AltNormal);
    spec.colours.altSelected = colour(directory_pick_slot::AltHilite);
    auto result = platform::pickFromDirectory(session_.screen, session_.windows, pathOf(mask), spec, input_);
    auto& pending = platform::dos::pending();
    // An empty list is no error; any other code is reported once, as a notice.
    if (pending.dosError == platform::dos::code::NoMoreFiles || pending.dosError == result.error)
      pending.dosError = 0;
    if (result.error == 0) return nameOf(result.path);
    if (result.error != platform::kDirPickEscaped && result.error != platform::dos::code::NoMoreFiles) {
      session_.messages.code = std::int16_t(result.error);
      session_.messages.isError = false;
      session_.messages.show();
    }
    return std::nullopt;
  }

  void readFile() {
    std::optional<std::string> chosen = pickFile();
    if (!chosen) return;
    save();
    using Outcome = platform::dos::FileStart::Outcome;
    platform::dos::FileStart file = platform::dos::readFileStart(pathOf(*chosen), buffer_.capacity());
    if (file.outcome == Outcome::NotOpened) {
      platform::dos::takeIoResult();  // a file that cannot be opened is passed over silently
      return;
    }
    if (file.outcome == Outcome::NotRegular) {
      reportFile(*chosen, kNotRegularFile);
      return;
    }
    fileName_ = *chosen;
    buffer_.assign(file.bytes);
    state_.textReplaced();
    state_.setModified(false);
    if (file.outcome == Outcome::ReadFailed) reportFile(*chosen);
  }

  sys::Session& session_;
  const EditorRequest& request_;
  EditorArea area_;
  TextBuffer buffer_;
  EditorState state_;
  EditorScreen view_;
  platform::InputHooks input_;
  std::string fileName_{kDefaultFileName};
  bool done_ = false;
  bool abandoned_ = false;
};

platform::Window* showEditorWindow(sys::Session& session, const EditorArea& area,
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

EditorOutcome RunEditor(sys::Session& session, const EditorRequest& request) {
  EditorOutcome outcome;
  platform::Screen& screen = session.screen;
  const EditorArea area = FitEditorArea(request.area);
  if (!area.valid()) return outcome;
  const bool composing = screen.writingToCopy();
  screen.writeToCopy(false);
  const platform::SavedRect saved = screen.saveRect(platform::kFullScreen);
  const platform::Rect textWindow = screen.window();
  platform::Window* window = showEditorWindow(session, area, request.title);
  if (!window) {
    screen.writeToCopy(composing);
    return outcome;
  }
  screen.saveCursor();
  outcome.started = true;
  {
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
  RunEditor(session, request);
  session.screen.setCursorShape(platform::CursorShape::Hidden);
}

}  // namespace editor
