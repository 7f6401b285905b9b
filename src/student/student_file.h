// The open student file: opening or creating it at log-on, the records of the
// current course as runs change them, writing its progress after every run, the header after
// settings and course changes, and saving it at the end of the run.
//
// Every write is committed (fsync) before the program goes on. An open file is
// held under an advisory lock so that two runs never write the same student.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "system/student_model.h"

namespace sys {
class Session;
}

namespace course {

enum class OpenOutcome {
  Opened,  // the file is open and locked, its current course loaded
  Locked,  // another run has the student's file open; nothing changed
  NameTaken,  // a new student's name exists already (another run made it)
  FolderReadOnly,  // a new student's file cannot be made there; the user was told
  Refused,  // the name is a link, a FIFO or a device, never opened; the user was told
};

// Opens the student's file in the student folder and loads the current course.
// For a new student (isNew) the header in session.student is the one the name
// dialog filled; the file is created only when no file of that name exists.
// A file that can only be read is opened so: the student is told once that
// the progress cannot be saved. Fatal failures (header unreadable, a new file
// that cannot be written, a first course that fails its analysis) end the
// program.
OpenOutcome OpenStudentFile(sys::Session& session, const std::string& fileName, bool isNew);

// Analyses the loaded course for a course the student has taken, whose entry
// holds lineCount records: a course whose line count differs (0 included)
// says "Course file has been incompatibly modified" and gives false.
bool AnalyseEntryCourse(sys::Session& session, int lineCount);

// A new student's registration in two steps, so that nothing waits for the
// user between the check of the name and the making of the file:
// the first course (the default course, or one chosen from the course list
// when it cannot be loaded), analysed and its entry made, nothing written; the
// program ends when no course can be had.
void PrepareNewStudent(sys::Session& session);
// Then the file, made whole under fileName as createWhole makes it: Opened,
// NameTaken when the name exists, FolderReadOnly (said) when the folder
// cannot be written; other failures end the program.
OpenOutcome CreateStudentFile(sys::Session& session, const std::string& fileName);

// The start of a run: the first line not yet completed, or the last line.
int FirstUncompletedLine(const sys::StudentState& student);

// --- The current course's records, as the exercise engine and the shell
// change them.

// The current course's record of line `line` (1-based); null when no course
// is current or the course has no such line.
const sys::StudentRecord* LineRecord(const sys::StudentState& student, int line);

// A run's outcome becomes the record of line `line` of the current course
// (nothing when LineRecord has none). It is written with the course's progress
// (WriteCourseProgress).
void StoreLineRecord(sys::Session& session, int line, const sys::StudentRecord& record);

// The current line's instructions count as read (a run after them ended normally).
void MarkInstructionsSeen(sys::Session& session);

// Writes the current entry and its records at the entry's place; committed.
// The entry's saved line (where the course resumes) becomes resumeLine, the
// current line unless a run has just moved the student on; it is kept even
// when the file cannot be written, for a change of course in this run.
// False when the write failed (and was reported); a file that is not open,
// or opened for reading only, is no failure.
bool WriteCourseProgress(sys::Session& session);
bool WriteCourseProgress(sys::Session& session, int resumeLine);
// Writes the header at offset 0; committed. The message window reports errors.
void WriteStudentHeader(sys::Session& session);
// The end of the run: header, progress, then the file is closed (and unlocked).
void SaveStudentFile(sys::Session& session);
// Everything written to the open file is on disk (before the terminal is lent
// to another program).
void CommitStudentFile(sys::Session& session);

// The student's settings into the header and the file: the working colour
// table (colour screens only) and the per-student group of the settings.
void StoreStudentSettings(sys::Session& session);

// The student's SettingsImage made the current one: all of it on a colour
// screen (the working colour table follows), the 19-byte group on monochrome.
void ApplyStudentSettings(sys::Session& session);

// Removes the supervisor's work files: each SUPERV*.FGR of the student folder
// whose header names the supervisor. A file that cannot be removed is reported
// once and passed over.
void DeleteSupervisorFiles(sys::Session& session);

// The configuration's current settings image, as a new student's header
// starts with it.
std::array<std::uint8_t, sys::kSettingsImageSize> CurrentSettingsImage(const sys::Session& session);
// The working colour table (colour screens) and the settings group into the header.
void CopySettingsIntoHeader(sys::Session& session);

}  // namespace course
