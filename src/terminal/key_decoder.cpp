/*
 * Turns the bytes a terminal sends into BIOS key words, mouse clicks and the terminal's own
 * replies. feed() appends to pending_, and parseOne() takes one unit at a time from its front; an
 * unfinished unit stays there until more bytes come or expire() settles it. Escape sequences are
 * first scanned into a Sequence, then matched against kSequences or read as kitty key reports, and
 * kForms supplies the key word for the modifiers held. Key reports also update the modifier fields
 * from which shiftFlags() builds its answer.
 */
#include "terminal/key_decoder.h"

#include <array>

#include "dos/cp437.h"

namespace platform {
namespace {

constexpr char kEsc = 0x1B;
// Marks a combination without a key word; pushKey() drops it, so such a key produces no event.
constexpr KeyWord kNoKey = 0xFFFF;  // a form the BIOS did not have

// Keys whose key word depends on the modifiers held.
enum Named : std::uint8_t {
  // These values index kForms, so the order here must be the order of its rows. A name added or
  // moved here needs the same change there, or every key after it gets its neighbour's words.
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Begin,
  Tab,
  Enter,
  Backspace,
  Escape,
  PadEnter,
  PadPlus,
  PadMinus,
  PadStar,
  PadSlash,
  Pad0,
  Pad1,
  Pad2,
  Pad3,
  Pad4,
  Pad5,
  Pad6,
  Pad7,
  Pad8,
  Pad9,
  PadDecimal,
  Pause,
  // Sets the length of kForms. A row missing from the table would not stop the build: the last
  // entries would be filled with zeros.
  NamedCount
};

// A word holds the scan code in its high byte and the character in its low byte: 0x1C0D is Enter's
// scan code 0x1C with CR. Keys without a character have 0 there.
struct Forms {
  KeyWord plain, shift, ctrl, alt;
};

// The BIOS key words of each named key: plain, with Shift, Ctrl and Alt.
constexpr std::array<Forms, NamedCount> kForms = {{
    {0x3B00, 0x5400, 0x5E00, 0x6800},
    {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100},
    {0x8500, 0x8700, 0x8900, 0x8B00},
    {0x8600, 0x8800, 0x8A00, 0x8C00},
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // Del
    {0x4C00, 0x4C00, 0x8F00, kNoKey},  // keypad 5 without Num Lock
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
    {0x011B, 0x011B, 0x011B, 0x0100},  // Esc
    {0xE00D, 0xE00D, 0xE00A, 0xA600},  // keypad Enter
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // keypad +
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // keypad -
    {0x372A, 0x372A, 0x9600, 0x3700},  // keypad *
    {0xE02F, 0xE02F, 0x9500, 0xA400},  // keypad /
    // Keypad digits with Num Lock; Shift gives the cursor key, as on the PC.
    {0x5230, 0x5200, 0x9200, kNoKey},
    {0x4F31, 0x4F00, 0x7500, kNoKey},
    {0x5032, 0x5000, 0x9100, kNoKey},
    {0x5133, 0x5100, 0x7600, kNoKey},
    {0x4B34, 0x4B00, 0x7300, kNoKey},
    {0x4C35, 0x4C00, 0x8F00, kNoKey},
    {0x4D36, 0x4D00, 0x7400, kNoKey},
    {0x4737, 0x4700, 0x7700, kNoKey},
    {0x4838, 0x4800, 0x8D00, kNoKey},
    {0x4939, 0x4900, 0x8400, kNoKey},
    {0x532E, 0x5300, 0x9300, kNoKey},  // keypad .
    {kNoKey, kNoKey, 0x0000, kNoKey},  // Pause: Ctrl-Pause is Ctrl-Break
}};

// One modifier wins, Alt before Ctrl before Shift, so Ctrl-Shift-F1 gives the Ctrl form 0x5E00.
// Lock bits in mods have no influence.
KeyWord pick(const Forms& f, int mods) {
  if (mods & termmod::Alt) return f.alt;
  if (mods & termmod::Ctrl) return f.ctrl;
  if (mods & termmod::Shift) return f.shift;
  return f.plain;
}

// Which terminals send a sequence.
enum class Only : std::uint8_t { Any, Standard, Rxvt };

// The one table of key sequences. intro is '[' for CSI, 'O' for SS3 and 'L'
// for the Linux console's CSI [ x; number is the first CSI parameter of the
// "CSI n ~" forms (-1 for the letter forms); mods are implied by the sequence.
struct SequenceEntry {
  char intro;
  int number;
  char final;
  Named key;
  // Joined with the modifiers found in the sequence itself, so an entry that implies Shift can
  // still arrive with Alt.
  int mods;
  Only only;
};

// Some numbers mean different keys in different dialects: 25 is Shift-F1 for Standard but Shift-F3
// for Rxvt. Such entries must carry their dialect, because the search stops at the first entry
// that fits.
constexpr SequenceEntry kSequences[] = {
    // Cursor keys: xterm normal and application mode, kitty, tmux, screen.
    {'[', -1, 'A', Up, 0, Only::Any},
    {'[', -1, 'B', Down, 0, Only::Any},
    {'[', -1, 'C', Right, 0, Only::Any},
    {'[', -1, 'D', Left, 0, Only::Any},
    {'[', -1, 'H', Home, 0, Only::Any},
    {'[', -1, 'F', End, 0, Only::Any},
    {'[', -1, 'E', Begin, 0, Only::Any},
    {'[', -1, 'G', Begin, 0, Only::Any},
    {'O', -1, 'A', Up, 0, Only::Any},
    {'O', -1, 'B', Down, 0, Only::Any},
    {'O', -1, 'C', Right, 0, Only::Any},
    {'O', -1, 'D', Left, 0, Only::Any},
    {'O', -1, 'H', Home, 0, Only::Any},
    {'O', -1, 'F', End, 0, Only::Any},
    {'O', -1, 'E', Begin, 0, Only::Any},
    {'[', -1, 'Z', Tab, termmod::Shift, Only::Any},
    // rxvt: Shift-cursor as CSI a..d, Ctrl-cursor as SS3 a..d.
    {'[', -1, 'a', Up, termmod::Shift, Only::Any},
    {'[', -1, 'b', Down, termmod::Shift, Only::Any},
    {'[', -1, 'c', Right, termmod::Shift, Only::Any},
    {'[', -1, 'd', Left, termmod::Shift, Only::Any},
    {'O', -1, 'a', Up, termmod::Ctrl, Only::Any},
    {'O', -1, 'b', Down, termmod::Ctrl, Only::Any},
    {'O', -1, 'c', Right, termmod::Ctrl, Only::Any},
    {'O', -1, 'd', Left, termmod::Ctrl, Only::Any},
    // F1-F4: SS3 (xterm, screen, tmux), CSI letter (xterm with modifiers, kitty).
    {'O', -1, 'P', F1, 0, Only::Any},
    {'O', -1, 'Q', F2, 0, Only::Any},
    {'O', -1, 'R', F3, 0, Only::Any},
    {'O', -1, 'S', F4, 0, Only::Any},
    {'[', -1, 'P', F1, 0, Only::Any},
    {'[', -1, 'Q', F2, 0, Only::Any},
    {'[', -1, 'R', F3, 0, Only::Any},
    {'[', -1, 'S', F4, 0, Only::Any},
    // The Linux console's F1-F5.
    {'L', -1, 'A', F1, 0, Only::Any},
    {'L', -1, 'B', F2, 0, Only::Any},
    {'L', -1, 'C', F3, 0, Only::Any},
    {'L', -1, 'D', F4, 0, Only::Any},
    {'L', -1, 'E', F5, 0, Only::Any},
    // Keypad in application mode.
    {'O', -1, 'M', PadEnter, 0, Only::Any},
    {'O', -1, 'k', PadPlus, 0, Only::Any},
    {'O', -1, 'm', PadMinus, 0, Only::Any},
    {'O', -1, 'j', PadStar, 0, Only::Any},
    {'O', -1, 'o', PadSlash, 0, Only::Any},
    {'O', -1, 'n', PadDecimal, 0, Only::Any},
    {'O', -1, 'p', Pad0, 0, Only::Any},
    {'O', -1, 'q', Pad1, 0, Only::Any},
    {'O', -1, 'r', Pad2, 0, Only::Any},
    {'O', -1, 's', Pad3, 0, Only::Any},
    {'O', -1, 't', Pad4, 0, Only::Any},
    {'O', -1, 'u', Pad5, 0, Only::Any},
    {'O', -1, 'v', Pad6, 0, Only::Any},
    {'O', -1, 'w', Pad7, 0, Only::Any},
    {'O', -1, 'x', Pad8, 0, Only::Any},
    {'O', -1, 'y', Pad9, 0, Only::Any},
    // VT220 editing keys, as xterm, rxvt, screen, tmux and the Linux console send them.
    {'[', 1, '~', Home, 0, Only::Any},
    {'[', 2, '~', Ins, 0, Only::Any},
    {'[', 3, '~', Del, 0, Only::Any},
    {'[', 4, '~', End, 0, Only::Any},
    {'[', 5, '~', PgUp, 0, Only::Any},
    {'[', 6, '~', PgDn, 0, Only::Any},
    {'[', 7, '~', Home, 0, Only::Any},
    {'[', 8, '~', End, 0, Only::Any},
    // VT220 function keys.
    {'[', 11, '~', F1, 0, Only::Any},
    {'[', 12, '~', F2, 0, Only::Any},
    {'[', 13, '~', F3, 0, Only::Any},
    {'[', 14, '~', F4, 0, Only::Any},
    {'[', 15, '~', F5, 0, Only::Any},
    {'[', 17, '~', F6, 0, Only::Any},
    {'[', 18, '~', F7, 0, Only::Any},
    {'[', 19, '~', F8, 0, Only::Any},
    {'[', 20, '~', F9, 0, Only::Any},
    {'[', 21, '~', F10, 0, Only::Any},
    {'[', 23, '~', F11, 0, Only::Standard},
    {'[', 24, '~', F12, 0, Only::Standard},
    // The Linux console's Shift-F1..F8 (VT220 F13..F20).
    {'[', 25, '~', F1, termmod::Shift, Only::Standard},
    {'[', 26, '~', F2, termmod::Shift, Only::Standard},
    {'[', 28, '~', F3, termmod::Shift, Only::Standard},
    {'[', 29, '~', F4, termmod::Shift, Only::Standard},
    {'[', 31, '~', F5, termmod::Shift, Only::Standard},
    {'[', 32, '~', F6, termmod::Shift, Only::Standard},
    {'[', 33, '~', F7, termmod::Shift, Only::Standard},
    {'[', 34, '~', F8, termmod::Shift, Only::Standard},
    // rxvt's Shift-F1..F10.
    {'[', 23, '~', F1, termmod::Shift, Only::Rxvt},
    {'[', 24, '~', F2, termmod::Shift, Only::Rxvt},
    {'[', 25, '~', F3, termmod::Shift, Only::Rxvt},
    {'[', 26, '~', F4, termmod::Shift, Only::Rxvt},
    {'[', 28, '~', F5, termmod::Shift, Only::Rxvt},
    {'[', 29, '~', F6, termmod::Shift, Only::Rxvt},
    {'[', 31, '~', F7, termmod::Shift, Only::Rxvt},
    {'[', 32, '~', F8, termmod::Shift, Only::Rxvt},
    {'[', 33, '~', F9, termmod::Shift, Only::Rxvt},
    {'[', 34, '~', F10, termmod::Shift, Only::Rxvt},
};

// Intro, number and final byte must all match, and a restricted entry also needs its dialect. An
// unknown sequence gives nullptr, and the caller then sends no key.
const SequenceEntry* findSequence(char intro, int number, char final, TerminalDialect dialect) {
  for (const SequenceEntry& e : kSequences) {
    if (e.intro != intro || e.number != number || e.final != final) continue;
    if (e.only == Only::Standard && dialect != TerminalDialect::Standard) continue;
    if (e.only == Only::Rxvt && dialect != TerminalDialect::Rxvt) continue;
    return &e;
  }
  return nullptr;
}

// Kitty's codes for keys that have no character.
struct KittyFunctional {
  long code;
  Named key;
};
// Searched before a code is treated as text, so Enter, Tab, Backspace and Esc get their modifier
// forms here: code 13 with Ctrl gives 0x1C0A, and code 9 with Shift gives 0x0F00.
constexpr KittyFunctional kKittyFunctional[] = {
    {13, Enter},         {9, Tab},          {127, Backspace}, {8, Backspace},
    {27, Escape},        {57362, Pause},    {57399, Pad0},    {57400, Pad1},
    {57401, Pad2},       {57402, Pad3},     {57403, Pad4},    {57404, Pad5},
    {57405, Pad6},       {57406, Pad7},     {57407, Pad8},    {57408, Pad9},
    {57409, PadDecimal}, {57410, PadSlash}, {57411, PadStar}, {57412, PadMinus},
    {57413, PadPlus},    {57414, PadEnter}, {57417, Left},    {57418, Right},
    {57419, Up},         {57420, Down},     {57421, PgUp},    {57422, PgDn},
    {57423, Home},       {57424, End},      {57425, Ins},     {57426, Del},
    {57427, Begin},
};
constexpr long kKittyCapsLock = 57358, kKittyScrollLock = 57359, kKittyNumLock = 57360;
constexpr long kKittyLeftShift = 57441, kKittyLeftCtrl = 57442, kKittyLeftAlt = 57443,
               kKittyRightShift = 57447, kKittyRightCtrl = 57448, kKittyRightAlt = 57449,
               kKittyAltGr = 57453;
// A code from here up that is neither in the table above nor a modifier or lock key produces no
// key event.
constexpr long kKittyFirstPrivate = 57344;  // kitty's private-use block of key codes

// The character Shift makes of a key of the US keyboard.
char32_t usShifted(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  // The two strings pair up by position and must stay equally long: '-' is at index 10 and so is
  // '_'.
  static constexpr std::string_view kPlain = "1234567890-=[]\\;',./`";
  static constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";
  // The test comes before the narrowing to char; without it U+0131 would be cut to 0x31 and taken
  // for the digit 1.
  if (c < 0x80) {
    std::size_t at = kPlain.find(char(c));
    if (at != std::string_view::npos) return char32_t(kShifted[at]);
  }
  return c;
}

// Alt with a character of the main keyboard, or kNoKey.
KeyWord altOfChar(char32_t c) {
  // Alt-Space has no word of its own here and arrives as a plain space.
  if (c == ' ') return key::Space;
  if (c >= 0x80) return kNoKey;
  std::uint8_t scan = scanCodeOfChar(std::uint8_t(c));
  if (scan == 0) return kNoKey;
  // The digit row, with '-' and '=', has its own range of Alt codes: the key 1 has scan code 0x02,
  // and 0x02 + 0x76 gives 0x7800. Other keys keep their scan code over a zero character, as in
  // 0x1E00 for Alt-A.
  if (scan >= 0x02 && scan <= 0x0D) return KeyWord((scan + 0x76) << 8);  // the digit row
  return KeyWord(scan << 8);
}

// Ctrl with a character of the main keyboard, or kNoKey.
KeyWord ctrlOfChar(char32_t c) {
  // Case is folded first, so Ctrl-A and Ctrl-Shift-A give the same word: scan code 0x1E with
  // character 1, or 0x1E01.
  if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  if (c >= 'a' && c <= 'z') return KeyWord((scanCodeOfChar(std::uint8_t(c)) << 8) | (c - 'a' + 1));
  switch (c) {
    case '[': return 0x1A1B;
    // Gives the same key as the byte 0x1C in decodeControlOrChar(), so the break key works whether
    // the terminal sends control bytes or key reports.
    case '\\': return key::CtrlBreak;
    case ']': return 0x1B1D;
    // Both characters of one US key are listed, because the code may arrive with or without Shift
    // applied.
    case '6':
    case '^': return 0x071E;
    case '-':
    case '_': return 0x0C1F;
    case '2':
    case '@': return 0x0300;
    case ' ': return key::Space;
  }
  // Other digits and punctuation have no Ctrl form, and the key is dropped.
  return kNoKey;
}

// Only kNoKey is held back. The word 0x0000 passes, since it stands for Ctrl-Pause in kForms.
void pushKey(std::vector<DecodedEvent>& out, KeyWord k) {
  if (k != kNoKey) out.push_back(DecodedEvent::ofKey(k));
}

}  // namespace

// A parsed CSI or SS3 sequence: parameters with their ':' sub-parameters.
struct KeyDecoder::Sequence {
  char intro = '[';
  // 0 when the sequence has none; otherwise one of ? < > =, which sets terminal replies and mouse
  // reports apart from keys.
  char privateMarker = 0;
  char final = 0;
  std::vector<std::vector<long>> params;
  // Parameter i, sub-parameter j; fallback when absent or empty.
  long at(std::size_t i, std::size_t j = 0, long fallback = -1) const {
    // An empty parameter is stored as -1 and counts as absent: in CSI ; 5 H parameter 0 gives the
    // fallback and parameter 1 gives 5.
    if (i >= params.size() || j >= params[i].size() || params[i][j] < 0) return fallback;
    return params[i][j];
  }
};

// Finds the row by its plain word and picks from it: 0x3B00 with Ctrl becomes 0x5E00. A word that
// heads no row, or a row without the wanted form, gives the plain word back.
KeyWord withModifiers(KeyWord plain, int termMods) {
  for (const Forms& f : kForms) {
    if (f.plain != plain) continue;
    KeyWord k = pick(f, termMods);
    return k == kNoKey ? plain : k;
  }
  return plain;
}

std::vector<DecodedEvent> KeyDecoder::feed(std::string_view bytes) {
  pending_.append(bytes);
  std::vector<DecodedEvent> out;
  // Done means at least one byte was removed, so the loop ends. NeedMore removes nothing, and a
  // sequence split between two reads is parsed again from its start when the rest arrives.
  while (!pending_.empty() && parseOne(out) == Parse::Done) {
  }
  return out;
}

// For when the caller has waited long enough: whatever is pending is taken as complete. Each pass
// removes at least one byte.
std::vector<DecodedEvent> KeyDecoder::expire() {
  std::vector<DecodedEvent> out;
  while (!pending_.empty()) {
    if (pending_[0] != kEsc) {
      pending_.clear();  // an unfinished UTF-8 character
      break;
    }
    if (pending_.size() == 1) {
      // Nothing followed the ESC byte, so it was the Esc key itself and not the start of a
      // sequence.
      pushKey(out, key::Esc);
      pending_.clear();
    } else if (pending_.size() == 2 && (pending_[1] == '[' || pending_[1] == 'O')) {
      pushKey(out, altOfChar(char32_t(pending_[1])));  // Alt-[ or Alt-O, typed
      pending_.clear();
    } else if (pending_[1] == kEsc) {
      // The first ESC becomes a key and the rest is looked at afresh: ESC ESC gives two Esc keys,
      // and ESC ESC [ gives Esc and then Alt-[.
      pushKey(out, key::Esc);
      pending_.erase(0, 1);
    } else {
      // Dropped whole, so that the sequence's parameters are not typed into the program as text.
      pending_.clear();  // a sequence cut short
    }
    while (!pending_.empty() && parseOne(out) == Parse::Done) {
    }
  }
  return out;
}

// The first byte decides the path. pending_ must not be empty; both callers test that before each
// call.
KeyDecoder::Parse KeyDecoder::parseOne(std::vector<DecodedEvent>& out) {
  auto b = static_cast<unsigned char>(pending_[0]);
  if (b == 0x1B) return parseEscape(out);
  if (b >= 0x80) return parseUtf8(out);
  pending_.erase(0, 1);
  decodeControlOrChar(b, out);
  return Parse::Done;
}

// Serves raw bytes below 0x80 and also the ASCII results of decodeTextKey(), so a key gives the
// same word by either route.
void KeyDecoder::decodeControlOrChar(unsigned char b, std::vector<DecodedEvent>& out) {
  switch (b) {
    case 0x00: pushKey(out, 0x0300); return;  // Ctrl-@ (Ctrl-2 on the PC)
    case 0x08:
    // Terminals differ in which of the two bytes their Backspace key sends, so both are accepted.
    case 0x7F: pushKey(out, key::Backspace); return;
    case 0x09: pushKey(out, key::Tab); return;
    // LF is kept apart from CR: Enter sends CR, and LF is read as Ctrl-Enter.
    case 0x0A: pushKey(out, key::CtrlReturn); return;
    case 0x0D: pushKey(out, key::Return); return;
    case 0x1C: pushKey(out, key::CtrlBreak); return;  // Ctrl-\, the terminal's break key
    case 0x1D: pushKey(out, 0x1B1D); return;
    case 0x1E: pushKey(out, 0x071E); return;
    case 0x1F: pushKey(out, 0x0C1F); return;
  }
  pushKey(out, charKey(b));  // Ctrl-letters carry their letter's scan code
}

KeyDecoder::Parse KeyDecoder::parseUtf8(std::vector<DecodedEvent>& out) {
  auto lead = static_cast<unsigned char>(pending_[0]);
  // The lead byte's top bits give the length: 110 means two bytes, 1110 three and 11110 four. A
  // stray continuation byte fits none of them and is skipped alone.
  std::size_t len = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (len == 0) {
    pending_.erase(0, 1);  // not a lead byte
    return Parse::Done;
  }
  // The mask keeps the lead byte's payload. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives
  // 0xE9.
  char32_t c = lead & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    if (i >= pending_.size()) return Parse::NeedMore;
    auto next = static_cast<unsigned char>(pending_[i]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte goes. The byte that broke the character is parsed again by itself, so
      // C3 followed by A still types the A.
      pending_.erase(0, 1);
      return Parse::Done;
    }
    c = (c << 6) | (next & 0x3F);
  }
  pending_.erase(0, len);
  int ch = c >= 0x80 ? unicodeToCp437(c) : -1;
  if (ch > 0) {
    // The word has scan code 0 and the code page 437 character in its low byte.
    pushKey(out, KeyWord(ch));
  } else {
    // A letter the code page lacks arrives as its base letters (a name typed
    // as "Łoś" is kept as "Los"), never dropped.
    for (char base : latinBaseLetters(c)) pushKey(out, charKey(std::uint8_t(base)));
  }
  return Parse::Done;
}

