// The two print-only modes: read the input, convert it, write the parts and
// say what was made and what was left out.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "course_import/course_files.h"
#include "course_import/course_import.h"
#include "course_import/plain_text.h"
#include "course_import/text_mapping.h"
#include "course_import/typist_script.h"
#include "dos/cp437.h"
#include "dos/dos.h"

namespace course_import {

namespace {

// Either `read` is true and `bytes` holds the whole file, or `read` is false, `bytes` is empty and
// `why` gives the reason. An empty file counts as read.
struct Input {
  bool read = false;
  std::string bytes;
  std::string why;
};

// The whole file, a pipe too; a folder or a file past kMaxInputBytes is refused.
Input ReadInput(const std::string& path) {
  Input input;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    input.why = std::strerror(errno);
    return input;
  }
  struct stat info {};
  // A failed fstat refuses nothing by itself: the reading goes on and reports its own error.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    input.why = std::strerror(EISDIR);
  } else {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // A signal that interrupts the read is no failure; the read is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        input.why = std::strerror(errno);
        break;
      }
      if (n == 0) {
        input.read = true;
        break;
      }
      input.bytes.append(buffer, std::size_t(n));
      // Checked after each piece, as a pipe does not tell its size beforehand: an endless one
      // stops here, at most 65536 bytes past the limit. Exactly 8 MB passes, one byte more is
      // refused.
      if (input.bytes.size() > kMaxInputBytes) {
        input.why = "larger than " + std::to_string(kMaxInputBytes / (1024 * 1024)) +
                    " MB, which is more than a course can be made of";
        break;
      }
    }
  }
  ::close(fd);
  // A read that failed midway leaves part of the file behind; it is dropped so that no half text
  // can be converted.
  if (!input.read) input.bytes.clear();
  return input;
}

// Returns the exit status for refused input, so that a mode can print and return in one statement.
// Callers that return bool ignore it and give false. `path` may end in a line number.
int Refuse(platform::TextOut& errors, const std::string& path, const std::string& why) {
  errors << "fingerly: " << path << ": " << why << "\n";
  return 1;
}

