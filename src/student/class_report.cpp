/*
 * Turns a folder of student files into one table, as text or CSV. RunClassReport drives it:
 * ListReportFolder finds the files, ReadStudentFileForReport reads and parses one at a time,
 * ClassReportRows condenses its courses into rows, and one of the two formatters makes a single
 * string of the collected rows. Names stay in code page 437 inside the rows and go through
 * ReportText only when written, so column widths can be counted in bytes. Dates are compared as
 * yyyymmdd numbers made by DateKey. A file that fails comes back as an empty optional with its
 * reason in `why`, which costs only that file's rows.
 */
#include "student/class_report.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "dos/cp437.h"
#include "dos/dos.h"
#include "dos/letter_case.h"
#include "dos/run_time_fault.h"
#include "student/statistics.h"
#include "system/calendar.h"
#include "system/configuration.h"
#include "system/exit_status.h"
#include "system/message_window.h"
#include "system/trim.h"

namespace course {
namespace {

namespace dos = platform::dos;

std::string Trimmed(std::string_view text) { return std::string(sys::TrimControls(text)); }

// Accepts digits only, with no sign or blank. The limit of four digits keeps the value at 9999 or
// less, so neither this int nor the date key built from it can overflow.
std::optional<int> SmallNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// " 3-Apr-92" as yyyymmdd; nothing when it does not read as a date.
std::optional<long> DateKey(std::string_view date, const MonthNames& months) {
  std::string text = Trimmed(date);
  const std::size_t dash1 = text.find('-');
  // For "3-Apr-92" the dashes are at 1 and 5. Without a first dash the second search is skipped,
  // because npos + 1 would wrap to 0 and search from the start.
  const std::size_t dash2 = dash1 == std::string::npos ? dash1 : text.find('-', dash1 + 1);
  if (dash2 == std::string::npos) return std::nullopt;
  std::optional<int> day = SmallNumber(std::string_view(text).substr(0, dash1));
  std::optional<int> year = SmallNumber(std::string_view(text).substr(dash2 + 1));
  const std::string month = platform::upperCase(text.substr(dash1 + 1, dash2 - dash1 - 1));
  int monthNumber = 0;
  // The whole trimmed name must match, ignoring case; the first match ends the loop, and 0 remains
  // for an unknown month.
  for (std::size_t m = 0; m < months.size() && monthNumber == 0; ++m)
    if (platform::upperCase(Trimmed(months[m])) == month) monthNumber = int(m) + 1;
  if (!day || !year || monthNumber == 0 || *day < 1 || *day > 31) return std::nullopt;
  // 92 becomes 1992, 80 becomes 1980 and 79 becomes 2079; a year of 100 or more is taken as
  // written.
  const int fullYear = *year >= 100 ? *year : *year >= 80 ? 1900 + *year : 2000 + *year;
  return long(fullYear) * 10000 + monthNumber * 100 + *day;
}

// " 3-Apr-92" as "1992-04-03"; a date that does not read stays as it is.
std::string IsoDate(const std::string& date, const MonthNames& months) {
  const std::optional<long> key = DateKey(date, months);
  if (!key) return date;
  char text[48];
  // The key 19920403 splits into 1992, then 199204 % 100 = 4, then 3.
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", *key / 10000, *key / 100 % 100, *key % 100);
  return text;
}

// shownWidth is the number of characters on screen, passed separately because a UTF-8 text can
// have more bytes than characters; padding by text.size() would shift the columns after an
// accented name.
std::string PadRight(std::string text, std::size_t width, std::size_t shownWidth) {
  if (shownWidth < width) text.append(width - shownWidth, ' ');
  return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles inner quotes: Al
// "Bo" becomes "Al ""Bo""".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Loads a configuration and calendar of its own, since the report runs without a session. Names
// are cut to three characters to match the form DateKey meets in student files.
MonthNames MonthNamesOfTheProgram() {
  sys::Configuration config;
  sys::Calendar calendar;
  calendar.load(config);
  MonthNames months;
  for (const std::string& name : calendar.names().months) months.push_back(name.substr(0, 3));
  return months;
}

// The image of one file, or the reason it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadImage(const std::string& path, std::string& why) {
  struct stat st {};
  // lstat does not follow a symbolic link, so a link is refused below as not regular. Checking the
  // type before opening also keeps a named pipe from blocking the report.
  if (::lstat(path.c_str(), &st) != 0) {
    why = sys::ErrorText(dos::errnoToDos(errno, dos::IoKind::Open));
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return std::nullopt;
  }
  dos::File file;
  if (!file.open(path, dos::Access::Read)) {
    why = sys::ErrorText(dos::takeIoResult());
    return std::nullopt;
  }
  // The size is clamped to 0 up to kMaxStudentFileSize before it becomes an allocation, so a
  // negative size gives an empty buffer and a huge file cannot exhaust memory.
  std::vector<std::uint8_t> image(std::size_t(
      std::min<std::int64_t>(std::max<std::int64_t>(file.size(), 0), kMaxStudentFileSize)));
  // Shrinks the image to the bytes actually read, so that a short read leaves no zero padding for
  // the parser to take as data.
  image.resize(file.read(image.data(), image.size()));
  if (int code = dos::takeIoResult(); code != 0) {
    why = sys::ErrorText(code);
    return std::nullopt;
  }
  return image;
}

}  // namespace

std::string ReportText(std::string_view cp437, bool utf8) {
  if (utf8) return platform::cp437ToUtf8(cp437);
  std::string out(cp437);
  // The cast matters: where char is signed, the bytes from 0x80 up are negative and would count as
  // below 32, turning accented letters into '?'.
  for (char& c : out)
    if (std::uint8_t(c) < 32 || std::uint8_t(c) == 0x7F) c = '?';
  return out;
}

std::optional<StudentFileContents> ReadStudentFileForReport(const std::string& path,
                                                            std::string& why) {
  std::optional<std::vector<std::uint8_t>> image = ReadImage(path, why);
  if (!image) return std::nullopt;
  // Parsing always yields contents, even for a damaged image, so the damage field has to be
  // checked before they are handed on.
  StudentFileContents contents = ParseStudentFile(*image);
  if (contents.damage != StudentFileDamage::None) {
    why = DamageText(contents.damage);
    return std::nullopt;
  }
  return contents;
}

int CompareShortDates(std::string_view a, std::string_view b, const MonthNames& months) {
  // A readable date gives a positive key, so -1 sorts below it; two unreadable dates compare as
  // equal.
  const long ka = DateKey(a, months).value_or(-1);
  const long kb = DateKey(b, months).value_or(-1);
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

std::vector<ClassReportRow> ClassReportRows(const StudentFileContents& contents,
                                            const MonthNames& months) {
  std::vector<ClassReportRow> rows;
  for (const sys::CourseEntry& entry : contents.courses) {
    ClassReportRow row;
    row.student = StudentFullName(contents.header);
    row.course = entry.name;
    long speeds = 0, mistakes = 0;
    std::string latest;
    for (const sys::StudentRecord& record : entry.records) {
      // Counted before the attempts check, so a line marked completed with no attempts still adds
      // to linesCompleted but not to the averages.
      if (record.completed) ++row.linesCompleted;
      if (record.attempts <= 0) continue;
      ++row.linesAttempted;
      speeds += AverageSpeed(record);
      mistakes += AverageMistakes(record);
      // The first attempted line sets the date even if it is unreadable; any readable date then
      // replaces it. On a tie the earlier line's text stays.
      if (latest.empty() || CompareShortDates(record.lastDate, latest, months) > 0)
        latest = record.lastDate;
    }
    row.lastDate = Trimmed(latest);
    row.lastDateIso = IsoDate(row.lastDate, months);
    // With no attempted line the averages keep their 0 and the date stays empty, but the course
    // still gets its row. Otherwise line speeds of 41 and 44 give 85 / 2 = 42.
    if (row.linesAttempted > 0) {
      row.averageWpm = int(platform::checkedQuotient(speeds, row.linesAttempted).value_or(0));
      row.averageMistakes =
          int(platform::checkedQuotient(mistakes, row.linesAttempted).value_or(0));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string FormatClassReport(const std::vector<ClassReportRow>& rows, bool utf8) {
  const std::string studentTitle = "Student";
  std::size_t nameWidth = studentTitle.size();
  // Widths come from the unconverted names, where one byte is one character.
  for (const ClassReportRow& row : rows) nameWidth = std::max(nameWidth, row.student.size());
  auto line = [&](const std::string& student, std::size_t studentShown, const std::string& course,
                  std::size_t courseShown, const std::string& attempted,
                  const std::string& completed, const std::string& date, const std::string& wpm,
                  const std::string& mistakes) {
    return PadRight(student, nameWidth, studentShown) + "  " + PadRight(course, 8, courseShown) +
           "  " + PadLeft(attempted, 9) + "  " + PadLeft(completed, 9) + "  " + PadLeft(date, 9) +
           "  " + PadLeft(wpm, 7) + "  " + PadLeft(mistakes, 12) + "\n";
  };
  std::string out = line(studentTitle, studentTitle.size(), "Course", 6, "Attempted", "Completed",
                         "Last date", "Avg WPM", "Avg mistakes");
  // The date is padded before conversion, while its bytes still equal its characters. An empty
  // list leaves just the heading line.
  for (const ClassReportRow& row : rows)
    out += line(ReportText(row.student, utf8), row.student.size(), ReportText(row.course, utf8),
                row.course.size(), std::to_string(row.linesAttempted),
                std::to_string(row.linesCompleted), ReportText(PadLeft(row.lastDate, 9), utf8),
                std::to_string(row.averageWpm), std::to_string(row.averageMistakes));
  return out;
}

std::string FormatClassReportCsv(const std::vector<ClassReportRow>& rows, bool utf8) {
  std::string out =
      "Student,Course,Lines attempted,Lines completed,Last date,Average WPM,Average mistakes\n";
  for (const ClassReportRow& row : rows)
    out += CsvField(ReportText(row.student, utf8)) + "," + CsvField(ReportText(row.course, utf8)) +
           "," + std::to_string(row.linesAttempted) + "," + std::to_string(row.linesCompleted) +
           "," + CsvField(ReportText(row.lastDateIso, utf8)) + "," +
           std::to_string(row.averageWpm) + "," + std::to_string(row.averageMistakes) + "\n";
  return out;
}

std::optional<ReportFolder> ListReportFolder(const std::string& folder, platform::TextOut& errors) {
  auto refused = [&](std::string_view why) {
    errors << "fingerly: --report: " << folder << ": " << why << "\n";
    return std::nullopt;
  };
  // An empty folder name becomes "./", which also guarantees that back() below has a character to
  // look at.
  ReportFolder listed{folder.empty() ? "./" : folder, {}};
  struct stat st {};
  if (::stat(listed.path.c_str(), &st) != 0) return refused(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return refused("not a folder");
  if (listed.path.back() != '/') listed.path += '/';
  const std::vector<dos::FoundEntry> entries = dos::findFiles(listed.path + "*.FGR");
  // A search that ends with no more files is no error; any other end means
  // the folder could not be listed and the report would be empty for nothing.
  if (const int end = dos::takeDosError(); end != 0 && end != dos::code::NoMoreFiles)
    return refused("the folder cannot be read");
  for (const dos::FoundEntry& entry : entries)
    if (!entry.isDirectory) listed.files.push_back(entry.name);
  if (listed.files.empty()) return refused("no student file (*.FGR) in this folder");
  return listed;
}

int RunClassReport(const ClassReportOptions& options, platform::TextOut& out,
                   platform::TextOut& errors) {
  const std::optional<ReportFolder> folder = ListReportFolder(options.folder, errors);
  // Nothing is written to `out` in this case, not even a heading.
  if (!folder) return sys::kExitRefused;
  const MonthNames months = MonthNamesOfTheProgram();
  std::vector<ClassReportRow> rows;
  int status = sys::kExitDone;
  for (const std::string& name : folder->files) {
    const std::string path = folder->path + name;
    std::string why;
    const std::optional<StudentFileContents> contents = ReadStudentFileForReport(path, why);
    if (!contents) {
      errors << "fingerly: " << path << ": " << why << ", skipped\n";
      // The status is never set back, so a single skipped file decides the exit code even when
      // later files read well.
      status = sys::kExitRefused;
      continue;
    }
    for (ClassReportRow& row : ClassReportRows(*contents, months)) rows.push_back(std::move(row));
  }
  // Written once after the loop, so the messages about skipped files come before the table. If
  // every file was skipped, the heading still prints.
  out << (options.csv ? FormatClassReportCsv(rows, options.utf8)
                      : FormatClassReport(rows, options.utf8));
  return status;
}

}  // namespace course