KeyDecoder::Parse KeyDecoder::parseEscape(std::vector<DecodedEvent>& out) {
  // A lone ESC may be the Esc key or the start of a sequence. Only more bytes or expire() can
  // tell.
  if (pending_.size() < 2) return Parse::NeedMore;
  auto b = static_cast<unsigned char>(pending_[1]);
  std::size_t at = 0;
  int alt = 0;
  if (b == 0x1B) {
    // ESC ESC [ ... is rxvt's Alt with a sequence; otherwise two Esc keys.
    if (pending_.size() < 3) return Parse::NeedMore;
    if (pending_[2] != '[' && pending_[2] != 'O') {
      // The first ESC is a key of its own; the second stays pending and is parsed together with
      // what follows it.
      pushKey(out, key::Esc);
      pending_.erase(0, 1);
      return Parse::Done;
    }
    // Index of the intro byte, behind both ESC bytes; the Alt they stand for is passed on to
    // decodeSequence().
    at = 2;
    alt = termmod::Alt;
  } else if (b == '[' || b == 'O') {
    at = 1;
  } else {
    KeyWord k = kNoKey;
    // Terminals send Alt with a character as ESC and that character: ESC a becomes 0x1E00.
    if (b >= 0x20 && b < 0x7F) k = altOfChar(b);
    else if (b == 0x7F || b == 0x08) k = pick(kForms[Backspace], termmod::Alt);
    else if (b == 0x0D) k = pick(kForms[Enter], termmod::Alt);
    else if (b == 0x09) k = pick(kForms[Tab], termmod::Alt);
    if (k == kNoKey) {
      // No Alt form exists, so the ESC counts as the Esc key and the byte after it stays to be
      // parsed normally.
      pushKey(out, key::Esc);
      pending_.erase(0, 1);
    } else {
      pushKey(out, k);
      pending_.erase(0, 2);
    }
    return Parse::Done;
  }
  Sequence seq;
  std::size_t used = 0;
  bool malformed = false;
  if (scanSequence(at, seq, &used, &malformed) == Parse::NeedMore) return Parse::NeedMore;
  // used counts from the intro byte and at covers the ESC bytes before it: for ESC [ A they are 2
  // and 1, three bytes in all. A malformed sequence is removed too but yields no event.
  pending_.erase(0, at + used);
  if (!malformed) decodeSequence(seq, alt, out);
  return Parse::Done;
}

