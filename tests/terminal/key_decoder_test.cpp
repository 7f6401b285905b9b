/*
 * Feeds terminal byte sequences to KeyDecoder and compares the keys that come out with BIOS key
 * words, scan code in the high byte and character in the low one. The tables go through Decode,
 * which tries each sequence whole and byte by byte, and Hex, which makes the results readable. The
 * other tests keep one decoder over several feeds, because a begun sequence, an awaited cursor
 * report and the shift flags live on between calls. Bytes that could still become a longer
 * sequence are held until more arrive or expire() settles them.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::DecodedEvent;
using platform::KeyDecoder;
using platform::KeyWord;
using platform::TerminalDialect;
namespace key = platform::key;
namespace shift = platform::shift;

namespace {

// Picks the key words out of the decoded events, in order. Mouse input fails the check inside, so
// this is only for bytes that should give keys or terminal answers.
std::vector<KeyWord> KeysOf(const std::vector<DecodedEvent>& events) {
  std::vector<KeyWord> keys;
  for (const DecodedEvent& e : events) {
    if (e.kind != DecodedEvent::Kind::Input) continue;  // terminal answers are no keys
    EXPECT_EQ(e.input.kind, platform::InputEvent::Kind::Key);
    keys.push_back(e.input.key);
  }
  return keys;
}

// Feeds the bytes in one piece and then one byte at a time; both must give the
// same keys. Lone ESCs and such are settled by the timeout at the end.
std::vector<KeyWord> Decode(const std::string& bytes,
                            TerminalDialect dialect = TerminalDialect::Standard) {
  KeyDecoder whole(dialect);
  auto events = whole.feed(bytes);
  // Settles what feed() still holds: a single ESC gives nothing from feed() and comes out as Esc
  // only here. The events are appended, as they follow those already decoded.
  auto rest = whole.expire();
  events.insert(events.end(), rest.begin(), rest.end());
  KeyDecoder split(dialect);
  std::vector<DecodedEvent> bytewise;
  for (char c : bytes) {
    // No expire() between the bytes: a sequence in pieces must stay open until its last byte,
    // however many calls that takes.
    auto got = split.feed(std::string(1, c));
    bytewise.insert(bytewise.end(), got.begin(), got.end());
  }
  auto tail = split.expire();
  bytewise.insert(bytewise.end(), tail.begin(), tail.end());
  EXPECT_EQ(KeysOf(bytewise), KeysOf(events)) << "fed byte by byte";
  return KeysOf(events);
}

// Writes each key word as four hex digits and a space, so a failed comparison shows scan code and
// character at once. No keys give an empty string, which is how the tables' empty lists are
// matched.
std::string Hex(const std::vector<KeyWord>& keys) {
  std::string s;
  char buf[8];
  for (KeyWord k : keys) {
    // Four digits, the space and the closing null take six of the eight bytes.
    std::snprintf(buf, sizeof buf, "%04X ", k);
    s += buf;
  }
  return s;
}

struct Case {
  const char* terminal;
  std::string bytes;
  std::vector<KeyWord> keys;
};

// The sequences of terminals without the kitty protocol, with the key words they stand for. A
// modifier parameter is 1 plus Shift 1, Alt 2 and Ctrl 4: in ESC [1;5C the 5 is 1 + 4, so
// Ctrl-Right, and in ESC [27;6;65~ the 6 is 1 + 1 + 4 with character 65, so Ctrl-Shift-A. Where a
// letter or digit follows ESC, the literal is split in two, since a hex escape would otherwise
// take it in as a further digit.
const std::vector<Case>& LegacyCases() {
  static const std::vector<Case> cases = {
      // xterm
      {"xterm F1", "\x1bOP", {key::F1}},
      {"xterm F4", "\x1bOS", {key::F4}},
      {"xterm F5", "\x1b[15~", {key::F5}},
      {"xterm F10", "\x1b[21~", {key::F10}},
      {"xterm Shift-F1", "\x1b[1;2P", {key::ShiftF1}},
      {"xterm Shift-F3", "\x1b[1;2R", {0x5600}},
      {"xterm Ctrl-F2", "\x1b[1;5Q", {0x5F00}},
      {"xterm Alt-F9", "\x1b[20;3~", {key::AltF9}},
      {"xterm Ctrl-F10", "\x1b[21;5~", {key::CtrlF10}},
      {"xterm Shift-F10", "\x1b[21;2~", {key::ShiftF10}},
      {"xterm Alt-F1", "\x1b[1;3P", {key::AltF1}},
      {"old xterm Ctrl-F1", "\x1bO5P", {key::CtrlF1}},
      {"xterm Up", "\x1b[A", {key::Up}},
      {"xterm Up, application mode", "\x1bOA", {key::Up}},
      {"xterm Ctrl-Right", "\x1b[1;5C", {key::CtrlRight}},
      {"xterm Ctrl-Left", "\x1b[1;5D", {key::CtrlLeft}},
      {"xterm Ctrl-Home", "\x1b[1;5H", {key::CtrlHome}},
      {"xterm Ctrl-End", "\x1b[1;5F", {key::CtrlEnd}},
      {"xterm Ctrl-PgUp", "\x1b[5;5~", {key::CtrlPgUp}},
      {"xterm Ctrl-PgDn", "\x1b[6;5~", {key::CtrlPgDn}},
      {"xterm Shift-Up", "\x1b[1;2A", {key::Up}},
      {"xterm Home End", "\x1b[H\x1b[F", {key::Home, key::End}},
      {"xterm Ins Del", "\x1b[2~\x1b[3~", {key::Ins, key::Del}},
      {"xterm PgUp PgDn", "\x1b[5~\x1b[6~", {key::PgUp, key::PgDn}},
      {"xterm Shift-Tab", "\x1b[Z", {key::ShiftTab}},
      {"xterm Alt-E (ESC prefix)",
       "\x1b"
       "e",
       {key::AltE}},
      {"xterm Alt-Shift-E",
       "\x1b"
       "E",
       {key::AltE}},
      {"xterm Alt-1 Alt-0",
       "\x1b"
       "1\x1b"
       "0",
       {0x7800, 0x8100}},
      {"xterm Alt-Backspace", "\x1b\x7f", {0x0E00}},
      {"modifyOtherKeys Ctrl-Shift-A", "\x1b[27;6;65~", {0x1E01}},
      {"modifyOtherKeys Alt-x", "\x1b[27;3;120~", {key::AltX}},
      // keypad
      {"keypad + application", "\x1bOk", {key::PadPlus}},
      {"keypad - application", "\x1bOm", {key::PadMinus}},
      {"keypad * application", "\x1bOj", {key::PadStar}},
      {"keypad / application", "\x1bOo", {key::PadSlash}},
      {"keypad Enter application", "\x1bOM", {key::PadEnter}},
      {"keypad 7 and 0 application", "\x1bOw\x1bOp", {0x4737, 0x5230}},
      {"keypad . application", "\x1bOn", {0x532E}},
      {"keypad numeric mode", "+7", {0x0D2B, 0x0837}},
      // VT220
      {"VT220 F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {key::F1, key::F2, key::F3, key::F4}},
      {"VT220 F6-F9", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~", {key::F6, key::F7, key::F8, key::F9}},
      {"VT220 Home End (1~ 4~)", "\x1b[1~\x1b[4~", {key::Home, key::End}},
      {"F11 F12", "\x1b[23~\x1b[24~", {0x8500, 0x8600}},
      // rxvt
      {"rxvt Ctrl-F1", "\x1b[11^", {key::CtrlF1}},
      {"rxvt Home End (7~ 8~)", "\x1b[7~\x1b[8~", {key::Home, key::End}},
      {"rxvt Ctrl-Home Ctrl-End", "\x1b[7^\x1b[8^", {key::CtrlHome, key::CtrlEnd}},
      {"rxvt Ctrl-PgUp Ctrl-PgDn", "\x1b[5^\x1b[6^", {key::CtrlPgUp, key::CtrlPgDn}},
      {"rxvt Shift-Del", "\x1b[3$", {key::Del}},
      {"rxvt Ctrl-Shift-Home", "\x1b[7@", {key::CtrlHome}},
      {"rxvt Ctrl-Left Ctrl-Right", "\x1bOd\x1bOc", {key::CtrlLeft, key::CtrlRight}},
      {"rxvt Ctrl-Up", "\x1bOa", {key::CtrlUp}},
      {"rxvt Shift-Left", "\x1b[d", {key::Left}},
      {"rxvt Alt-Up", "\x1b\x1b[A", {0x9800}},
      {"rxvt Alt-F9", "\x1b\x1b[20~", {key::AltF9}},
      // Linux console
      {"Linux F1-F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {key::F1, key::F2, key::F3, key::F4, key::F5}},
      {"Linux Shift-F1 Shift-F8", "\x1b[25~\x1b[34~", {key::ShiftF1, 0x5B00}},
      {"Linux keypad 5", "\x1b[G", {0x4C00}},
      // tmux / screen
      {"screen F1", "\x1bOP", {key::F1}},
      {"screen Home End", "\x1b[1~\x1b[4~", {key::Home, key::End}},
      {"tmux Ctrl-Right", "\x1b[1;5C", {key::CtrlRight}},
      {"tmux Alt-Left", "\x1b[1;3D", {0x9B00}},
      // characters and control characters
      {"ESC alone", "\x1b", {key::Esc}},
      {"ESC ESC", "\x1b\x1b", {key::Esc, key::Esc}},
      {"typed ESC then [", "\x1b[", {0x1A00}},
      {"letters", "aZ", {0x1E61, 0x2C5A}},
      {"digits and symbols", "1!;", {0x0231, 0x0221, 0x273B}},
      {"space", " ", {key::Space}},
      {"Ctrl-A Ctrl-C Ctrl-Z", "\x01\x03\x1a", {0x1E01, 0x2E03, 0x2C1A}},
      {"RETURN", "\r", {key::Return}},
      {"LF is Ctrl-Return", "\n", {key::CtrlReturn}},
      {"Tab", "\t", {key::Tab}},
      {"Backspace as DEL and BS", "\x7f\x08", {key::Backspace, key::Backspace}},
      {"Ctrl-\\ is Ctrl-Break", "\x1c", {key::CtrlBreak}},
      {"UTF-8 to code page 437", "\xc3\xa9\xc3\x9c\xe2\x94\x80", {0x0082, 0x009A, 0x00C4}},
      {"UTF-8 without a code page 437 form", "\xe2\x82\xac", {}},
      {"a letter without a code page 437 form is its base letter",
       "\xc5\x81\xc5\x9b",
       {0x264C, 0x1F73}},
      {"a ligature without a form is its two letters", "\xc5\x92", {0x184F, 0x1245}},
      {"an unknown sequence is swallowed", "\x1b[99;99~x", {0x2D78}},
      {"device attributes are not keys", "\x1b[?62;22cq", {0x1071}},
  };
  return cases;
}

TEST(KeyDecoder, LegacySequencesGiveBiosKeyWords) {
  // The rows named after rxvt run in the Standard dialect too, so its ^, $ and @ endings must be
  // understood without choosing the Rxvt one.
  for (const Case& c : LegacyCases()) EXPECT_EQ(Hex(Decode(c.bytes)), Hex(c.keys)) << c.terminal;
}

// The same bytes mean different keys by dialect: ESC [23~ is Shift-F1 for Rxvt but 0x8500, F11,
// for Standard, and ESC [25~ is Shift-F3 here but Shift-F1 in the legacy table. The dialect
// therefore has to be known when the decoder is made.
TEST(KeyDecoder, RxvtNumbersItsShiftedFunctionKeysItsOwnWay) {
  EXPECT_EQ(Hex(Decode("\x1b[23~\x1b[25~\x1b[34~", TerminalDialect::Rxvt)),
            Hex({key::ShiftF1, 0x5600, key::ShiftF10}));
  EXPECT_EQ(Hex(Decode("\x1b[23^", TerminalDialect::Rxvt)), Hex({key::CtrlF1}));
  EXPECT_EQ(Hex(Decode("\x1b[23~", TerminalDialect::Standard)), Hex({0x8500}));
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder d;
  // Nothing comes out yet, because the ESC may be the first byte of a longer sequence; waiting()
  // tells the caller that a timeout is needed.
  EXPECT_TRUE(d.feed("\x1b").empty());
  EXPECT_TRUE(d.waiting());
  EXPECT_EQ(Hex(KeysOf(d.expire())), Hex({key::Esc}));
  EXPECT_FALSE(d.waiting());
  // The rest of a sequence arriving late is still one key.
  EXPECT_TRUE(d.feed("\x1b[1;").empty());
  // The held ESC [1; and these two bytes join to ESC [1;5C.
  EXPECT_EQ(Hex(KeysOf(d.feed("5C"))), Hex({key::CtrlRight}));
  // A sequence cut short is dropped, and what follows decodes.
  EXPECT_TRUE(d.feed("\x1b[1;5").empty());
  // Unlike the lone ESC, an unfinished sequence with parameters gives no key at all, not even Esc,
  // and leaves nothing behind to spoil the next letter.
  EXPECT_TRUE(d.expire().empty());
  EXPECT_EQ(Hex(KeysOf(d.feed("a"))), Hex({0x1E61}));
}

// ESC [1;2R can be Shift-F3 or a cursor report of row 1, column 2; the bytes alone cannot tell.
// expectCursorReport() decides it for one answer, after which the same bytes are a key again.
TEST(KeyDecoder, CursorReportOnlyWhenAsked) {
  KeyDecoder d;
  EXPECT_EQ(Hex(KeysOf(d.feed("\x1b[1;2R"))), Hex({0x5600}));  // Shift-F3
  d.expectCursorReport();
  auto events = d.feed("\x1b[12;40R");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, DecodedEvent::Kind::CursorPosition);
  EXPECT_EQ(events[0].row, 12);
  EXPECT_EQ(events[0].col, 40);
  EXPECT_EQ(Hex(KeysOf(d.feed("\x1b[1;2R"))), Hex({0x5600}));
}

TEST(KeyDecoder, TerminalAnswersAreReportedNotKeys) {
  KeyDecoder d;
  // Three answers in one piece: the kitty flags, then the primary (?) and secondary (>) device
  // attributes, which both come out as the same kind.
  auto events = d.feed("\x1b[?11u\x1b[?62;22c\x1b[>1;4000;29c");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, DecodedEvent::Kind::KittyFlags);
  EXPECT_EQ(events[0].kittyFlags, 11);
  EXPECT_EQ(events[1].kind, DecodedEvent::Kind::DeviceAttributes);
  EXPECT_EQ(events[2].kind, DecodedEvent::Kind::DeviceAttributes);
}

// An SGR report is button, column, row, ending in M for a press and m for a release. Of the five
// here only two are clicks: the release, the motion report (32) and the wheel (64) give no event.
TEST(KeyDecoder, SgrMousePressesAreClicks) {
  KeyDecoder d;
  auto events = d.feed("\x1b[<0;12;5M\x1b[<0;12;5m\x1b[<2;80;25M\x1b[<32;3;3M\x1b[<64;3;3M");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].input.kind, platform::InputEvent::Kind::Mouse);
  // The report has the column first, so 12;5 becomes row 5, column 12; its button 0 is numbered 1,
  // and button 2 becomes 3.
  EXPECT_EQ(events[0].input.mouse.row, 5);
  EXPECT_EQ(events[0].input.mouse.col, 12);
  EXPECT_EQ(events[0].input.mouse.button, 1);
  EXPECT_EQ(events[1].input.mouse.row, 25);
  EXPECT_EQ(events[1].input.mouse.col, 80);
  EXPECT_EQ(events[1].input.mouse.button, 3);
}

// In kitty reports Caps Lock adds 64 and Num Lock 128 to the modifier parameter. So 65 is Caps
// Lock alone and gives A, while 66 adds Shift, which undoes it and gives a. After a colon comes
// the event type: 1 press, 2 repeat, 3 release, and a release gives no key.
TEST(KeyDecoder, KittyReportsGiveTheSameKeyWords) {
  const std::vector<Case> cases = {
      {"a", "\x1b[97u", {0x1E61}},
      {"Shift-a", "\x1b[97;2u", {0x1E41}},
      {"Caps Lock a", "\x1b[97;65u", {0x1E41}},
      {"Caps Lock Shift-a", "\x1b[97;66u", {0x1E61}},
      {"Shift-1 via US keyboard", "\x1b[49;2u", {0x0221}},
      {"Shift-7 with the shifted key reported", "\x1b[55:47;2u", {0x352F}},
      {"associated text wins", "\x1b[97;2;65u", {0x1E41}},
      {"e-acute as text", "\x1b[233;1;233u", {0x0082}},
      {"Ctrl-c", "\x1b[99;5u", {0x2E03}},
      {"Alt-e", "\x1b[101;3u", {key::AltE}},
      {"Alt-9", "\x1b[57;3u", {0x8000}},
      {"Ctrl-\\ is Ctrl-Break", "\x1b[92;5u", {key::CtrlBreak}},
      {"Ctrl-Pause is Ctrl-Break", "\x1b[57362;5u", {key::CtrlBreak}},
      {"Enter Tab Backspace Esc",
       "\x1b[13u\x1b[9u\x1b[127u\x1b[27u",
       {key::Return, key::Tab, key::Backspace, key::Esc}},
      {"Shift-Tab", "\x1b[9;2u", {key::ShiftTab}},
      {"Ctrl-Enter", "\x1b[13;5u", {key::CtrlReturn}},
      {"key repeat is a key", "\x1b[97;1:2u", {0x1E61}},
      {"key release is not", "\x1b[97;1:3u", {}},
      {"keypad + and Enter", "\x1b[57413u\x1b[57414u", {key::PadPlus, key::PadEnter}},
      {"keypad 8 with Num Lock", "\x1b[57407;129u", {0x4838}},
      {"keypad Up without Num Lock", "\x1b[57419u", {key::Up}},
      {"F1 and F3", "\x1b[P\x1b[13~", {key::F1, key::F3}},
      {"Alt-F9 press and release", "\x1b[20;3:1~\x1b[20;3:3~", {key::AltF9}},
      {"Ctrl-Right with event type", "\x1b[1;5:1C", {key::CtrlRight}},
      {"release of Up", "\x1b[1;1:3A", {}},
      {"F13 and media keys have no key word", "\x1b[57376u\x1b[57428u", {}},
      {"Shift key alone", "\x1b[57441;2u", {}},
  };
  // Decode does not call setKittyActive(), so these reports must be understood whether or not the
  // protocol was announced.
  for (const Case& c : cases) EXPECT_EQ(Hex(Decode(c.bytes)), Hex(c.keys)) << c.terminal;
}

// Follows the modifier keys by their own press and release reports, since the modifier parameter
// has one Shift bit for both sides.
TEST(KeyDecoder, KittyModifierKeysKeepTheShiftFlags) {
  KeyDecoder d;
  d.setKittyActive(true);
  d.feed("\x1b[57441;2:1u");  // left Shift down
  EXPECT_EQ(d.shiftFlags(), shift::LeftShift);
  d.feed("\x1b[57447;2:1u");  // right Shift down too
  EXPECT_EQ(d.shiftFlags(), shift::LeftShift | shift::RightShift);
  // The parameter still says Shift, because the right one is held; only the key number tells that
  // the left one went up.
  d.feed("\x1b[57441;2:3u");  // left up
  EXPECT_EQ(d.shiftFlags(), shift::RightShift);
  // Three reports in one feed are applied in order. The 5 is 1 + 4 for Ctrl, and the 7 adds 2 for
  // Alt.
  d.feed("\x1b[57447;1:3u\x1b[57442;5:1u\x1b[57449;7:1u");  // right Shift up; Ctrl, right Alt down
  EXPECT_EQ(d.shiftFlags(), shift::Ctrl | shift::Alt);
  d.feed("\x1b[57442;1:3u\x1b[57449;1:3u");
  EXPECT_EQ(d.shiftFlags(), 0);
}

TEST(KeyDecoder, KittyLockStatesComeFromTheModifierBits) {
  KeyDecoder d;
  d.setKittyActive(true);
  d.feed("\x1b[97;65u");
  EXPECT_EQ(d.shiftFlags(), shift::CapsLock);
  // 193 is 1 + 64 + 128, so both locks are on.
  d.feed("\x1b[97;193u");  // Caps Lock and Num Lock
  EXPECT_EQ(d.shiftFlags(), shift::CapsLock | shift::NumLock);
  // 129 is 1 + 128, without the Caps Lock bit, yet the flag stays: on the press of the lock key
  // itself the bit is not taken as its new state. The release, with the same 129, settles it.
  d.feed("\x1b[57358;129:1u");  // Caps Lock pressed: not yet sure
  EXPECT_EQ(d.shiftFlags(), shift::CapsLock | shift::NumLock);
  d.feed("\x1b[57358;129:3u");  // let go: now off
  EXPECT_EQ(d.shiftFlags(), shift::NumLock);
  d.feed("\x1b[A");  // a report without modifiers: no locks
  EXPECT_EQ(d.shiftFlags(), 0);
}

TEST(KeyDecoder, KittyKeyReportsCorrectModifiersMissedOnTheWay) {
  KeyDecoder d;
  d.setKittyActive(true);
  d.feed("\x1b[97;2u");  // Shift held though its press was not seen: taken as left
  EXPECT_EQ(d.shiftFlags(), shift::LeftShift);
  // A report without a modifier parameter means that none is held, so the Shift assumed before is
  // taken back.
  d.feed("\x1b[97u");  // no longer held
  EXPECT_EQ(d.shiftFlags(), 0);
}

TEST(KeyDecoder, WithModifiersGivesTheBiosForms) {
  using platform::withModifiers;
  namespace m = platform::termmod;
  EXPECT_EQ(withModifiers(key::Left, m::Ctrl), key::CtrlLeft);
  EXPECT_EQ(withModifiers(key::F1, m::Shift), key::ShiftF1);
  // With both held Alt wins over Ctrl, as the BIOS has one key word per function key and modifier.
  EXPECT_EQ(withModifiers(key::F10, m::Alt | m::Ctrl), key::AltF10);
  EXPECT_EQ(withModifiers(key::Return, m::Ctrl), key::CtrlReturn);
  // Ctrl does not turn the letter into 0x1E01 here, whereas Return above does change.
  EXPECT_EQ(withModifiers(0x1E61, m::Ctrl), 0x1E61);  // not an extended key
}

TEST(KeyDecoder, GarbageNeverCrashesAndAlwaysSettles) {
  // Every byte value after ESC and CSI, and random runs, in small pieces.
  KeyDecoder d;
  // A fixed seed makes every run feed the same bytes, so a failure can be repeated; the unsigned
  // arithmetic wraps around by definition.
  unsigned seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    // Gives 1 to 12 bytes a round.
    int n = 1 + int((seed = seed * 1103515245 + 12345) >> 16) % 12;
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245 + 12345;
      int pick = int(seed >> 16) % 6;
      // ESC, [ and ; get one chance in six each, so that many runs begin or continue a sequence;
      // the other half are bytes of any value.
      bytes.push_back(pick == 0 ? '\x1b' : pick == 1 ? '[' : pick == 2 ? ';' : char(seed >> 8));
    }
    d.feed(bytes);
    // Only one round in seven is settled, so an unfinished sequence often runs on into the bytes
    // of later rounds.
    if (round % 7 == 0) d.expire();
  }
  d.expire();
  EXPECT_FALSE(d.waiting());
  // A plain letter decoding to its own key word shows that no state from the garbage is left.
  EXPECT_EQ(Hex(KeysOf(d.feed("x"))), Hex({0x2D78}));
}

}  // namespace
