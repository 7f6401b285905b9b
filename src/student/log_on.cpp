#include "student/log_on.h"

#include <algorithm>
#include <set>

#include "course/course.h"
#include "dos/dos.h"
#include "student/course_change.h"
#include "student/student_codec.h"
#include "student/student_file.h"
#include "student/student_names.h"
#include "system/session.h"
#include "widgets/line_editor.h"
#include "widgets/pick_list.h"

namespace course {
namespace {

namespace dos = platform::dos;
using platform::KeyWord;
namespace key = platform::key;

platform::Attr LogOnColour(const sys::Session& session, int slot) {
  return session.config.colour(sys::colour::LogOn, slot);
}
constexpr int kHilite = sys::colour::log_on_slot::Hilite;

// How long a registration waits for another run's registration to finish.
constexpr int kRegistrationWaitMs = 5000;

std::string FullName(const std::string& given, const std::string& family) {
  return ShownGivenName(given) + " " + std::string(sys::TrimControls(family));
}

// The header of one student file, or nothing when it cannot be read.
std::optional<sys::StudentHeader> ReadHeader(const std::string& path) {
  dos::File file;
  HeaderBytes bytes{};
  if (!file.open(path, dos::Access::Read) || !file.readExact(bytes.data(), bytes.size()))
    return std::nullopt;
  return DecodeStudentHeader(bytes);
}

void EndOnAltE(sys::Session& session) { EndProgramClearingScreen(session); }

constexpr const char* kInvalidFileName = "Invalid File Name";  // not a prompt of the shipped table

// --- The list.

int ChooseFromList(sys::Session& session, const StudentList& list) {
  const int count = int(list.names.size());
  int width = std::clamp(int(list.longest), 30, platform::kScreenCols - 5);
  platform::Rect rect{4, 3, 4 + width + 1, 24};
  if (count < 20) {
    rect.y1 = (platform::kScreenRows - count) / 2;
    rect.y2 = rect.y1 + count + 1;
  }
  platform::PickList pick(session.screen, session.windows, count,
                          [&](int i) { return list.names[std::size_t(i - 1)]; });
  sys::InstallInputHooks(session, pick.input);
  pick.setExitKeys({key::AltE});
  platform::PickWindowSpec spec;
  spec.rect = rect;
  spec.header = session.config.prompt(sys::Prompt::ExistingStudents);
  spec.colours.normal = LogOnColour(session, sys::colour::Window);
  spec.colours.frame = LogOnColour(session, sys::colour::Border);
  spec.colours.header = LogOnColour(session, sys::colour::Title);
  spec.colours.selected = LogOnColour(session, sys::colour::Select);
  spec.colours.altNormal = LogOnColour(session, kHilite);
  spec.colours.altSelected = LogOnColour(session, sys::colour::Select);
  auto result = pick.runInWindow(spec, 1);
  if (result.key == key::AltE) EndOnAltE(session);
  return std::max(result.current, 1);  // RETURN and ESC both take the highlighted entry
}

// --- The name dialog.

class NameDialog {
 public:
  NameDialog(sys::Session& session, const StudentList& list)
      : session_(session), list_(list), editor_(session.screen) {
    sys::InstallInputHooks(session, editor_.input);
  }

  // Fills the header with the accepted names.
  void run(sys::StudentHeader& header) {
    header = sys::StudentHeader{};
    header.startDate = session_.calendar.shortDate;
    drawFrame(header.startDate);
    drawFields();
    for (;;) {
      if (!readGiven()) continue;
      if (!readFamily()) continue;
      if (CheckNewName(list_, given_, family_) == NameCheck::Duplicate) {
        drawFrame(header.startDate);
        session_.screen.writeString(17, 6, prompt(sys::Prompt::DuplicateNames),
                                    colour(sys::colour::Select));
        continue;
      }
      if (!MakeStudentFileName(family_, [](const std::string&) { return false; })) {
        showInvalidFileName();
        continue;
      }
      break;
    }
    header.givenName = sys::TrimControls(given_).substr(0, sys::kNameCapacity);
    header.familyName = sys::TrimControls(family_).substr(0, sys::kNameCapacity);
    header.currentCourse = CourseNameOf(session_.config.settings().defaultCourseFile)
                               .substr(0, sys::kCourseNameCapacity);
    header.courseCount = 1;
  }

