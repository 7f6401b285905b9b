// The one pop-up through which every error and notice reaches the user.
// A caller fills the inputs, then calls report() (or show(), which is report()
// expecting nothing); the window also collects the pending DOS, I/O,
// critical-error and run-time fault codes by itself and clears them, so each
// is shown once:
//
//   auto found = platform::dos::findFiles(folder + "*.FGR");
//   session.messages.report({platform::dos::code::NoMoreFiles});  // the usual end
//
//   if (!file.createExclusive(path) &&
//       session.messages.report({platform::dos::code::FileExists}) != 0)
//     return NameTaken;  // the caller's own outcome, never shown
//
// Nobody else clears the pending codes by hand: a side step whose failure
// must not be shown runs under platform::dos::KeepIoResult, and a print mode
// without a window takes them with dos::takeIoResult / dos::takeDosError.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace sys {

class Session;

class MessageWindow {
 public:
  // The most columns a line of the window shows: a longer line of text is
  // cut there, so a caller that puts a path into the text shortens the path
  // (platform::shortenedPath) to keep the line within it.
  static constexpr std::size_t kLineWidth = 77;

  // --- Inputs, reset by every call.
  std::string text;  // shown when 2 characters or more; 1 character: pause only
  std::string fileName;  // shown as "File " + name; a long one by its end, after "..."
  std::int16_t code = 0;  // result of a DOS operation or command, CommandErrorText
  bool isError = true;  // false: a notice, no Alt-E, allClear stays true
  bool offersExit = true;  // false: only "Press Any Key To Continue"

  // --- Output.
  bool allClear = true;

  // Deals with what the last operations left pending. A pending I/O or DOS
  // code listed in `expected` is an outcome the caller handles itself: it is
  // cleared without a word (allClear becomes false) and returned, and no other
  // pending file code is shown with it. Otherwise everything pending is shown
  // with the inputs, once: a pending code equal to `code` is not repeated.
  // Returns 0 when no expected code was pending.
  int report(std::initializer_list<int> expected);

  // report({}): shows what there is to show and waits for a key; returns false
  // after Alt-E when the program was not ended. Nothing to show: returns true
  // at once.
  bool show();

 private:
  friend class Session;
  explicit MessageWindow(Session& session) : session_(session) {}
  void resetInputs();
  bool showExpecting(const std::bitset<256>& expected);
  // Opens the window with its lines and prompt and waits for a key; false
  // after Alt-E where it was offered.
  bool display(const std::vector<std::string>& lines, std::size_t width, bool offerExit,
               bool faultPending);
  Session& session_;
};

// The texts of DOS, I/O, critical-error and run-time codes.
std::string ErrorText(int code);
// 0 empty; -1 to -4 the shell's own texts; any other code its ErrorText.
std::string CommandErrorText(int code);

}  // namespace sys
