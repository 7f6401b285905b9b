// Where the student-file code meets the rest of the run: the loaded course
// (text, analysis, lesson index), the configuration's settings image, the
// toolkit's input hooks and the way the program ends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/input_hooks.h"
#include "system/session.h"

namespace course {

// --- The loaded course.
bool LoadCourseText(sys::Session& session, const std::string& name);
bool AnalyseLoadedCourse(sys::Session& session, int storedLineCount);
void ReleaseLoadedCourse(sys::Session& session);
void RebuildLessonIndex(sys::Session& session);
int CourseLineCount(const sys::Session& session);
struct LineNumbers {
  std::uint8_t lesson = 0, exercise = 0, lineInExercise = 0;
};
LineNumbers CourseLineNumbers(const sys::Session& session, int line);

// A course file name as a course name: without ".CRS" (any case), upper case,
// at most 8 characters.
std::string CourseNameOf(const std::string& courseFile);

// --- Entries of a new course and the file name picked from a folder.
sys::CourseEntry NewCourseEntry(const sys::Session& session, const std::string& name,
                                std::int32_t position);
// The name (without its folder) of a file chosen from the directory pick list
// of folder + mask, in the "Directory Pick List" colours; nothing on ESC or
// when the list cannot be shown (which is reported).
std::optional<std::string> PickFileName(sys::Session& session, const std::string& folder,
                                        const std::string& mask);

// --- Settings.
std::array<std::uint8_t, sys::kSettingsImageSize> CurrentSettingsImage(const sys::Session& session);
// The working colour table (colour screens) and the settings group into the header.
void CopySettingsIntoHeader(sys::Session& session);

// --- The toolkit's input: the program's key reader and help.
void InstallInputHooks(sys::Session& session, platform::InputHooks& hooks);

// Clears the screen, shows the normal cursor and ends the program (exit code 0).
[[noreturn]] void EndProgramClearingScreen(sys::Session& session);

}  // namespace course