 private:
  platform::Attr colour(int slot) const { return LogOnColour(session_, slot); }
  std::string prompt(sys::Prompt entry) const { return session_.config.prompt(entry); }

  void drawFrame(const std::string& date) {
    auto& screen = session_.screen;
    screen.drawFrame({4, 9, 56, 17}, platform::kSingleFrame, colour(sys::colour::Border),
                     prompt(sys::Prompt::EnterYourNameDetails), colour(sys::colour::Title));
    screen.writeString(17, 8, prompt(sys::Prompt::AcceptOrCorrectEntry),
                       colour(sys::colour::Select));
    screen.writeString(11, 5, prompt(sys::Prompt::StartDate), colour(kHilite));
    screen.writeString(11, 25, date, colour(sys::colour::Select));
  }

  void drawFields() {
    auto& screen = session_.screen;
    screen.writeString(13, 5, prompt(sys::Prompt::EnterGivenNames), colour(kHilite));
    screen.writeString(13, 25, std::string(31, ' '), colour(sys::colour::Select));
    screen.writeString(15, 5, prompt(sys::Prompt::EnterFamilyName), colour(kHilite));
    screen.writeString(15, 25, std::string(31, ' '), colour(sys::colour::Select));
  }

  platform::LineEditSpec field(int row, sys::Prompt label, bool upper) const {
    platform::LineEditSpec spec;
    spec.row = row;
    spec.col = 5;
    spec.prompt = prompt(label);
    spec.width = sys::kNameCapacity;
    spec.promptAttr = colour(kHilite);
    spec.fieldAttr = colour(sys::colour::Select);
    spec.forceUpper = upper;
    spec.baseCapitals = upper;
    spec.exitKeys = {key::AltE};
    return spec;
  }

  // A family name that gives no file name: Alt-E ends the program, any other
  // key goes back to the dialog with both names as they were typed.
  void showInvalidFileName() {
    session_.messages.text = kInvalidFileName;
    if (!session_.messages.show()) EndOnAltE(session_);
  }

  // False: ask for the given name again.
  bool readGiven() {
    auto spec = field(13, sys::Prompt::EnterGivenNames, false);
    auto result = editor_.edit(spec, given_);
    if (result.key == key::AltE) EndOnAltE(session_);
    if (result.escaped()) return false;
    given_ = NormaliseGivenName(given_);
    session_.screen.writeString(13, 25, given_, colour(sys::colour::Select));
    return !sys::TrimControls(given_).empty();
  }

  bool readFamily() {
    if (IsSupervisorName(given_)) {
      family_ = std::string(kSupervisorFamilyName);
      return true;
    }
    if (CheckNewName(list_, given_, "X") == NameCheck::ListFull) {
      session_.messages.text = prompt(sys::Prompt::MaximumUsersReached);
      session_.messages.show();
      return false;
    }
    auto spec = field(15, sys::Prompt::EnterFamilyName, true);
    auto result = editor_.edit(spec, family_);
    if (result.key == key::AltE) EndOnAltE(session_);
    if (result.escaped()) return false;
    family_ = FamilyNameCapitals(family_);
    return !sys::TrimControls(family_).empty();
  }

