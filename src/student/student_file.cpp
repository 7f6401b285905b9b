#include "student/student_file.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "course/course.h"
#include "dos/dos.h"
#include "dos/whole_file.h"
#include "student/course_change.h"
#include "student/student_codec.h"
#include "student/student_names.h"
#include "system/message_window.h"
#include "system/session.h"
#include "widgets/shortened_path.h"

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

// The most of a student file that is read into memory (a well-formed file
// holds at most kMaxStudentFileSize bytes; a longer one is damaged but is
// still copied whole up to this size before anything in it changes).
constexpr std::int64_t kMaxReadFileSize = std::int64_t(16) << 20;

// The whole file, up to kMaxReadFileSize bytes.
std::vector<std::uint8_t> ReadImage(dos::File& file) {
  std::int64_t size = file.size();
  if (size < 0) return {};
  std::vector<std::uint8_t> image(std::size_t(std::min(size, kMaxReadFileSize)));
  if (!file.seek(0)) return {};
  image.resize(file.read(image.data(), image.size()));
  return image;
}

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A damaged file is copied whole beside itself, once, before anything in it
// changes: NAME.FG~. An existing copy is never replaced: it is the file as it
// was when found damaged before, and nothing that could not be read has been
// written over since. The copy's name and whether it was made now; nothing
// when no copy could be made (the cause is pending).
struct Copy {
  std::string name;
  bool madeNow = false;
};
std::optional<Copy> CopyBeside(const sys::Session& session,
                               const std::vector<std::uint8_t>& image) {
  const std::string& name = session.student.fileName;
  const std::string copy = name.substr(0, name.rfind('.')) + ".FG~";
  dos::File file;
  if (file.createWhole(PathOf(session, copy), AsText(image))) return Copy{copy, true};
  if (dos::pending().ioResult != dos::code::FileExists) return std::nullopt;
  dos::takeIoResult();
  return Copy{copy, false};
}

// What is said about a damaged file, and what is done: nothing in it is
// changed until it has been copied; without a copy nothing is written.
void TakeCareOfDamage(sys::Session& session, const StudentFileContents& contents,
                      const std::vector<std::uint8_t>& image, std::int64_t fileSize) {
  auto& student = session.student;
  const bool cutShort = contents.damage == StudentFileDamage::ShortEntry;
  std::string text = DamageText(contents.damage);
  std::optional<Copy> copy;
  if (!student.readOnly && std::int64_t(image.size()) == fileSize)
    copy = CopyBeside(session, image);
  if (copy) {
    text += (copy->madeNow ? "\nA copy of the file as it was is kept as "
                           : "\nA copy of the file as it was found damaged before is kept as ") +
            copy->name;
  } else if (!student.readOnly) {
    // The copy's failure (pending) is shown with the text.
    student.readOnly = true;
    text += "\nNo copy of it could be made: your progress cannot be saved in this run";
  }
  ShowText(session, text, cutShort ? dos::code::DiskReadError : 0);
}

// True when the file's header names the supervisor. Nothing is left pending.
bool IsSupervisorFile(const std::string& path) {
  int before = dos::pending().ioResult;
  dos::File file;
  HeaderBytes bytes{};
  bool supervisor = file.open(path, dos::Access::Read) &&
                    file.readExact(bytes.data(), bytes.size()) &&
                    IsSupervisorName(DecodeStudentHeader(bytes).givenName);
  dos::pending().ioResult = before;
  return supervisor;
}

// "The student folder FOLDER" and the rest of the line, the folder shortened
// at its start when the line would not fit in the message window.
std::string FolderLine(const std::string& folder, std::string_view rest) {
  constexpr std::string_view kStart = "The student folder ";
  const std::size_t room = sys::MessageWindow::kLineWidth - kStart.size() - rest.size();
  return std::string(kStart) + platform::shortenedPath(folder.empty() ? "./" : folder, room) +
         std::string(rest);
}

// Registering needs a folder that can be written; the user chooses again.
void ShowFolderReadOnly(sys::Session& session) {
  const std::string& folder = session.dirs.student;
  session.messages.text =
      FolderLine(folder, "") + "\ncannot be written: no new student can be registered";
  session.messages.code = dos::code::AccessDenied;
  session.messages.show();
}

OpenOutcome CreateNewStudent(sys::Session& session, const std::string& fileName) {
  PrepareNewStudent(session);
  return CreateStudentFile(session, fileName);
}