// Reads ahead without removing anything, so the caller can give up on NeedMore with pending_
// intact.
KeyDecoder::Parse KeyDecoder::scanSequence(std::size_t at, Sequence& seq, std::size_t* used,
                                           bool* malformed) const {
  // Limits how long a sequence without a final byte can hold back the keys typed after it.
  constexpr std::size_t kMaxLength = 64;
  seq.intro = pending_[at];
  std::size_t i = at + 1;
  auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(pending_[k]); };
  if (seq.intro == '[' && i < pending_.size() && pending_[i] == '[') {
    if (i + 1 >= pending_.size()) return Parse::NeedMore;
    // The console's second '[' would otherwise be taken for a final byte, and the letter after it
    // typed as text.
    seq.intro = 'L';
    seq.final = pending_[i + 1];
    *used = i + 2 - at;
    return Parse::Done;
  }
  if (seq.intro == '[' && i < pending_.size() &&
      std::string_view("?<>=").find(pending_[i]) != std::string_view::npos) {
    seq.privateMarker = pending_[i];
    ++i;
  }
  // There is at least one parameter, perhaps empty, and ';' adds another while ':' extends the
  // current one: 97:65;2:3 becomes {97, 65} and {2, 3}. decodeSequence() takes a second parameter
  // as the sign that modifiers were sent.
  seq.params.assign(1, std::vector<long>(1, -1));
  for (;; ++i) {
    if (i - at > kMaxLength) {
      *malformed = true;
      *used = i - at;
      return Parse::Done;
    }
    if (i >= pending_.size()) return Parse::NeedMore;
    unsigned char c = byteAt(i);
    if (c >= '0' && c <= '9') {
      long& v = seq.params.back().back();
      // The first digit turns the mark for empty into 0, which keeps a typed 0 distinct from no
      // number.
      v = v < 0 ? 0 : v;
      // Further digits are ignored once the value reaches 10000000, so it stays below 100000000
      // and fits a 32-bit long.
      if (v < 10000000) v = v * 10 + (c - '0');
    } else if (c == ';') {
      seq.params.emplace_back(1, -1);
    } else if (c == ':') {
      seq.params.back().push_back(-1);
    } else if (c == '$' || (c >= 0x40 && c <= 0x7E)) {
      seq.final = char(c);  // '$' ends rxvt's Shift forms
      *used = i + 1 - at;
      return Parse::Done;
    } else if (c >= 0x20 && c <= 0x2F && seq.intro == '[') {
      continue;  // an intermediate byte: such replies are not ours to use
    } else {
      *malformed = true;  // a control byte inside: drop what came before it
      *used = i - at;
      return Parse::Done;
    }
  }
}

