/*
 * Puts the viewer and the help compiler to work in the tutor, and the compiler alone on the
 * command line. StartHelp gives the session a ContextHelp, and the later commands fetch it back
 * from there. Showing a topic or the index does nothing while the viewer has no open file, so a
 * failed open leaves help silent until a recompilation opens one. The compiler reports through an
 * output object: in the tutor its messages become windows, on the command line they go to the
 * standard streams and help to decide the exit status.
 */
#include "help/context_help.h"

#include <cstdio>

#include "dos/dos.h"
#include "help/help_compiler.h"
#include "system/exit_status.h"
#include "system/session.h"

namespace help {
namespace {

namespace dos = platform::dos;

// The compiler in the tutor: progress and summary as plain lines on the
// cleared screen, messages in message windows that wait for any key and
// offer no way out of the program.
class ScreenOutput final : public CompilerOutput {
 public:
  explicit ScreenOutput(sys::Session& session) : session_(session) {}

  void write(std::string_view text) override { session_.screen.write(text); }
  void clearToEndOfLine() override { session_.screen.clearToEndOfLine(); }
  // The CR puts a count over the one before it; counts grow within a pass, so no digits of a
  // longer number are left standing.
  void progress(std::uint32_t lines) override { write("\r" + std::to_string(lines)); }
  // Nine blanks cover the last count, before the next pass starts again from small numbers.
  void endProgress() override { write("\r         \r"); }
  void message(MessageKind kind, const std::string& text, const std::string& sourceLine,
               std::uint32_t) override {
    sys::MessageWindow& window = session_.messages;
    // The line number is passed over; the source line under the message shows where it applies.
    window.text = sourceLine.empty() ? text : text + "\n" + sourceLine;
    window.isError = kind != MessageKind::Notice;
    window.offersExit = false;
    window.show();
  }
  void fileFailed(const std::string& fileName) override {
    sys::MessageWindow& window = session_.messages;
    window.fileName = fileName;
    window.offersExit = false;
    window.show();
  }
  void pause() override {
    write("Press any key to continue");
    session_.screen.readKey();
  }

 private:
  sys::Session& session_;
};

// The compiler on the command line.
class StreamOutput final : public CompilerOutput {
 public:
  explicit StreamOutput(std::string source) : source_(std::move(source)) {}

  // Whether the help file could not be made or written (rather than the
  // source being refused or unreadable).
  bool helpFileFailed() const { return helpFileFailed_; }

  void write(std::string_view text) override {
    // The compiler ends its lines with CR LF and goes back over its count with a lone CR. Without
    // the CRs the stream gets plain lines ending in LF.
    for (char c : text)
      if (c != '\r') std::fputc(c, stdout);
  }
  void clearToEndOfLine() override {}
  void progress(std::uint32_t) override {}
  void endProgress() override {}
  void message(MessageKind, const std::string& text, const std::string& sourceLine,
               std::uint32_t lineNumber) override {
    // Number 0 marks a message about no particular line, so no number is printed.
    if (lineNumber > 0)
      std::fprintf(stderr, "%s:%u: %s\n", source_.c_str(), unsigned(lineNumber), text.c_str());
    else std::fprintf(stderr, "%s: %s\n", source_.c_str(), text.c_str());
    if (!sourceLine.empty()) std::fprintf(stderr, "  %s\n", sourceLine.c_str());
  }
  void fileFailed(const std::string& fileName) override {
    // The compiler names no file but its source and the help file it makes.
    if (fileName != source_) helpFileFailed_ = true;
    // The reason is read from the pending I/O result, so this must run before other file work
    // changes it.
    std::fprintf(stderr, "%s: %s\n", fileName.c_str(), sys::ErrorText(dos::takeIoResult()).c_str());
  }
  void pause() override {}