// Loads the course the header names; when it cannot be loaded the student
// chooses another from the course list (leaving it ends the program).
void LoadCurrentCourse(sys::Session& session) {
  auto& student = session.student;
  if (student.hasCourse() && OpenCourseText(session, student.current().name) &&
      AnalyseEntryCourse(session, student.current().lineCount)) {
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
    if (dos::pending().ioResult == dos::code::NotRegularFile) {
      ReportFileResult(session);  // says so with the name; the student chooses again
      return OpenOutcome::Refused;
    }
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
  const std::int64_t fileSize = student.file.size();
  const auto image = ReadImage(student.file);
  auto contents = ParseStudentFile(image);
  if (contents.damage == StudentFileDamage::ShortHeader) {
    ShowText(session, DamageText(contents.damage), dos::code::DiskReadError);
    EndProgramClearingScreen(session);
  }
  student.header = contents.header;
  student.courses = std::move(contents.courses);
  student.currentSlot = contents.currentSlot;
  // A new course goes after the file's last byte, never over bytes that could
  // not be read.
  student.appendAt = std::max(fileSize, contents.appendAt);
  ApplyStudentSettings(session);
  // The damage text says what a failed read would; anything else pending is
  // shown with it, once.
  if (contents.damage != StudentFileDamage::None) {
    TakeCareOfDamage(session, contents, image, fileSize);
  } else {
    ReportFileResult(session);
  }
  if (student.readOnly)
    ShowText(session, "Your progress cannot be saved in this run: the file cannot be written",
             dos::code::AccessDenied);
  LoadCurrentCourse(session);
  return OpenOutcome::Opened;
}

// Before every write: when the file's name no longer leads to the open file
// (it was deleted, or another file was put in its place, while the run had it
// open), the open file's whole contents are written again at its name, or,
// when another file holds the name now (it is never overwritten), under the
// next free name. The student is told; the run then goes on in the new file.
void KeepFileAtItsName(sys::Session& session) {
  auto& student = session.student;
  if (student.file.stillAtItsName()) return;
  const std::string& folder = session.dirs.student;
  if (!dos::isDirectory(folder.empty() ? "./" : folder)) {
    dos::takeIoResult();  // the folder's absence says it all
    session.messages.text =
        FolderLine(folder, " is gone:") + "\nyour progress cannot be saved until it is back";
    session.messages.show();
    return;
  }
  const auto image = ReadImage(student.file);
  std::string path = student.file.path();
  dos::File again;
  bool made = again.createWhole(path, AsText(image));
  if (!made && dos::pending().ioResult == dos::code::FileExists) {
    dos::takeIoResult();
    const auto owner =
        IsSupervisorName(student.header.givenName) ? FileOwner::Supervisor : FileOwner::Student;
    auto free = MakeStudentFileName(
        student.header.familyName,
        [&](const std::string& name) { return dos::findNoCase(folder, name).has_value(); }, owner);
    if (free) {
      path = PathOf(session, *free);
      made = again.createWhole(path, AsText(image));
    }
  }
  if (!made) {
    ReportFileResult(session);  // the writes still reach the open file
    return;
  }
  const bool sameName = dos::nameOf(path) == dos::nameOf(student.file.path());
  student.file = std::move(again);
  student.fileName = dos::nameOf(path);
  ShowText(session, sameName ? "The student file was gone and has been written again"
                             : "The student file was replaced by another: yours is now this one");
}

}  // namespace

void PrepareNewStudent(sys::Session& session) {
  auto& student = session.student;
  student.courses.clear();
  student.currentSlot = 0;
  student.readOnly = false;
  std::string course = CourseNameOf(session.config.settings().defaultCourseFile);
  if (!OpenCourseText(session, course)) {
    auto chosen = PickCourseNameAtLogOn(session);
    if (!chosen || !OpenCourseText(session, *chosen)) EndProgramClearingScreen(session);
    course = *chosen;
  }
  if (!AnalyseCourse(session, 0)) EndProgramClearingScreen(session);
  student.courses.push_back(NewCourseEntry(session, course, sys::kFirstEntryOffset));
  student.currentSlot = 1;
  student.header.currentCourse = student.current().name;
  student.header.courseCount = 1;
}