// The order of the tests matters: replies and mouse reports first, then expected cursor reports,
// then kitty keys, and the table last, because some of these share their final bytes with ordinary
// keys.
void KeyDecoder::decodeSequence(const Sequence& seq, int extraMods,
                                std::vector<DecodedEvent>& out) {
  if (seq.privateMarker) {
    if (seq.privateMarker == '?' && seq.final == 'u') {
      DecodedEvent e;
      e.kind = DecodedEvent::Kind::KittyFlags;
      e.kittyFlags = int(seq.at(0, 0, 0));
      out.push_back(e);
    } else if ((seq.privateMarker == '?' || seq.privateMarker == '>') && seq.final == 'c') {
      out.push_back(DecodedEvent{DecodedEvent::Kind::DeviceAttributes});
    } else if (seq.privateMarker == '<' && (seq.final == 'M' || seq.final == 'm')) {
      long b = seq.at(0, 0, 0);
      // Only presses count. Bit 32 marks motion, bit 64 the wheel, and low bits of 3 no button.
      // The report gives column before row: CSI < 0;10;5 M is button 1 at row 5, column 10.
      if (seq.final == 'M' && (b & (32 | 64)) == 0 && (b & 3) != 3)
        out.push_back(DecodedEvent{
            DecodedEvent::Kind::Input,
            InputEvent::ofMouse({int(seq.at(2, 0, 0)), int(seq.at(1, 0, 0)), int(b & 3) + 1})});
    } else if (seq.privateMarker == '?' && seq.final == 'R' && cursorReportsExpected_ > 0) {
      --cursorReportsExpected_;
      out.push_back(DecodedEvent{
          DecodedEvent::Kind::CursorPosition, {}, 0, int(seq.at(0, 0, 1)), int(seq.at(1, 0, 1))});
    }
    return;
  }
  // CSI 1;5 R is a cursor position but also Ctrl-F3. It is read as a position only while a report
  // is awaited, and each one read lowers the count.
  if (seq.intro == '[' && seq.final == 'R' && cursorReportsExpected_ > 0 &&
      seq.params.size() == 2) {
    --cursorReportsExpected_;
    out.push_back(DecodedEvent{
        DecodedEvent::Kind::CursorPosition, {}, 0, int(seq.at(0, 0, 1)), int(seq.at(1, 0, 1))});
    return;
  }
  if (seq.intro == '[' &&
      (seq.final == 'u' || (seq.final == '~' && seq.at(0) == 27 && seq.params.size() == 3))) {
    decodeKittyKey(seq, extraMods, out);
    return;
  }
  int mods = extraMods;
  int event = 1;
  int number = -1;
  char final = seq.final;
  // rxvt puts the modifier into the final byte. CSI 5 ^ is turned into number 5 with '~' and Ctrl,
  // which finds PgUp and gives 0x8400.
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    number = int(seq.at(0));
    if (final == '^') mods |= termmod::Ctrl;
    if (final == '$') mods |= termmod::Shift;
    if (final == '@') mods |= termmod::Ctrl | termmod::Shift;
    final = '~';
  }
  bool hasMods = false;
  if (seq.params.size() >= 2) {
    // The parameter is one more than the modifier bits: 5 means 4, which is Ctrl. When it is empty
    // the fallback 1 gives no modifiers.
    mods |= int(seq.at(1, 0, 1) - 1);
    // The event type is the second part of the same parameter: 1 for a press, 2 for a repeat, 3
    // for a release. Without it the key counts as pressed.
    event = int(seq.at(1, 1, 1));
    hasMods = true;
  } else if (seq.intro == 'O' && seq.at(0) > 1) {
    mods |= int(seq.at(0) - 1);  // old xterm: SS3 5 P
    hasMods = true;
  }
  // With the kitty protocol active, a missing modifier parameter means that none is held, so the
  // tracked state is cleared. Otherwise the state is left alone.
  if (kittyActive_) noteModifiers(hasMods ? mods : 0, true, true);
  const SequenceEntry* entry = findSequence(seq.intro, number, final, dialect_);
  // A release has already updated the modifiers above and must not type the key a second time.
  if (!entry || event == 3) return;
  pushKey(out, pick(kForms[entry->key], mods | entry->mods));
}

