// The two print-only modes over files: what they print, the names of the
// courses, courses that exist, and the exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "course_import/course_files.h"
#include "course_import/course_import.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

using course_import::CourseMakingOptions;

struct ModeRun {
  int status = -1;
  std::string out;
  std::string errors;
};

using Mode = int (*)(const CourseMakingOptions&, platform::TextOut&, platform::TextOut&);

// Gives every run fresh outputs, so a test that runs a mode twice sees only the messages of the
// run it asks about. The two modes share one signature, which lets a function pointer choose
// between them.
ModeRun RunMode(Mode mode, const CourseMakingOptions& options) {
  platform::TextOut out, errors;
  ModeRun run;
  run.status = mode(options, out, errors);
  run.out = out.str();
  run.errors = errors.str();
  return run;
}

ModeRun Import(const CourseMakingOptions& options) {
  return RunMode(course_import::RunImportTypist, options);
}

ModeRun Make(const CourseMakingOptions& options) {
  return RunMode(course_import::RunMakeCourse, options);
}

// One label, banner, instruction, drill of two lines, speed test and jump. The speed test mixes é
// and è, which code page 437 has, with two č, which it lacks.
const char kLessonFile[] =
    "# our own\n*:A\nB:Home row\nI:Type it.\nD:asdf jkl;\n :fdsa ;lkj\nS:Caf\xC3\xA9 "
    "cr\xC3\xA8me, \xC4\x8D\xC4\x8D.\nG:A\n";

// Characters other than letters and digits are dropped, accented letters fall back to their base
// letter, and the rest is cut to six. If nothing is left, as with "___", the name is COURSE.
TEST(CourseNames, AreMadeOfTheFilesNameInAtMostSixCapitals) {
  EXPECT_EQ(course_import::CourseBaseName("/usr/share/gtypist/ktdvorak_abcd.typ"), "KTDVOR");
  EXPECT_EQ(course_import::CourseBaseName("q.typ"), "Q");
  EXPECT_EQ(course_import::CourseBaseName("my-own text.txt"), "MYOWNT");
  // The literal is broken after \x9C because the "b" that follows is a hexadecimal digit and would
  // be read as part of the escape.
  EXPECT_EQ(course_import::CourseBaseName("\xC3\x9C"
                                          "bung.txt"),
            "UBUNG");
  EXPECT_EQ(course_import::CourseBaseName("___.typ"), "COURSE");
  // The part number comes on top of the six characters and counts from 1.
  EXPECT_EQ(course_import::PartNames("ktdvor", 2),
            (std::vector<std::string>{"KTDVOR1", "KTDVOR2"}));
  // Unlike CourseBaseName, which repairs a name, this only judges one: either case and digits
  // pass, but an empty name, seven letters, a blank, a slash or a letter outside ASCII does not.
  EXPECT_TRUE(course_import::IsCourseBaseName("Abc123"));
  for (const char* bad : {"", "TOOLONG", "a b", "a/b", "\xC3\x9C"})
    EXPECT_FALSE(course_import::IsCourseBaseName(bad)) << bad;
}

TEST(ImportTypist, WritesTheCourseAndSaysWhatItMadeAndLeftOut) {
  testsupport::TempFolder folder;
  CourseMakingOptions options;
  options.input = folder.file("ktdvorak_abcd.typ", kLessonFile);
  // This folder does not exist yet, so the run has to make it.
  options.folder = folder.path() + "courses";
  options.requirements = {25, 95, 3};
  options.utf8 = true;
  const ModeRun run = Import(options);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::string course = options.folder + "/KTDVOR1.CRS";
  // The 3 exercise lines are two drill lines and the passage, which counts as one. The 154 bytes
  // are those of the text compared below, with CR LF after each line and one byte for each
  // accented letter.
  EXPECT_EQ(run.out,
            options.input +
                ": 1 lesson of 1 drill and 1 speed test, with the text of 0 tutorials and 1 "
                "instruction\n"
                "Left out, as a course has no place for them: 1 label and 1 jump\n"
                "Characters code page 437 lacks:\n"
                "  U+010D \"\xC4\x8D\" 2 times, written as \"c\"\n"
                "Wrote " +
                course + ": lesson 1, 2 exercises, 3 exercise lines, 154 bytes\n");
  EXPECT_EQ(testsupport::ReadText(course),
            ".NUMBER 3\r\n.LESSON Home row =79 25 95 3\r\n.EXER Drill 1\r\n.INSTR\r\nType it.\r\n"
            ".LINES\r\nasdf jkl;\r\nfdsa ;lkj\r\n.EXER Speed test 2\r\n.CONTINUOUS\r\n"
            "Caf\x82 cr\x8Ame, cc.\r\n");
}