OpenOutcome CreateStudentFile(sys::Session& session, const std::string& fileName) {
  auto& student = session.student;
  if (student.file.isOpen()) student.file.close();
  student.fileName = fileName;
  student.readOnly = false;
  student.header.settings = CurrentSettingsImage(session);
  const auto header = EncodeStudentHeader(student.header);
  const auto block = EncodeCourseBlock(student.current());
  std::string image(header.begin(), header.end());
  image.append(block.begin(), block.end());
  // Written whole under no name, then given its name: a run ended at any
  // moment leaves the whole file or none.
  if (!student.file.createWhole(PathOf(session, fileName), image)) {
    session.messages.fileName = fileName;
    const int met = session.messages.report({dos::code::FileExists, dos::code::AccessDenied});
    if (met == dos::code::FileExists) return OpenOutcome::NameTaken;
    if (met == dos::code::AccessDenied) {
      ShowFolderReadOnly(session);
      return OpenOutcome::FolderReadOnly;
    }
    EndProgramClearingScreen(session);
  }
  // A course taken later in this run goes after this one, never over it.
  student.appendAt = std::int64_t(image.size());
  BuildLessonIndex(session);
  return OpenOutcome::Opened;
}

bool AnalyseEntryCourse(sys::Session& session, int lineCount) {
  if (!AnalyseCourse(session, lineCount)) return false;
  // The analysis takes a stored count of 0 for a course new to the student.
  if (session.course.lineCount == lineCount) return true;
  session.messages.text = session.config.prompt(sys::Prompt::CourseIncompatiblyModified);
  session.messages.offersExit = false;
  session.messages.show();
  return false;
}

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

const sys::StudentRecord* LineRecord(const sys::StudentState& student, int line) {
  if (!student.hasCourse() || line < 1 || line > int(student.current().records.size()))
    return nullptr;
  return &student.record(line);
}

void StoreLineRecord(sys::Session& session, int line, const sys::StudentRecord& record) {
  if (LineRecord(session.student, line)) session.student.record(line) = record;
}

void MarkInstructionsSeen(sys::Session& session) {
  const int line = session.course.currentLine;
  if (LineRecord(session.student, line)) session.student.record(line).instructionsSeen = true;
}

bool WriteCourseProgress(sys::Session& session) {
  return WriteCourseProgress(session, session.course.currentLine);
}

bool WriteCourseProgress(sys::Session& session, int resumeLine) {
  auto& student = session.student;
  if (!student.hasCourse()) return true;
  auto& entry = student.current();
  if (resumeLine >= 1 && resumeLine <= entry.lineCount) entry.savedLine = std::int16_t(resumeLine);
  if (!student.file.isOpen() || student.readOnly) return true;
  KeepFileAtItsName(session);
  const bool written = WriteAt(session, entry.filePosition, EncodeCourseBlock(entry));
  ReportFileResult(session);
  return written;
}

void WriteStudentHeader(sys::Session& session) {
  auto& student = session.student;
  if (!student.file.isOpen() || student.readOnly) return;
  KeepFileAtItsName(session);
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

void CommitStudentFile(sys::Session& session) {
  if (session.student.file.isOpen()) session.student.file.commit();
}

void StoreStudentSettings(sys::Session& session) {
  CopySettingsIntoHeader(session);
  WriteStudentHeader(session);
}

void ApplyStudentSettings(sys::Session& session) {
  std::span<const std::uint8_t, sys::kSettingsImageSize> image(session.student.header.settings);
  if (session.config.colourScreen()) session.config.setSettingsImage(image);
  else session.config.setSettingsGroup(image.last<sys::kSettingsGroupSize>());
}

void DeleteSupervisorFiles(sys::Session& session) {
  auto found = dos::findFiles(session.dirs.student + std::string(kSupervisorFileMask));
  session.messages.report({dos::code::NoMoreFiles});  // finding none is the usual case
  // Each file is met once: a file that cannot be removed is reported and passed over.
  for (const auto& entry : found) {
    if (entry.isDirectory) continue;
    // Only the supervisor's own work files go: a student's file of a like name,
    // or a file whose header cannot be read, is never the clean-up's to remove.
    if (!IsSupervisorFile(session.dirs.student + entry.name)) continue;
    if (!dos::deleteFile(session.dirs.student + entry.name)) {
      session.messages.fileName = entry.name;
      session.messages.show();
    }
  }
}

std::array<std::uint8_t, sys::kSettingsImageSize> CurrentSettingsImage(
    const sys::Session& session) {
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