// Reads two layouts into the same variables: kitty's code:shifted ; mods:event ; text with final
// u, and xterm's 27 ; mods ; code with final ~, which brings no event type, shifted character or
// text.
void KeyDecoder::decodeKittyKey(const Sequence& seq, int extraMods,
                                std::vector<DecodedEvent>& out) {
  long code, shifted = -1, text = -1;
  int mods, event = 1;
  if (seq.final == '~') {  // xterm modifyOtherKeys: CSI 27 ; mods ; code ~
    code = seq.at(2, 0, 0);
    mods = int(seq.at(1, 0, 1) - 1);
  } else {
    code = seq.at(0, 0, 0);
    shifted = seq.at(0, 1);
    mods = int(seq.at(1, 0, 1) - 1);
    event = int(seq.at(1, 1, 1));
    text = seq.at(2, 0);
  }
  mods |= extraMods;
  if (trackModifierKey(code, event)) {
    // The key has just set the flag for its own side. held is false so that the modifier bits
    // cannot undo that; only the lock states are taken over.
    noteModifiers(mods, false, true);
    return;
  }
  if (code == kKittyCapsLock || code == kKittyNumLock || code == kKittyScrollLock) {
    // The lock state is sure only once the key is let go.
    if (event == 3) noteModifiers(mods, false, true);
    return;
  }
  // Done before the release test, so a release also brings the modifier state up to date.
  noteModifiers(mods, true, true);
  if (event == 3) return;
  for (const KittyFunctional& f : kKittyFunctional) {
    if (f.code == code) {
      pushKey(out, pick(kForms[f.key], mods));
      return;
    }
  }
  if (code <= 0 || code >= kKittyFirstPrivate) return;  // F13 and up, media keys, ...
  // From here on 0 stands for an absent shifted character or text.
  decodeTextKey(char32_t(code), shifted > 0 ? char32_t(shifted) : 0, text > 0 ? char32_t(text) : 0,
                mods, out);
}

