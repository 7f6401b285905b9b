// The beginner courses for the Dvorak, Colemak, German and French keyboards
// teach their own layout: the first drill stays on that layout's home row,
// every drill line of a lesson uses only the keys taught up to it, the first
// instructions name the layout, and each course ends with passages and
// proof-reading. The course files are code page 437; the tables here are
// written in UTF-8 and converted the way the tutor reads typed text.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "course/analysis.h"
#include "dos/cp437.h"
#include "system/text_store.h"

namespace {

struct LayoutCourse {
  const char* file;
  const char* layoutName;  // as the first instructions name it
  const char* homeRow;  // the eight home keys
  // The keys each lesson adds, lesson 1 first; lessons past the table may
  // use every character.
  std::vector<const char*> newKeys;
};

constexpr const char* kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kDigits = "1234567890";

const LayoutCourse kCourses[] = {
    {"DVORAK.CRS",
     "Dvorak",
     "aoeuhtns",
     {"aoeuhtns ", "id", "pg", "c.", "r,", "l'", "yf", "mk", "wj", "vq", "bx", "z;", kCapitals,
      "-/?!:\"", kDigits}},
    {"COLEMAK.CRS",
     "Colemak",
     "arstneio",
     {"arstneio ", "dh", "pl", "fu", "wy", "c,", "vm", "gj", "bk", "x.", "q;", "z/", kCapitals,
      "'-?!:\"", kDigits}},
    {"DEUTSCH.CRS",
     "QWERTZ",
     "asdfjklö",
     {"asdfjklö ", "ei", "ru", "tn", "gh", "ow", "zm", "c,", "vb", "pq", "x.", "y-", "äü",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ", "ß", "?!:;\"", kDigits}},
    {"FRANCAIS.CRS",
     "AZERTY",
     "qsdfjklm",
     {"qsdfjklm ", "ei", "ru", "ap", "tn", "oz", "gh", "vy", "c,", "b;", "x:", "w!",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ.", "éèàùç'-", "êâîôûëï", "?", kDigits}},
};

// The code page 437 bytes of UTF-8 text, one per character.
std::set<unsigned char> Cp437Set(std::string_view utf8) {
  std::set<unsigned char> set;
  for (char c : platform::utf8ToCp437(utf8)) set.insert(static_cast<unsigned char>(c));
  return set;
}

struct LoadedCourse {
  sys::StoredText text;
  course::AnalysisResult analysis;
};

LoadedCourse Load(const char* file) {
  std::string path = std::string(FINGERLY_SOURCE_DIR) + "/data/courses/" + file;
  sys::TextFileRead read = sys::ReadTextFile(path);
  EXPECT_EQ(read.outcome, sys::TextFileRead::Outcome::Loaded) << path;
  LoadedCourse loaded{read.text, course::AnalyseCourseText(read.text, 0)};
  EXPECT_TRUE(loaded.analysis.ok) << file;
  return loaded;
}

std::string Line(const sys::StoredText& text, int number) {
  std::string line;
  sys::GetStoredLine(text, number, line);
  return line;
}

// The characters of a line that are not in the set, as UTF-8 for the message.
std::string Outside(const std::string& line, const std::set<unsigned char>& allowed) {
  std::string outside;
  for (char c : line)
    if (!allowed.count(static_cast<unsigned char>(c))) outside += c;
  return platform::cp437ToUtf8(outside);
}

void PrintTo(const LayoutCourse& course, std::ostream* out) { *out << course.file; }

class LayoutCourses : public ::testing::TestWithParam<LayoutCourse> {};

TEST_P(LayoutCourses, FirstDrillUsesOnlyTheHomeRow) {
  const LayoutCourse& course = GetParam();
  LoadedCourse loaded = Load(course.file);
  ASSERT_FALSE(loaded.analysis.lines.empty());
  const sys::ExerciseLine& first = loaded.analysis.lines.front();
  ASSERT_EQ(first.kind, sys::KindLines);
  std::set<unsigned char> homeRow = Cp437Set(course.homeRow);
  homeRow.insert(' ');
  ASSERT_EQ(homeRow.size(), 9u) << "the table's home row is not eight keys";
  for (const auto& unit : loaded.analysis.lines) {
    if (unit.exercise != first.exercise || unit.lesson != first.lesson) break;
    std::string line = Line(loaded.text, unit.textLine);
    EXPECT_EQ(Outside(line, homeRow), "") << course.file << " line " << unit.textLine;
  }
}

TEST_P(LayoutCourses, EveryDrillUsesOnlyKeysTaughtSoFar) {
  const LayoutCourse& course = GetParam();
  LoadedCourse loaded = Load(course.file);
  std::vector<std::set<unsigned char>> taught;  // entry n: keys of lessons 1 to n + 1
  std::set<unsigned char> sofar;
  for (const char* keys : course.newKeys) {
    for (unsigned char key : Cp437Set(keys)) {
      EXPECT_TRUE(sofar.insert(key).second)
          << course.file << ": the table teaches " << platform::cp437ToUtf8(std::string(1, key))
          << " twice";
    }
    taught.push_back(sofar);
  }
  int drills = 0;
  for (const auto& unit : loaded.analysis.lines) {
    if (unit.kind != sys::KindLines || unit.lesson > taught.size()) continue;
    ++drills;
    std::string line = Line(loaded.text, unit.textLine);
    EXPECT_EQ(Outside(line, taught[unit.lesson - 1]), "")
        << course.file << " lesson " << int(unit.lesson) << " line " << unit.textLine;
  }
  EXPECT_GE(drills, 80) << course.file;
  EXPECT_GT(int(loaded.analysis.lines.back().lesson), int(taught.size()))
      << course.file << ": no lessons of free sentences after the keys";
}

TEST_P(LayoutCourses, FirstInstructionsNameTheLayout) {
  const LayoutCourse& course = GetParam();
  LoadedCourse loaded = Load(course.file);
  ASSERT_FALSE(loaded.analysis.lines.empty());
  int line = loaded.analysis.lines.front().instructionsLine;
  ASSERT_GT(line, 0) << course.file << ": the first exercise has no instructions";
  EXPECT_NE(Line(loaded.text, line).find(course.layoutName), std::string::npos)
      << course.file << ": " << platform::cp437ToUtf8(Line(loaded.text, line));
}

TEST_P(LayoutCourses, EndWithPassagesAndProofReading) {
  const LayoutCourse& course = GetParam();
  LoadedCourse loaded = Load(course.file);
  int passages = 0, proofs = 0;
  for (const auto& unit : loaded.analysis.lines) {
    passages += unit.kind == sys::KindContinuous;
    proofs += unit.kind == sys::KindProof;
  }
  EXPECT_GE(passages, 2) << course.file;
  EXPECT_GE(proofs, 2) << course.file;
  EXPECT_TRUE(course::PassagesTooLongToJudge(loaded.text, loaded.analysis.lines).empty());
}

INSTANTIATE_TEST_SUITE_P(Data, LayoutCourses, ::testing::ValuesIn(kCourses), [](const auto& info) {
  std::string name = info.param.file;
  return name.substr(0, name.find('.'));
});

}  // namespace