TEST(ImportTypist, AnExistingCourseIsReplacedOnlyWithForce) {
  testsupport::TempFolder folder;
  CourseMakingOptions options;
  options.input = folder.file("own.typ", kLessonFile);
  options.folder = folder.path();
  // Differs from the name the import makes, OWN1.CRS, only in case. It must still count as the
  // same course, or a file system that tells case apart would end up with both.
  const std::string existing = folder.file("own1.crs", "the student's own");
  const ModeRun refused = Import(options);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.errors,
            "fingerly: " + existing + ": the course exists; give --force to replace it\n");
  // The refusal has to come before anything is written to the file.
  EXPECT_EQ(testsupport::ReadText(existing), "the student's own");
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "OWN1.CRS"));

  options.replace = true;
  ASSERT_EQ(Import(options).status, 0);
  EXPECT_TRUE(testsupport::ReadText(existing).starts_with(".NUMBER 3\r\n"))
      << "the file of that name, in its own case, is replaced";
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "OWN1.CRS"));
}

// Status 1 stands for an input no course can be made of, 2 for trouble with the place the course
// goes to.
TEST(CourseMaking, ExitStatusesSayWhatWentWrongNamingTheFile) {
  testsupport::TempFolder folder;
  struct Case {
    const char* what;
    std::string input;
    bool import;
    int status;
    // Matched anywhere in the output, since the full message holds the path of the temporary
    // folder, which the table leaves out.
    std::string error;  // a part of the message
  };
  // Refused as a lesson file at its second line, yet good as plain text. The last case can
  // therefore use it with the other mode and fail at the course folder alone.
  const std::string notTyp = folder.file("notes.typ", "B:fine\nthis is no command line\n");
  // Seven Cyrillic letters, four in the banner and three in the drill. The command letters B and D
  // count as well, which gives the "7 of 9" of the message.
  const std::string cyrillic =
      folder.file("ru.typ", "B:\xD0\xA3\xD1\x80\xD0\xBE\xD0\xBA\nD:\xD0\xB0\xD0\xB1\xD0\xB2\n");
  // Урок in Windows' Cyrillic code page: it reads as Latin-1 accented letters.
  const std::string eightBit = folder.file("ru8.typ", "B:\xD3\xF0\xEE\xEA\nD:\xE0\xE1\xE2 ok\n");
  const std::string menusOnly = folder.file("menu.typ", "*:A\nG:A\n");
  const std::string empty = folder.file("empty.txt", "\n\n");
  const Case cases[] = {
      {"missing", folder.path() + "none.typ", true, 1, "none.typ: No such file or directory"},
      {"a folder", folder.path(), true, 1, ": Is a directory"},
      {"not a lesson file", notTyp, true, 1,
       "notes.typ:2: not a line of a GNU Typist lesson file: no \":\" in column 2"},
      {"its script", cyrillic, true, 1,
       "ru.typ: most of its letters (7 of 9) are Cyrillic, which code page 437 has no form "
       "for: no course was made"},
      {"another script in an 8-bit encoding", eightBit, true, 1,
       "ru8.typ: most of its letters are not ASCII and it is not UTF-8"},
      {"nothing to type", menusOnly, true, 1, "menu.typ: no drill or speed test"},
      {"an empty text", empty, false, 1, "empty.txt: no text to make a course of"},
      {"a course folder that cannot be made", notTyp, false, 2, "courses: Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CourseMakingOptions options;
    options.input = c.input;
    // The start of `what` selects the folder here, so rewording that case changes what it tests.
    // Its folder lies below a plain file, where no folder can be made; the other cases share
    // "out".
    options.folder = std::string(c.what).starts_with("a course folder")
                         ? folder.file("plain", "x") + "/courses"
                         : folder.path() + "out";
    const ModeRun run = c.import ? Import(options) : Make(options);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
    EXPECT_TRUE(run.errors.starts_with("fingerly: ")) << run.errors;
  }
  // The cases that were given "out" must all fail before the folder is made.
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "out")) << "nothing half made";
}

}  // namespace
