// The help topic numbers the program opens with F1: Session::helpContext holds
// one of these at any moment. Set it by name:
//
//   session.helpContext = sys::help_context::Statistics;
//
// The numbers are topic numbers of the help file and never change (21 is not
// used; the help file's topics not named here are opened by cross-references
// only).
#pragma once

#include <cstdint>

namespace sys::help_context {

inline constexpr std::uint16_t StartUp = 4;  // from start-up until a command sets another
inline constexpr std::uint16_t NewCourse = 5, GoTo = 6, LessonIndex = 7, BasicDefaults = 8,
                               ColourSettings = 9, ModifyKeys = 10, DisplayShiftedKeys = 11,
                               TestSpecialKeys = 12, Display = 13, Statistics = 14;
inline constexpr std::uint16_t Do = 15;  // the instructions before a run, and line drills
inline constexpr std::uint16_t SaveToFingerly = 16, OperatingSystem = 17, TranslatePrompts = 18,
                               MakeHelpFile = 19, Editor = 20, RestoreDefaults = 22;
inline constexpr std::uint16_t ContinuousPassage = 23, ProofPassage = 24;  // while one runs
inline constexpr std::uint16_t WeakKeys = 41, PractiseWeakKeys = 42, ProgressChart = 43,
                               AdaptivePractice = 44;
inline constexpr std::uint16_t LogOn = 39;  // the student list and the name dialog

// Every number above: the shipped help must hold a topic for each.
// clang-format off
inline constexpr std::uint16_t kAll[] = {
    StartUp, NewCourse, GoTo, LessonIndex, BasicDefaults, ColourSettings, ModifyKeys,
    DisplayShiftedKeys, TestSpecialKeys, Display, Statistics, Do, SaveToFingerly,
    OperatingSystem, TranslatePrompts, MakeHelpFile, Editor, RestoreDefaults,
    ContinuousPassage, ProofPassage, WeakKeys, PractiseWeakKeys, ProgressChart, AdaptivePractice,
    LogOn};
// clang-format on

}  // namespace sys::help_context