  sys::Session& session_;
  const StudentList& list_;
  platform::LineEditor editor_;
  std::string given_, family_;
};

bool ListedFile(const StudentList& list, const std::string& name) {
  return std::any_of(list.files.begin() + 1, list.files.end(),
                     [&](const std::string& f) { return SameFileName(f, name); });
}

void ShowLocked(sys::Session& session, const std::string& fileName) {
  session.messages.text = "This student is working in another Fingerly run just now";
  session.messages.fileName = fileName;
  session.messages.isError = true;
  if (!session.messages.show()) EndProgramClearingScreen(session);
}

// The full names of the students whose files are in the student folder now,
// read without a word (the list showed what could not be read).
std::vector<std::string> NamesOnDisk(const sys::Session& session) {
  const dos::PendingCodes before = dos::pending();
  std::vector<std::string> names;
  for (const auto& entry : dos::findFiles(session.dirs.student + "*.FGR")) {
    if (entry.isDirectory) continue;
    if (auto header = ReadHeader(session.dirs.student + entry.name))
      names.push_back(FullName(header->givenName, header->familyName));
  }
  dos::pending() = before;
  return names;
}

// Registers the student the dialog named. Another run may have registered
// the same name since the list was read, or be registering it now: with the
// student folder locked, the name is checked again against the files on
// disk, and the first free file name is created exclusively (one that another
// run made meanwhile is passed over). False: back to the list (a duplicate or
// a folder that cannot be written, each said).
bool RegisterNewStudent(sys::Session& session, const StudentList& list) {
  PrepareNewStudent(session);
  const auto& header = session.student.header;
  dos::FolderLock lock;
  // A holder keeps it only to check and write one file; after the wait the
  // exclusive creation alone still keeps every file apart.
  lock.acquire(session.dirs.student, kRegistrationWaitMs);
  if (!IsSupervisorName(header.givenName)) {
    const auto names = NamesOnDisk(session);
    if (std::find(names.begin(), names.end(), FullName(header.givenName, header.familyName)) !=
        names.end()) {
      lock.release();
      session.messages.text = session.config.prompt(sys::Prompt::DuplicateNames);
      session.messages.show();
      return false;
    }
  }
  std::set<std::string> takenMeanwhile;
  auto taken = [&](const std::string& name) {
    return ListedFile(list, name) || takenMeanwhile.count(UpperCaseCp437(name)) > 0 ||
           dos::findNoCase(session.dirs.student, name).has_value();
  };
  const auto owner =
      IsSupervisorName(header.givenName) ? FileOwner::Supervisor : FileOwner::Student;
  for (;;) {
    auto name = MakeStudentFileName(header.familyName, taken, owner);
    if (!name) {
      // The dialog accepts only names that give a file name; this is the
      // last guard before a file is created.
      lock.release();
      session.messages.text = kInvalidFileName;
      session.messages.show();
      EndProgramClearingScreen(session);
    }
    const OpenOutcome outcome = CreateStudentFile(session, *name);
    if (outcome == OpenOutcome::FolderReadOnly) return false;
    if (outcome != OpenOutcome::NameTaken) return true;
    takenMeanwhile.insert(UpperCaseCp437(*name));
  }
}

}  // namespace

StudentList BuildStudentList(sys::Session& session) {
  StudentList list;
  list.names.push_back(session.config.prompt(sys::Prompt::NewPerson));
  list.files.emplace_back();
  list.longest = list.names.front().size();
  auto found = dos::findFiles(session.dirs.student + "*.FGR");
  session.messages.report({dos::code::NoMoreFiles});  // the end of the search is no error
  for (const auto& entry : found) {
    if (int(list.names.size()) >= kMaxStudents) break;
    if (entry.isDirectory) continue;
    auto header = ReadHeader(session.dirs.student + entry.name);
    if (!header) {
      // A file that went between the search and the read is no longer listed.
      session.messages.fileName = entry.name;
      session.messages.report({dos::code::FileNotFound, dos::code::FileNotOpen});
      continue;
    }
    list.names.push_back(FullName(header->givenName, header->familyName));
    list.files.push_back(entry.name);
    list.longest = std::max(list.longest, list.names.back().size());
  }
  return list;
}

NameCheck CheckNewName(const StudentList& list, const std::string& given,
                       const std::string& family) {
  if (sys::TrimControls(given).empty() || sys::TrimControls(family).empty())
    return NameCheck::Empty;
  if (IsSupervisorName(given)) return NameCheck::Accepted;
  if (int(list.names.size()) >= kMaxStudents) return NameCheck::ListFull;
  std::string full = FullName(given, family);
  if (std::find(list.names.begin() + 1, list.names.end(), full) != list.names.end())
    return NameCheck::Duplicate;
  return NameCheck::Accepted;
}

void LogOn(sys::Session& session) {
  for (;;) {
    StudentList list = BuildStudentList(session);
    int chosen = ChooseFromList(session, list);
    if (chosen > 1) {
      const std::string& file = list.files[std::size_t(chosen - 1)];
      const OpenOutcome outcome = OpenStudentFile(session, file, false);
      if (outcome == OpenOutcome::Opened) break;
      if (outcome == OpenOutcome::Locked) ShowLocked(session, file);
      continue;
    }
    NameDialog(session, list).run(session.student.header);
    if (RegisterNewStudent(session, list)) break;
  }
  session.supervisorMode = SupervisorMode(session);
}

bool SupervisorMode(const sys::Session& session) {
  return IsSupervisorName(session.student.header.givenName);
}

}  // namespace course
