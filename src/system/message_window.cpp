#include "system/message_window.h"

#include <algorithm>
#include <vector>

#include "dos/dos.h"
#include "system/session.h"
#include "widgets/shortened_path.h"

namespace sys {
namespace {

constexpr std::size_t kMinimumWidth = 56;
constexpr std::size_t kMaximumText = MessageWindow::kLineWidth;
constexpr std::size_t kFileNameCapacity = 67;
constexpr int kTopRow = 10;
constexpr const char* kExitPrompt = "Press Alt-E to Exit Fingerly, Any other key to continue";
constexpr const char* kContinuePrompt = "Press Any Key To Continue";

// The codes this call reports, taken from the platform's pending codes.
struct Codes {
  // No critical error is -1 because 0 is itself a code, shown as text 150.
  int fault = 0, dos = 0, critical = -1, io = 0;
};

}  // namespace

// Leaves allClear alone, since that is the result the caller still has to read.
void MessageWindow::resetInputs() {
  text.clear();
  fileName.clear();
  code = 0;
  isError = true;
  offersExit = true;
}

int MessageWindow::report(std::initializer_list<int> expected) {
  const auto& pending = platform::dos::pending();
  std::bitset<256> codes;
  int met = 0;
  for (int c : expected) {
    if (c == 0) continue;
    codes.set(std::size_t(c & 0xFF));
    // Must run before showExpecting(), which clears these codes. The last match in list order
    // wins: with I/O code 2 and DOS code 18 pending, {2, 18} returns 18.
    if (pending.ioResult == c || pending.dosError == c) met = c;
  }
  showExpecting(codes);
  return met;
}

bool MessageWindow::show() { return showExpecting({}); }

bool MessageWindow::showExpecting(const std::bitset<256>& ignored) {
  auto& pending = platform::dos::pending();
  allClear = true;
  Codes codes;
  codes.io = platform::dos::takeIoResult();
  codes.critical = pending.criticalError;
  pending.criticalError = -1;
  codes.dos = pending.dosError;
  codes.fault = pending.runtimeFault;

  bool ignoredIo = codes.io != 0 && ignored.test(std::size_t(codes.io & 0xFF));
  bool ignoredDos = codes.dos > 0 && ignored.test(std::size_t(codes.dos & 0xFF));
  if (ignoredIo || ignoredDos) {
    codes.io = 0;
    codes.critical = -1;
    codes.dos = 0;
    pending.dosError = 0;
    allClear = false;
    isError = true;
  }
  // The caller's code already says what the pending code would: one line.
  if (code != 0 && codes.io == code) codes.io = 0;
  if (code != 0 && codes.dos == code) codes.dos = 0;
  if (text.empty() && codes.fault == 0 && codes.dos == 0 && codes.io == 0 && code == 0) {
    fileName.clear();
    isError = true;
    offersExit = true;
    return true;
  }
  allClear = false;

  std::vector<std::string> lines;
  std::size_t width = kMinimumWidth;
  if (!fileName.empty()) {
    // A long name keeps its end, the file's own name, and gives up its start.
    std::string line = session_.config.prompt(sys::Prompt::File);
    const std::size_t room = kMaximumText - std::min(line.size(), kMaximumText);
    lines.push_back(line + platform::shortenedPath(fileName, std::min(room, kFileNameCapacity)));
  }
  if (text.size() == 1) lines.emplace_back();
  // A line break in the message starts another line of the window (the help
  // compiler shows the source line under its message).
  for (std::size_t from = 0; text.size() >= 2;) {
    std::size_t end = text.find('\n', from);
    lines.push_back(text.substr(from, std::min(end - from, kMaximumText)));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  if (codes.fault != 0) lines.push_back(ErrorText(codes.fault));
  if (codes.dos != 0) lines.push_back(ErrorText(codes.dos));
  if (codes.critical >= 0) lines.push_back(ErrorText(150 + codes.critical));
  if (codes.io != 0) lines.push_back(ErrorText(codes.io));
  if (code != 0) lines.push_back(CommandErrorText(code));
  for (const auto& line : lines) width = std::max(width, line.size());
  width = std::min(width, kMaximumText);

  bool offerExit = isError && offersExit;
  bool result = false;
  try {
    result = display(lines, width, offerExit, codes.fault != 0);
  } catch (...) {
    // The program ended while the window waited: nothing of this message may
    // show up with the next one.
    resetInputs();
    pending.dosError = 0;
    throw;
  }

  if (!isError) allClear = true;
  resetInputs();
  pending.dosError = 0;
  if (result) pending.runtimeFault = 0;  // after Alt-E the fault's end is still to come
  return result;
}

bool MessageWindow::display(const std::vector<std::string>& lines, std::size_t width,
                            bool offerExit, bool faultPending) {
  platform::Screen& screen = session_.screen;
  const Configuration& config = session_.config;
  // Width 56 gives columns 12 to 70, and the widest, 77, gives 1 to 80, so the frame stays on the
  // screen.
  int x1 = int((80 - width) / 2);
  if (x1 < 1) x1 = 1;
  platform::WindowSpec spec;
  spec.rect = {x1, kTopRow, x1 + int(width) + 2, kTopRow + 2 + int(lines.size())};
  spec.windowAttr = config.colour(colour::ErrorMessage, colour::Window);
  spec.frameAttr = config.colour(colour::ErrorMessage, colour::Border);
  spec.headerAttr = config.colour(colour::ErrorMessage, colour::Title);
  spec.header = config.prompt(sys::Prompt::MessageWindow);

  bool wasComposing = screen.writingToCopy();
  screen.writeToCopy(false);
  platform::Rect textWindow = screen.window();
  platform::Attr textAttr = screen.textAttr();
  screen.saveCursor();

  bool result = true;
  // If no window can be created, the result stays true, as if an ordinary key had been pressed.
  if (platform::Window* window = session_.windows.create(spec)) {
    session_.windows.display(*window);
    for (const auto& line : lines) screen.writeLine(line);
    screen.write(offerExit ? kExitPrompt : kContinuePrompt);
    platform::KeyWord key = screen.readKey();
    if (key == platform::key::AltE && offerExit) {
      result = false;
      screen.setCursorShape(platform::CursorShape::Normal);
      screen.clearWindow();
      // With a fault pending the program is not ended here; the false result makes showExpecting()
      // keep runtimeFault set.
      if (!faultPending) session_.endProgram(0);
    }
    session_.windows.dispose(*window);
  }

  screen.restoreCursor();
  screen.setWindow(textWindow);
  screen.setTextAttr(textAttr);
  screen.writeToCopy(wasComposing);
  return result;
}

}  // namespace sys
