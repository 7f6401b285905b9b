// Key words exactly as the PC BIOS gave them: scan code in the high byte,
// character in the low byte, 0 in the low byte for extended keys.
#pragma once

#include <cstdint>

namespace platform {

using KeyWord = std::uint16_t;

inline constexpr std::uint8_t scanCode(KeyWord key) { return key >> 8; }
inline constexpr std::uint8_t keyChar(KeyWord key) { return key & 0xFF; }
inline constexpr bool isExtended(KeyWord key) { return keyChar(key) == 0; }

namespace key {
inline constexpr KeyWord CtrlBreak = 0x0000;
inline constexpr KeyWord Esc = 0x011B;
inline constexpr KeyWord Return = 0x1C0D;
inline constexpr KeyWord CtrlReturn = 0x1C0A;
inline constexpr KeyWord Backspace = 0x0E08;
inline constexpr KeyWord CtrlBackspace = 0x0E7F;
inline constexpr KeyWord Tab = 0x0F09;
inline constexpr KeyWord ShiftTab = 0x0F00;
inline constexpr KeyWord Space = 0x3920;

inline constexpr KeyWord F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00,
                         F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
inline constexpr KeyWord ShiftF1 = 0x5400, ShiftF10 = 0x5D00;
inline constexpr KeyWord CtrlF1 = 0x5E00, CtrlF10 = 0x6700;
inline constexpr KeyWord AltF1 = 0x6800, AltF2 = 0x6900, AltF3 = 0x6A00, AltF4 = 0x6B00,
                         AltF5 = 0x6C00, AltF6 = 0x6D00, AltF7 = 0x6E00, AltF8 = 0x6F00,
                         AltF9 = 0x7000, AltF10 = 0x7100;

// F1..F10 with no modifier, with Shift, Ctrl or Alt: n is 1..10.
inline constexpr KeyWord function(int n) { return KeyWord((0x3A + n) << 8); }
inline constexpr KeyWord shiftFunction(int n) { return KeyWord((0x53 + n) << 8); }
inline constexpr KeyWord ctrlFunction(int n) { return KeyWord((0x5D + n) << 8); }
inline constexpr KeyWord altFunction(int n) { return KeyWord((0x67 + n) << 8); }

inline constexpr KeyWord Home = 0x4700, Up = 0x4800, PgUp = 0x4900, Left = 0x4B00, Right = 0x4D00,
                         End = 0x4F00, Down = 0x5000, PgDn = 0x5100, Ins = 0x5200, Del = 0x5300;
inline constexpr KeyWord CtrlLeft = 0x7300, CtrlRight = 0x7400, CtrlEnd = 0x7500, CtrlPgDn = 0x7600,
                         CtrlHome = 0x7700, CtrlPgUp = 0x8400, CtrlUp = 0x8D00, CtrlDown = 0x9100,
                         CtrlIns = 0x9200, CtrlDel = 0x9300;

// Keypad keys that carry a character.
inline constexpr KeyWord PadPlus = 0x4E2B, PadMinus = 0x4A2D, PadStar = 0x372A, PadSlash = 0xE02F,
                         PadEnter = 0xE00D;

inline constexpr KeyWord AltA = 0x1E00, AltB = 0x3000, AltC = 0x2E00, AltD = 0x2000, AltE = 0x1200,
                         AltF = 0x2100, AltG = 0x2200, AltH = 0x2300, AltI = 0x1700, AltJ = 0x2400,
                         AltK = 0x2500, AltL = 0x2600, AltM = 0x3200, AltN = 0x3100, AltO = 0x1800,
                         AltP = 0x1900, AltQ = 0x1000, AltR = 0x1300, AltS = 0x1F00, AltT = 0x1400,
                         AltU = 0x1600, AltV = 0x2F00, AltW = 0x1100, AltX = 0x2D00, AltY = 0x1500,
                         AltZ = 0x2C00;
}  // namespace key

// The BIOS keyboard shift flags.
namespace shift {
inline constexpr std::uint8_t RightShift = 0x01, LeftShift = 0x02, Ctrl = 0x04, Alt = 0x08,
                              ScrollLock = 0x10, NumLock = 0x20, CapsLock = 0x40, Insert = 0x80;
}

// The scan code of the key that carries a plain ASCII character on a US PC
// keyboard (0 when none does), as the BIOS reports it with the character.
std::uint8_t scanCodeOfChar(std::uint8_t ch);

// The key word the BIOS gives for a character typed on the main keyboard.
inline KeyWord charKey(std::uint8_t ch) { return KeyWord((scanCodeOfChar(ch) << 8) | ch); }

// The key word of Alt with a letter (either case), or 0 for a non-letter.
KeyWord altLetter(char letter);

}  // namespace platform