void KeyDecoder::decodeTextKey(char32_t code, char32_t shifted, char32_t text, int mods,
                               std::vector<DecodedEvent>& out) {
  // The later steps start from the unshifted letter. An A sent with Shift becomes a here and A
  // again below.
  if (code >= 'A' && code <= 'Z') code = code - 'A' + 'a';
  // Alt is tested before Ctrl, the same precedence as in pick(), and both ignore the text the
  // terminal supplied.
  if (mods & termmod::Alt) {
    pushKey(out, altOfChar(code));
    return;
  }
  if (mods & termmod::Ctrl) {
    pushKey(out, ctrlOfChar(code));
    return;
  }
  char32_t ch = code;
  // Text from the terminal already reflects the layout, Shift and Caps Lock, so none of these is
  // applied again.
  if (text) {
    ch = text;
  } else {
    // The terminal's own shifted character is preferred; the US layout is the fallback when none
    // was sent.
    if (mods & termmod::Shift) ch = shifted ? shifted : usShifted(code);
    bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    // Flipping the case bit lets Shift and Caps Lock cancel out: a becomes A with Shift and a
    // again with both. Digits and signs are not affected.
    if (letter && (mods & termmod::CapsLock)) ch ^= 0x20;
  }
  if (ch < 0x80) {
    decodeControlOrChar(std::uint8_t(ch), out);
    return;
  }
  int cp = unicodeToCp437(ch);
  if (cp > 0) pushKey(out, KeyWord(cp));
}

