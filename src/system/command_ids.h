// The id of every command of the command loop; the menu items carry the same
// ids, and LastCommand keeps one of them (0: none). Use them by name:
//
//   loop.setCommand(sys::command::Statistics, [&] { ShowStatistics(session); });
//   if (id >= sys::command::Prior && id <= sys::command::LessonIndex) ...
//
// The numbers are those of the command table and never change.
#pragma once

namespace sys::command {

inline constexpr int None = 0;
inline constexpr int Do = 1, Help = 4, Exit = 5;
// Utilities.
inline constexpr int Display = 11, FullScreen = 12, KeyboardOrInstructions = 13, NewCourse = 14,
                     Statistics = 15, Editor = 16, OperatingSystem = 17;
// Practice insight from the run journal (no menu text in the prompt table).
inline constexpr int WeakKeys = 18, ProgressChart = 19, PractiseWeakKeys = 20,
                     AdaptivePractice = 27;
// Moves through the course: Prior to LessonIndex are one run of ids.
inline constexpr int Prior = 21, Next = 22, First = 23, Last = 24, GoTo = 25, LessonIndex = 26;
// Configure: BasicDefaults to RestoreDefaults are one run of ids.
inline constexpr int BasicDefaults = 31, ModifyKeys = 32, DisplayShiftedKeys = 33,
                     TestSpecialKeys = 34, ColourSettings = 35, TranslatePrompts = 36,
                     MakeHelpFile = 37, SaveToFingerly = 38, RestoreDefaults = 39;
// The instruction paging keys (no menu item): ScrollDown to PageUp are one run.
inline constexpr int ScrollDown = 61, PageDown = 62, ScrollUp = 63, PageUp = 64;

}  // namespace sys::command
