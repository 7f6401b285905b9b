#include "course/student_file.h"

#include <algorithm>
#include <vector>

#include "course/course.h"
#include "course/course_change.h"
#include "course/student_codec.h"
#include "course/student_names.h"
#include "platform/dos.h"

namespace course {
namespace {

namespace dos = platform::dos;

std::string PathOf(const sys::Session& session, const std::string& fileName) {
  return session.dirs.student + fileName;
}

// Shows what the last file operation left pending, naming the file.
bool ReportFileResult(sys::Session& session) {
  session.messages.fileName = session.student.fileName;
  session.messages.show();
  return session.messages.allClear;
}

void ShowText(sys::Session& session, const std::string& text, int code = 0) {
  session.messages.text = text;
  session.messages.fileName = session.student.fileName;
  session.messages.code = std::int16_t(code);
  session.messages.show();
}

bool WriteAt(sys::Session& session, std::int64_t offset, std::span<const std::uint8_t> bytes) {
  auto& file = session.student.file;
  return file.seek(offset) && file.write(bytes.data(), bytes.size()) && file.commit();
}

// The whole file, or as much of it as a well-formed file can hold.
std::vector<std::uint8_t> ReadImage(dos::File& file) {
  std::int64_t size = file.size();
  if (size < 0) return {};
  std::vector<std::uint8_t> image(std::size_t(std::min(size, kMaxStudentFileSize)));
  if (!file.seek(0)) return {};
  image.resize(file.read(image.data(), image.size()));
  return image;
}

void EndProgramRemovingNewFile(sys::Session& session) {
  auto& student = session.student;
  student.file.close();
  dos::deleteFile(PathOf(session, student.fileName));
  EndProgramClearingScreen(session);
}

// Registering needs a folder that can be written; the user chooses again.
void ShowFolderReadOnly(sys::Session& session) {
  const std::string& folder = session.dirs.student;
  session.messages.text = "The student folder " + (folder.empty() ? std::string("./") : folder) +
                          "\ncannot be written: no new student can be registered";
  session.messages.code = dos::code::AccessDenied;
  session.messages.show();
}

OpenOutcome CreateNewStudent(sys::Session& session, const std::string& fileName) {
  auto& student = session.student;
  student.courses.clear();
  student.currentSlot = 0;
  student.fileName = fileName;
  student.readOnly = false;
  if (!student.file.createExclusive(PathOf(session, fileName))) {
    session.messages.fileName = fileName;
    const int met = session.messages.report({dos::code::FileExists, dos::code::AccessDenied});
    if (met == dos::code::FileExists) return OpenOutcome::NameTaken;
    if (met == dos::code::AccessDenied) {
      ShowFolderReadOnly(session);
      return OpenOutcome::FolderReadOnly;
    }
    EndProgramClearingScreen(session);
  }
  // A file just made is ours; nobody else can hold it yet, so a refused lock
  // (a file system without locks) changes nothing.
  if (!student.file.tryLock()) session.messages.report({dos::code::AccessDenied});
  student.header.settings = CurrentSettingsImage(session);
  auto header = EncodeStudentHeader(student.header);
  if (!WriteAt(session, 0, header)) {
    ReportFileResult(session);
    EndProgramRemovingNewFile(session);
  }

  std::string course = CourseNameOf(session.config.settings().defaultCourseFile);
  if (!OpenCourseText(session, course)) {
    auto chosen = PickCourseName(session);
    if (!chosen || !OpenCourseText(session, *chosen)) EndProgramRemovingNewFile(session);
    course = *chosen;
  }
  if (!AnalyseCourse(session, 0)) EndProgramRemovingNewFile(session);

  student.courses.push_back(NewCourseEntry(session, course, sys::kFirstEntryOffset));
  student.currentSlot = 1;
  student.header.currentCourse = student.current().name;
  student.header.courseCount = 1;
  auto block = EncodeCourseBlock(student.current());
  if (!WriteAt(session, 0, EncodeStudentHeader(student.header)) ||
      !WriteAt(session, sys::kFirstEntryOffset, block)) {
    ReportFileResult(session);
    EndProgramRemovingNewFile(session);
  }
  // A course taken later in this run goes after this one, never over it.
  student.appendAt = sys::kFirstEntryOffset + std::int64_t(block.size());
  BuildLessonIndex(session);
  return OpenOutcome::Opened;
}

// Loads the course the header names; when it cannot be loaded the student
// chooses another from the course list (leaving it ends the program).
void LoadCurrentCourse(sys::Session& session) {
  auto& student = session.student;
  if (student.hasCourse() && OpenCourseText(session, student.current().name) &&
      AnalyseCourse(session, student.current().lineCount)) {
    BuildLessonIndex(session);
    return;
  }
  ChooseCourseAtLogOn(session);
}

OpenOutcome OpenExistingStudent(sys::Session& session, const std::string& fileName) {
  auto& student = session.student;
  student.courses.clear();
  student.currentSlot = 0;
  student.fileName = fileName;
  student.readOnly = false;
  std::string path = dos::resolveNoCase(session.dirs.student, fileName);
  if (!student.file.open(path, dos::Access::ReadWrite)) {
    // A file that may only be read still lets the student practise.
    session.messages.fileName = fileName;
    if (session.messages.report({dos::code::AccessDenied}) == 0) EndProgramClearingScreen(session);
    if (!student.file.open(path, dos::Access::Read)) {
      ReportFileResult(session);
      EndProgramClearingScreen(session);
    }
    student.readOnly = true;
  }
  if (!student.file.tryLock()) {
    session.messages.report({dos::code::AccessDenied});  // another run holds it
    student.file.close();
    return OpenOutcome::Locked;
  }
  auto contents = ParseStudentFile(ReadImage(student.file));
  if (contents.damage == StudentFileDamage::ShortHeader) {
    ShowText(session, DamageText(contents.damage), dos::code::DiskReadError);
    EndProgramClearingScreen(session);
  }
  student.header = contents.header;
  student.courses = std::move(contents.courses);
  student.currentSlot = contents.currentSlot;
  student.appendAt = contents.goodEnd;
  ApplyStudentSettings(session);
  // The damage text says what a failed read would; anything else pending is
  // shown with it, once.
  if (contents.damage != StudentFileDamage::None) {
    bool cutShort = contents.damage == StudentFileDamage::ShortEntry;
    ShowText(session, DamageText(contents.damage), cutShort ? dos::code::DiskReadError : 0);
  } else {
    ReportFileResult(session);
  }
  if (student.readOnly)
    ShowText(session, "Your progress cannot be saved in this run: the file cannot be written",
             dos::code::AccessDenied);
  LoadCurrentCourse(session);
  return OpenOutcome::Opened;
}

}  // namespace

OpenOutcome OpenStudentFile(sys::Session& session, const std::string& fileName, bool isNew) {
  // Closing a file that is not open would leave "File not open" pending.
  if (session.student.file.isOpen()) session.student.file.close();
  return isNew ? CreateNewStudent(session, fileName) : OpenExistingStudent(session, fileName);
}

int FirstUncompletedLine(const sys::StudentState& student) {
  if (!student.hasCourse()) return 1;
  const auto& records = student.current().records;
  int line = 1;
  while (line < int(records.size()) && records[std::size_t(line - 1)].completed) ++line;
  return line;
}

void WriteCourseProgress(sys::Session& session) {
  auto& student = session.student;
  if (!student.hasCourse() || !student.file.isOpen() || student.readOnly) return;
  auto& entry = student.current();
  if (session.course.currentLine >= 1 && session.course.currentLine <= entry.lineCount)
    entry.savedLine = std::int16_t(session.course.currentLine);
  WriteAt(session, entry.filePosition, EncodeCourseBlock(entry));
  ReportFileResult(session);
}

void WriteStudentHeader(sys::Session& session) {
  auto& student = session.student;
  if (!student.file.isOpen() || student.readOnly) return;
  WriteAt(session, 0, EncodeStudentHeader(student.header));
  ReportFileResult(session);
}

void SaveStudentFile(sys::Session& session) {
  auto& student = session.student;
  if (!student.file.isOpen()) return;
  WriteStudentHeader(session);
  WriteCourseProgress(session);
  student.file.close();
  ReportFileResult(session);
}

void StoreStudentSettings(sys::Session& session) {
  CopySettingsIntoHeader(session);
  WriteStudentHeader(session);
}

void ApplyStudentSettings(sys::Session& session) {
  std::span<const std::uint8_t, sys::kSettingsImageSize> image(session.student.header.settings);
  if (session.config.colourScreen())
    session.config.setSettingsImage(image);
  else
    session.config.setSettingsGroup(image.last<sys::kSettingsGroupSize>());
}

void DeleteSupervisorFiles(sys::Session& session) {
  auto found = dos::findFiles(session.dirs.student + std::string(kSupervisorFileMask));
  session.messages.report({dos::code::NoMoreFiles});  // finding none is the usual case
  // Each file is met once: a file that cannot be removed is reported and passed over.
  for (const auto& entry : found) {
    if (entry.isDirectory) continue;
    if (!dos::deleteFile(session.dirs.student + entry.name)) {
      session.messages.fileName = entry.name;
      session.messages.show();
    }
  }
}

std::array<std::uint8_t, sys::kSettingsImageSize> CurrentSettingsImage(const sys::Session& session) {
  std::array<std::uint8_t, sys::kSettingsImageSize> image{};
  auto current = session.config.settingsImage();
  std::copy(current.begin(), current.end(), image.begin());
  return image;
}

void CopySettingsIntoHeader(sys::Session& session) {
  auto& settings = session.student.header.settings;
  if (session.config.colourScreen()) session.config.storeWorkingColours();
  auto current = session.config.settingsImage();
  auto from = session.config.colourScreen() ? 0 : sys::kColourTableSize;
  std::copy(current.begin() + std::ptrdiff_t(from), current.end(),
            settings.begin() + std::ptrdiff_t(from));
}

}  // namespace course