 private:
  std::string source_;
  bool helpFileFailed_ = false;
};

}  // namespace

ContextHelp::ContextHelp(sys::Session& session)
    : session_(session), viewer_(session.screen, session.windows) {}

ViewerColours ContextHelp::colours() const {
  // Read from the configuration at each call, so a colour changed since the file was opened shows
  // the next time help is drawn.
  const sys::Configuration& config = session_.config;
  namespace colour = sys::colour;
  namespace slot = sys::colour::help_window_slot;
  auto of = [&config](int n) { return config.colour(colour::HelpWindow, n); };
  ViewerColours c;
  c.title = of(colour::Title), c.window = of(colour::Window), c.border = of(colour::Border);
  c.highlight[0] = of(slot::HighlightA), c.highlight[1] = of(slot::HighlightB);
  c.highlight[2] = of(slot::HighlightC);
  c.selectedRef = of(slot::SelectedRef), c.ref = of(slot::Ref);
  return c;
}

bool ContextHelp::open(int left) {
  const std::string path = dos::resolveNoCase(session_.dirs.program, kHelpFileName);
  // The result doubles as the reason: a value other than Ok goes to the message window as its
  // 16-bit code.
  int result = viewer_.open(path, left, kHelpTop, kHelpBottom, kIndexColumns, colours());
  if (result == open_result::Ok) return true;
  sys::MessageWindow& window = session_.messages;
  window.text = session_.config.prompt(sys::Prompt::HelpNotAvailable);
  window.fileName = path;
  window.code = std::int16_t(result);
  window.show();
  return false;
}

bool ContextHelp::showTopic(std::uint16_t topic) {
  if (!viewer_.isOpen()) return false;
  viewer_.setColours(colours());
  platform::Screen& screen = session_.screen;
  // Writing to the copy is turned off while the viewer draws, then put back as it was found, on or
  // off.
  bool composing = screen.writingToCopy();
  // Help comes between a question and its answer: the text window, its colour
  // and the cursor are given back as they were, so that the answer is
  // written after the question, not where the help window began.
  const platform::Rect textWindow = screen.window();
  const platform::Attr textAttr = screen.textAttr();
  screen.saveCursor();
  screen.writeToCopy(false);
  bool shown = viewer_.show(topic);
  screen.writeToCopy(composing);
  screen.setWindow(textWindow);
  screen.setTextAttr(textAttr);
  screen.restoreCursor();
  return shown;
}

void ContextHelp::runIndex() {
  if (!viewer_.isOpen()) return;
  viewer_.setColours(colours());
  // A topic number of 0 ends the loop; the compiler refuses 0 as a topic's number.
  while (std::uint16_t topic = viewer_.index(1, kHelpTop, kHelpBottom, kIndexColumns))
    viewer_.show(topic);
}

void ContextHelp::makeHelpFile() {
  platform::Screen& screen = session_.screen;
  // The viewer lets go of the old file before the compiler puts a new one under the same name.
  close();
  const platform::SavedRect under = screen.saveRect(platform::kFullScreen);
  const platform::Rect textWindow = screen.window();
  const platform::Attr textAttr = screen.textAttr();
  screen.saveCursor();
  screen.setCursorShape(platform::CursorShape::Normal);
  // The window is made full first, so that clearing it wipes the whole screen.
  screen.setWindow(platform::kFullScreen);
  screen.clearWindow();
  ScreenOutput output(session_);
  // The result is not needed: a failed run has shown its own messages, and the open below then
  // tries the file that was there before.
  CompileHelp(dos::resolveNoCase(session_.dirs.program, kHelpSourceName), output);
  screen.restoreRect(under);
  screen.setWindow(textWindow);
  screen.setTextAttr(textAttr);
  screen.restoreCursor();
  open(kRecompiledLeft);
}

void StartHelp(sys::Session& session) {
  auto help = std::make_unique<ContextHelp>(session);
  // Taken before the move empties the pointer. The session keeps the service even if the open
  // fails, so Make Help File can still build a file later.
  ContextHelp& opened = *help;
  session.help = std::move(help);
  opened.open(kStartUpLeft);
}

namespace {
ContextHelp* ContextHelpOf(sys::Session& session) {
  // Null both without a help service and with one of another class; the commands then do nothing.
  return dynamic_cast<ContextHelp*>(session.help.get());
}
}  // namespace

void RunHelpCommand(sys::Session& session) {
  ContextHelp* help = ContextHelpOf(session);
  if (help) session.whileHelpShows([help] { help->runIndex(); });
}

void RunMakeHelpFile(sys::Session& session) {
  if (ContextHelp* help = ContextHelpOf(session)) help->makeHelpFile();
}

int CompileHelpFromCommandLine(const std::string& sourcePath) {
  StreamOutput output(sourcePath);
  if (CompileHelp(sourcePath, output)) return sys::kExitDone;
  // CompileHelp only tells that it failed; the output object remembers whether the help file was
  // the cause.
  return output.helpFileFailed() ? sys::kExitMisuse : sys::kExitRefused;
}

}  // namespace help
