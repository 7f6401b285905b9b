// The bytes an xterm-like terminal sends for the keys the end-to-end tests
// press, named after the keys:  s->send(key::F9);
#pragma once

namespace testsupport::key {

inline constexpr const char* Esc = "\x1b";
inline constexpr const char* Backspace = "\x7f";
inline constexpr const char* CtrlC = "\x03";
inline constexpr const char* CtrlZ = "\x1a";
// A hex escape takes in every hex digit that follows it, and e is one: written whole, "\x1be"
// would be the single value 0x1BE, too large for a char. Adjacent literals are joined only after
// their escapes are read, so ESC and the letter stay two bytes.
inline constexpr const char* AltE =
    "\x1b"
    "e";
inline constexpr const char* AltA =
    "\x1b"
    "a";
// k, p and w are not hex digits, so the escape ends before them.
inline constexpr const char* AltK = "\x1bk";
inline constexpr const char* AltP = "\x1bp";
inline constexpr const char* AltW = "\x1bw";

inline constexpr const char* F1 = "\x1bOP";
inline constexpr const char* F3 = "\x1bOR";
inline constexpr const char* F5 = "\x1b[15~";
inline constexpr const char* F6 = "\x1b[17~";
inline constexpr const char* F9 = "\x1b[20~";
inline constexpr const char* F10 = "\x1b[21~";
// The number after the semicolon is 1 plus the modifiers, Alt counting 2 and Ctrl 4: 3 here, 5 in
// CtrlHome.
inline constexpr const char* AltF2 = "\x1b[1;3Q";
inline constexpr const char* AltF5 = "\x1b[15;3~";

inline constexpr const char* Down = "\x1b[B";
inline constexpr const char* Right = "\x1b[C";
inline constexpr const char* Left = "\x1b[D";
inline constexpr const char* End = "\x1b[F";
inline constexpr const char* CtrlHome = "\x1b[1;5H";
inline constexpr const char* PgUp = "\x1b[5~";
inline constexpr const char* PgDn = "\x1b[6~";
inline constexpr const char* Del = "\x1b[3~";

}  // namespace testsupport::key
