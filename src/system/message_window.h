// The one pop-up through which every error and notice reaches the user.
// A caller fills the inputs, then calls show(); the window also collects the
// pending DOS, I/O, critical-error and run-time fault codes by itself.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace sys {

class Session;

class MessageWindow {
 public:
  // --- Inputs, reset by every call.
  std::string text;          // shown when 2 characters or more; 1 character: pause only
  std::string fileName;      // shown as "File " + name
  std::int16_t code = 0;     // result of a DOS operation or command, CommandErrorText
  bool isError = true;       // false: a notice, no Alt-E, allClear stays true
  bool offersExit = true;    // false: only "Press Any Key To Continue"
  std::bitset<256> ignored;  // expected codes that must not be reported

  // --- Output.
  bool allClear = true;

  // Shows what there is to show and waits for a key; returns false after Alt-E
  // when the program was not ended. Nothing to show: returns true at once.
  bool show();

  void ignore(int code) { ignored.set(std::size_t(code & 0xFF)); }

 private:
  friend class Session;
  explicit MessageWindow(Session& session) : session_(session) {}
  void resetInputs();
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
