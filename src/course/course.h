// The loaded course in the session: opening and analysing the course text,
// the current line's values, the navigation commands and their dialogs, and
// the instructions window. The command loop calls these for the commands
// "Prior (F3)" to "Lesson Index (F2)" (21-26) and the instruction paging keys
// (61-64); it discards the stored error classification and refreshes the
// screen itself afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "course/analysis.h"
#include "course/instruction_pages.h"
#include "course/navigation.h"
#include "terminal/keys.h"

namespace platform {
class Window;
}
namespace sys {
class Session;
}

namespace course {

// --- The course text and its analysis.

// Loads CourseDirectory + name + ".CRS" (found without regard to case) into
// the course slot of the text store and sets the course name. The store shows
// its own failures. A name that is not a plain file name (empty, or holding
// "/" or a NUL) is refused with kNotACourseName and the name.
bool OpenCourseText(sys::Session& session, const std::string& name);

// True when name + ".CRS" can only name a file inside the course folder.
bool IsPlainCourseName(std::string_view name);
inline constexpr std::string_view kNotACourseName = "Course name is not a file name";
void ReleaseCourseText(sys::Session& session);
// Analyses the open course text; every failure is shown in the message window
// and gives false. storedLineCount: the student's line count for the course,
// 0 when it is new to the student.
bool AnalyseCourse(sys::Session& session, int storedLineCount);
// The text of course-file line n ("" when absent).
std::string CourseLineText(const sys::Session& session, int n);

// --- The current line.

// Refreshes the CurrentView of the current line. Call after every change of
// CurrentLine.
void SelectCurrentLine(sys::Session& session);

// Makes `line` the current line (kept within the course's lines) and
// refreshes its view: how the other rooms move the student, after a run or
// when a course resumes at its saved line.
void GoToLine(sys::Session& session, int line);

// The student's progress as navigation and the current view need it. While no
// student course is open these come from the ExerciseLine table.
std::vector<LinePosition> SearchPositions(const sys::Session& session);

// Commands 21-24.
void PriorLine(sys::Session& session);
void NextLine(sys::Session& session);
void FirstLine(sys::Session& session);
void LastLine(sys::Session& session);
// Command 25, "Go to (Alt-F2)".
void ChangeExercise(sys::Session& session);
// Command 26, "Lesson Index (F2)".
void ChooseFromLessonIndex(sys::Session& session);
// Rebuilds the lesson index from the open course text.
void BuildLessonIndex(sys::Session& session);

// --- The instructions window. `target` is a framed window on the screen:
// the instructions window, or the exercise window when they are shown first.

void DrawInstructions(sys::Session& session, platform::Window& target);
void InstructionsTitle(sys::Session& session, platform::Window& target);
// Commands 63, 64, 61 and 62 (Up, PgUp, Down, PgDn).
void InstructionsLineUp(sys::Session& session, platform::Window& target);
void InstructionsPageUp(sys::Session& session, platform::Window& target);
void InstructionsLineDown(sys::Session& session, platform::Window& target);
void InstructionsPageDown(sys::Session& session, platform::Window& target);
// Whether the last instruction line is visible (the loop flag).
bool InstructionsAtEnd(const sys::Session& session);

// --- For the command loop.

// Runs the course's part of command `id`: 21-26 move the current line (and
// end with SelectCurrentLine), 61-64 page the instructions window. Returns
// false for any other id.
bool RunCourseCommand(sys::Session& session, int id);

// The name (without its folder) of a file chosen from the directory pick list
// of folder + mask, in the "Directory Pick List" colours; nothing on ESC (or
// one of exitKeys) or when the list cannot be shown (which is reported).
std::optional<std::string> PickFileName(sys::Session& session, const std::string& folder,
                                        const std::string& mask,
                                        std::vector<platform::KeyWord> exitKeys = {});

// Clears the screen, shows the normal cursor and ends the program (exit code 0).
[[noreturn]] void EndProgramClearingScreen(sys::Session& session);

}  // namespace course