std::string Count(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "a, b and c", of the counts that are not 0.
std::string ListOf(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // For three items, i = 1 adds ", " and i = 2, where i + 1 equals the size, adds " and ".
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}
// Skips a count of 0, so a list that stays empty means there is nothing to tell.
void AddCount(std::vector<std::string>& items, int n, std::string_view one, std::string_view many) {
  if (n > 0) items.push_back(Count(n, one, many));
}

// Four hexadecimal digits or more: 0xE9 gives "U+00E9", 0x1F600 gives "U+1F600". Even eight digits
// fit the buffer with the prefix and the closing zero.
std::string CodeOf(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
  return code;
}

void ReportLacked(platform::TextOut& out, const std::vector<LackedCharacter>& lacked, bool utf8) {
  if (lacked.empty()) return;
  out << "Characters code page 437 lacks:\n";
  for (const LackedCharacter& c : lacked) {
    out << "  " << CodeOf(c.code);
    if (utf8) out << " \"" << platform::encodeUtf8(c.code) << "\"";
    out << " " << Count(c.count, "time", "times") << ", ";
    // An empty `writtenAs` means nothing was written; a lone blank is named in words, as it would
    // hardly be seen between quotes.
    out << (c.writtenAs.empty()  ? std::string("left out")
            : c.writtenAs == " " ? std::string("written as a blank")
                                 : "written as \"" + c.writtenAs + "\"");
    out << "\n";
  }
}

// For a refused check only: then at least one letter has no form, so `script` is set. It names the
// script most frequent among those letters, while the count covers them all.
std::string ScriptRefusal(const ScriptCheck& check) {
  return "most of its letters (" + std::to_string(check.lettersWithoutForm) + " of " +
         std::to_string(check.letters) + ") are " + check.script +
         ", which code page 437 has no form for: no course was made";
}

// Decodes the input; false (after saying why) when its script is refused.
bool Decode(const CourseMakingOptions& options, const std::string& bytes, OlderEncoding older,
            std::u32string& text, platform::TextOut& errors) {
  DecodedText decoded = DecodeText(bytes, older);
  text = std::move(decoded.text);
  const ScriptCheck check = CheckScript(text);
  // `text` is already filled when this refuses, so callers must go by the result and not by
  // whether `text` is empty.
  if (check.refused()) {
    Refuse(errors, options.input, ScriptRefusal(check));
    return false;
  }
  // Catches what the check above lets through: Cyrillic in an 8-bit encoding, read as Latin-1, can
  // turn into accented Latin letters, which do have a form. Of 100 letters, 60 beyond ASCII refuse
  // the file (60 > 40), while 50 pass. A text that decoded as UTF-8 is exempt.
  if (!decoded.utf8 && check.mostlyBeyondAscii()) {
    Refuse(errors, options.input,
           std::string("most of its letters are not ASCII and it is not UTF-8, so it is rather ") +
               "another script in an 8-bit encoding than " +
               (older == OlderEncoding::Latin1 ? "Latin-1" : "code page 437") +
               ": no course was made (give it as UTF-8)");
    return false;
  }
  return true;
}

// Reads and decodes the input; false (after saying why) when it is refused.
bool ReadText(const CourseMakingOptions& options, OlderEncoding older, std::u32string& text,
              platform::TextOut& errors) {
  const Input input = ReadInput(options.input);
  if (!input.read) {
    Refuse(errors, options.input, input.why);
    return false;
  }
  return Decode(options, input.bytes, older, text, errors);
}

// The inner call takes an exercise and so picks another overload; it is not recursion.
int UnitsOf(const CoursePart& part) {
  int units = 0;
  for (const DraftLesson& lesson : part.lessons)
    for (const DraftExercise& ex : lesson.exercises) units += UnitsOf(ex);
  return units;
}

int ExercisesOf(const CoursePart& part) {
  int exercises = 0;
  for (const DraftLesson& lesson : part.lessons) exercises += int(lesson.exercises.size());
  return exercises;
}

// Splits, checks and writes the parts, and names each file written.
int WriteParts(const CourseMakingOptions& options, const std::vector<DraftLesson>& lessons,
               platform::TextOut& out, platform::TextOut& errors) {
  // Both callers refuse an empty list of lessons before they come here. A failed split and too
  // many parts are put down to the input, with status 1.
  const PartsOutcome split = SplitIntoParts(lessons, options.requirements);
  if (!split.failure.empty()) return Refuse(errors, options.input, split.failure);
  const int count = int(split.parts.size());
  if (count > kMaxParts)
    return Refuse(errors, options.input,
                  "it would make " + std::to_string(count) + " courses, more than " +
                      std::to_string(kMaxParts));
  const std::string base = options.name.empty() ? CourseBaseName(options.input) : options.name;
  // `names`, `split.parts` and `files` run in parallel: index k is the same part in each.
  const std::vector<std::string> names = PartNames(base, count);
  std::vector<CourseFile> files;
  for (int k = 0; k < count; ++k) {
    const std::string& text = split.parts[std::size_t(k)].text;
    // Every part is checked before the first is written, so a fault found in the last one still
    // leaves no incomplete set of courses. The input is not to blame, hence status 2.
    if (const std::optional<std::string> fault = CheckCourseText(text)) {
      errors << "fingerly: " << names[std::size_t(k)] << ".CRS: made wrongly, so nothing was "
             << "written: " << *fault << "\n";
      return 2;
    }
    files.push_back({names[std::size_t(k)], text});
  }
  const WriteResult written = WriteCourseFiles(options.folder, files, options.replace);
  if (!written.ok) {
    errors << "fingerly: " << written.failure << "\n";
    return 2;
  }
  // Reached only when the write succeeded as a whole. `written.paths` must hold one entry per
  // file, in the order of `files`.
  for (int k = 0; k < count; ++k) {
    const CoursePart& part = split.parts[std::size_t(k)];
    out << "Wrote " << written.paths[std::size_t(k)] << ": "
        << (part.firstLesson == part.lastLesson ? "lesson " + std::to_string(part.firstLesson)
                                                : "lessons " + std::to_string(part.firstLesson) +
                                                      " to " + std::to_string(part.lastLesson))
        << ", " << Count(ExercisesOf(part), "exercise", "exercises") << ", "
        << Count(UnitsOf(part), "exercise line", "exercise lines") << ", "
        << Count(int(part.text.size()), "byte", "bytes") << "\n";
  }
  return 0;
}

void ReportTypist(platform::TextOut& out, const std::string& input, const TypistTally& t) {
  out << input << ": " << Count(t.lessons, "lesson", "lessons") << " of "
      << Count(t.drills, "drill", "drills") << " and "
      << Count(t.speedTests, "speed test", "speed tests") << ", with the text of "
      << Count(t.tutorials, "tutorial", "tutorials") << " and "
      << Count(t.instructions, "instruction", "instructions") << "\n";
  // This list gets its line even when every count is 0, and then says "nothing"; the list after it
  // is printed only when it has an entry.
  std::vector<std::string> noPlace;
  AddCount(noPlace, t.labels, "label", "labels");
  AddCount(noPlace, t.jumps, "jump", "jumps");
  AddCount(noPlace, t.menus, "menu or function key", "menus and function keys");
  AddCount(noPlace, t.questions, "question", "questions");
  AddCount(noPlace, t.errorLimits, "error limit", "error limits");
  AddCount(noPlace, t.exits, "exit", "exits");
  out << "Left out, as a course has no place for them: "
      << (noPlace.empty() ? std::string("nothing") : ListOf(noPlace)) << "\n";
  std::vector<std::string> alone;
  AddCount(alone, t.textWithoutExercise, "tutorial or instruction", "tutorials and instructions");
  AddCount(alone, t.bannersWithoutExercise, "banner", "banners");
  AddCount(alone, t.emptyExercises, "empty drill or speed test", "empty drills and speed tests");
  if (!alone.empty()) out << "Left out, with no exercise to go with: " << ListOf(alone) << "\n";
  if (t.passagesSplit > 0)
    out << Count(t.passagesSplit, "speed test is", "speed tests are")
        << " typed in more than one passage, each within what the word analysis judges\n";
  if (t.linesOffDot > 0)
    out << Count(t.linesOffDot, "line begins", "lines begin")
        << " with a blank, as a course line beginning with \".\" is a command\n";
}

// `lessons` is passed separately because the tally has no count of them.
void ReportPlainText(platform::TextOut& out, const std::string& input, const PlainTextTally& t,
                     int lessons) {
  out << input << ": " << Count(t.paragraphs, "paragraph", "paragraphs") << " in "
      << Count(t.passages, "passage", "passages") << " of " << Count(lessons, "lesson", "lessons");
  if (t.chapters > 0) out << " (" << Count(t.chapters, "chapter", "chapters") << ")";
  out << "\n";
  if (t.paragraphsCut > 0)
    out << Count(t.paragraphsCut, "paragraph is", "paragraphs are")
        << " longer than a passage and typed in several\n";
  if (t.paragraphsRewrapped > 0)
    out << Count(t.paragraphsRewrapped, "paragraph", "paragraphs") << " with lines wider than "
        << kPassageWidth << " characters flowed anew\n";
  if (t.linesOffDot > 0)
    out << Count(t.linesOffDot, "line begins", "lines begin")
        << " with a blank, as a course line beginning with \".\" is a command\n";
}

}  // namespace

