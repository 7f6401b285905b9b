// Terminal input bytes -> PC key words. A pure decoder: it sees only the bytes
// it is fed and, for a lone ESC, the caller's word that the short wait after it
// has run out, so that every sequence can be tested from tables.
//
// Understood: xterm and VT220 (CSI and SS3 forms, with xterm modifier
// parameters), rxvt (CSI n ^ / $ / @, CSI a..d, SS3 a..d, ESC-prefixed Alt),
// tmux and screen, the Linux console (CSI [A..[E), keypad keys in application
// and numeric mode, xterm's modifyOtherKeys (CSI 27;m;c ~), the kitty keyboard
// protocol with event types, lock states and modifier-key presses, SGR mouse
// reports, and the terminal's answers to the kitty and device-attribute queries.
//
// Ctrl-Break (key word 0) comes from Ctrl-Pause where the terminal reports it
// (kitty), and from Ctrl-\ (byte 0x1C), the terminal's own break key, which
// arrives as a plain byte once signals are off.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/backend.h"
#include "terminal/keys.h"

namespace platform {

// What the decoder made of the input: a key or click for the program, or an
// answer of the terminal to one of our queries.
struct DecodedEvent {
  enum class Kind { Input, KittyFlags, DeviceAttributes, CursorPosition };
  Kind kind = Kind::Input;
  InputEvent input{};
  int kittyFlags = 0;  // KittyFlags: the flags the terminal reports
  int row = 0, col = 0;  // CursorPosition: 1-based

  static DecodedEvent ofKey(KeyWord k) { return {Kind::Input, InputEvent::ofKey(k)}; }
  friend bool operator==(const DecodedEvent& a, const DecodedEvent& b) {
    return a.kind == b.kind && a.input.kind == b.input.kind && a.input.key == b.input.key &&
           a.input.mouse.row == b.input.mouse.row && a.input.mouse.col == b.input.mouse.col &&
           a.input.mouse.button == b.input.mouse.button && a.kittyFlags == b.kittyFlags &&
           a.row == b.row && a.col == b.col;
  }
};

// Terminals that number their shifted function keys their own way.
enum class TerminalDialect {
  Standard,  // xterm, VT220, kitty, tmux, screen, Linux console: CSI 23~/24~ are F11/F12,
             // CSI 25~..34~ the Linux console's Shift-F1..F8
  Rxvt,  // CSI 23~..34~ are Shift-F1..F10, CSI n^ Ctrl, CSI n@ Ctrl-Shift
};

// Modifier bits as the terminals encode them (their parameter minus one).
namespace termmod {
inline constexpr int Shift = 1, Alt = 2, Ctrl = 4, Super = 8, CapsLock = 64, NumLock = 128;
}

// The key word of an extended or editing key under modifiers, as the BIOS gave
// it (Alt before Ctrl before Shift): Left + Ctrl is Ctrl-Left 0x7300, F1 + Shift
// is Shift-F1 0x5400. Keys without such a form come back unchanged.
KeyWord withModifiers(KeyWord plain, int termMods);

class KeyDecoder {
 public:
  explicit KeyDecoder(TerminalDialect dialect = TerminalDialect::Standard) : dialect_(dialect) {}

  // Decodes what can be decoded; an unfinished sequence waits for more bytes.
  std::vector<DecodedEvent> feed(std::string_view bytes);
  // True while bytes wait for the rest of a sequence (a lone ESC, say): the
  // caller waits a short time for more, then calls expire().
  bool waiting() const { return !pending_.empty(); }
  // The wait ran out: a lone ESC is the Esc key, ESC and a character Alt with
  // it, and an unfinished sequence is dropped.
  std::vector<DecodedEvent> expire();

  // The next "CSI row;col R" is a cursor position report, not Shift-F3.
  void expectCursorReport() { ++cursorReportsExpected_; }
  // The reports still expected will not come (the terminal answered a later query first).
  void forgetCursorReports() { cursorReportsExpected_ = 0; }
  // The kitty protocol is on: every key report carries the whole modifier state.
  void setKittyActive(bool on) { kittyActive_ = on; }

  // BIOS shift flags as kitty reports have shown them (all clear otherwise).
  std::uint8_t shiftFlags() const;

 private:
  struct Sequence;
  enum class Parse { Done, NeedMore };
  Parse parseOne(std::vector<DecodedEvent>& out);
  Parse parseEscape(std::vector<DecodedEvent>& out);
  Parse parseUtf8(std::vector<DecodedEvent>& out);
  void decodeControlOrChar(unsigned char b, std::vector<DecodedEvent>& out);
  // Parses a CSI or SS3 sequence that starts at pending_[at]; length in *used.
  Parse scanSequence(std::size_t at, Sequence& seq, std::size_t* used, bool* malformed) const;
  void decodeSequence(const Sequence& seq, int extraMods, std::vector<DecodedEvent>& out);
  void decodeKittyKey(const Sequence& seq, int extraMods, std::vector<DecodedEvent>& out);
  void decodeTextKey(char32_t code, char32_t shifted, char32_t text, int mods,
                     std::vector<DecodedEvent>& out);
  bool trackModifierKey(long code, int event);
  void noteModifiers(int mods, bool held, bool locks);

  TerminalDialect dialect_;
  std::string pending_;
  int cursorReportsExpected_ = 0;
  bool kittyActive_ = false;
  // What kitty told us is held: left/right Shift, Ctrl, Alt, and the locks.
  bool leftShift_ = false, rightShift_ = false, leftCtrl_ = false, rightCtrl_ = false,
       leftAlt_ = false, rightAlt_ = false, capsLock_ = false, numLock_ = false;
};

}  // namespace platform