// True means the code was a modifier key, and the caller sends no key event for it. Repeats count
// as down, like presses.
bool KeyDecoder::trackModifierKey(long code, int event) {
  bool down = event != 3;
  switch (code) {
    // Left and right are tracked separately, so letting go of one Shift key while the other is
    // held leaves Shift on.
    case kKittyLeftShift: leftShift_ = down; return true;
    case kKittyRightShift: rightShift_ = down; return true;
    case kKittyLeftCtrl: leftCtrl_ = down; return true;
    case kKittyRightCtrl: rightCtrl_ = down; return true;
    case kKittyLeftAlt: leftAlt_ = down; return true;
    case kKittyRightAlt:
    case kKittyAltGr: rightAlt_ = down; return true;
  }
  // Super, Hyper, Meta and the level-5 shift: held keys the PC did not have.
  return code >= 57444 && code <= 57454;
}

void KeyDecoder::noteModifiers(int mods, bool held, bool locks) {
  if (held) {
    // A key report carries the modifier state: a modifier not in it is up, one
    // in it whose key we did not see go down is taken as the left one.
    auto reconcile = [](bool on, bool& left, bool& right) {
      // With right Shift known to be down, a report with Shift changes nothing. With neither side
      // known, left is assumed; without the bit both sides are cleared, which repairs a release
      // that was never reported.
      if (!on) left = right = false;
      else if (!left && !right) left = true;
    };
    reconcile(mods & termmod::Shift, leftShift_, rightShift_);
    reconcile(mods & termmod::Ctrl, leftCtrl_, rightCtrl_);
    reconcile(mods & termmod::Alt, leftAlt_, rightAlt_);
  }
  if (locks) {
    // The locks are copied from the report as they are; there is no key position to work out.
    capsLock_ = mods & termmod::CapsLock;
    numLock_ = mods & termmod::NumLock;
  }
}

// Each Shift key has its own bit, while the two Ctrl keys share one and so do the two Alt keys.
std::uint8_t KeyDecoder::shiftFlags() const {
  std::uint8_t f = 0;
  if (rightShift_) f |= shift::RightShift;
  if (leftShift_) f |= shift::LeftShift;
  if (leftCtrl_ || rightCtrl_) f |= shift::Ctrl;
  if (leftAlt_ || rightAlt_) f |= shift::Alt;
  if (numLock_) f |= shift::NumLock;
  if (capsLock_) f |= shift::CapsLock;
  return f;
}

}  // namespace platform