int RunImportTypist(const CourseMakingOptions& options, platform::TextOut& out,
                    platform::TextOut& errors) {
  std::u32string text;
  if (!ReadText(options, OlderEncoding::Latin1, text, errors)) return 1;
  const TypistScript script = ReadTypistScript(SplitLines(text));
  if (script.faultLine != 0)
    return Refuse(errors, options.input + ":" + std::to_string(script.faultLine),
                  "not a line of a GNU Typist lesson file: " + script.fault);
  // One writer serves the title and the lessons, so the report of lacked characters covers the
  // file's name too.
  Cp437Writer writer;
  const std::string title =
      writer.line(DecodeText(platform::dos::nameOf(options.input), OlderEncoding::Latin1).text);
  const TypistConversion converted = ConvertTypistScript(script, writer, title);
  if (converted.lessons.empty())
    return Refuse(errors, options.input, "no drill or speed test to make a course of");
  // The reports need the finished conversion for their counts, and come before the writing, so
  // they are printed even when no course gets written.
  ReportTypist(out, options.input, converted.tally);
  ReportLacked(out, writer.lacked(), options.utf8);
  return WriteParts(options, converted.lessons, out, errors);
}

int RunMakeCourse(const CourseMakingOptions& options, platform::TextOut& out,
                  platform::TextOut& errors) {
  std::u32string text;
  // Bytes that are not UTF-8 are read as code page 437 here, not as Latin-1: 0x82 becomes "é" and
  // not a low quotation mark.
  if (!ReadText(options, OlderEncoding::Cp437, text, errors)) return 1;
  Cp437Writer writer;
  const PlainTextConversion converted = ConvertPlainText(SplitLines(text), writer);
  if (converted.lessons.empty())
    return Refuse(errors, options.input, "no text to make a course of");
  ReportPlainText(out, options.input, converted.tally, int(converted.lessons.size()));
  ReportLacked(out, writer.lacked(), options.utf8);
  return WriteParts(options, converted.lessons, out, errors);
}

}  // namespace course_import
