// The courses for the Dvorak, Colemak, German and French keyboards in the real
// program, each run with its keyboard (--layout=NAME): the course opens, the
// picture is that keyboard's, and through the start of the first drill the
// key lit is always the next one to type, where that keyboard has it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dos/cp437.h"
#include "support/pty_session.h"
#include "support/student_run.h"
#include "support/terminal_keys.h"
#include "terminal/renderer.h"

namespace {

using testsupport::PtySession;
using testsupport::TerminalModel;

namespace key = testsupport::key;

constexpr int kWaitMs = testsupport::kScreenWaitMs;
constexpr int kLit = 0x4E;  // the attribute of the next key to type

struct CourseOnItsKeyboard {
  const char* course;  // file in data/courses
  const char* layoutFile;  // NAME of NAME.KEY and NAME.CHR
  const char* layoutName;  // as --layout takes it
};

void PrintTo(const CourseOnItsKeyboard& c, std::ostream* out) { *out << c.course; }

const CourseOnItsKeyboard kCourses[] = {
    {"DVORAK.CRS", "DVORAK", "dvorak"},
    {"COLEMAK.CRS", "COLEMAK", "colemak"},
    {"DEUTSCH.CRS", "GERMAN", "de"},
    {"FRANCAIS.CRS", "FRENCH", "fr"},
};

// The picture of a layout as its source shows it: screen row r is entry r - 1.
std::vector<std::u32string> PictureRows(const std::string& layout) {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/keyboard/" + layout + ".txt");
  std::vector<std::u32string> rows;
  for (std::string line; std::getline(in, line);) {
    std::u32string row;
    for (unsigned char c : platform::utf8ToCp437(line)) row += platform::cp437ToUnicode(c);
    rows.push_back(row);
  }
  return rows;
}

std::string Utf8(const std::u32string& text) {
  std::string cp437;
  for (char32_t c : text) cp437 += char(platform::unicodeToCp437(c));
  return platform::cp437ToUtf8(cp437);
}

struct KeyCell {
  int row = 0, col = 0;  // 1-based screen position of the key's label
};

// Where the picture shows the key of a lower-case letter: a label standing
// alone between blanks on one of the key rows.
KeyCell KeyOf(const std::vector<std::u32string>& picture, char32_t letter) {
  for (int row = 3; row <= 9 && row <= int(picture.size()); row += 2) {
    const std::u32string& text = picture[row - 1];
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
      if (text[i] == letter && text[i - 1] == U' ' && text[i + 1] == U' ') return {row, int(i) + 1};
  }
  return {};
}

bool Lit(const TerminalModel& m, KeyCell key) {
  const testsupport::ModelPen& pen = m.cell(key.row, key.col).pen;
  auto colour = [](int pc) {
    return testsupport::ModelColour{testsupport::ModelColour::Kind::Indexed,
                                    platform::nearest256(pc)};
  };
  return pen.fg == colour(kLit & 0x0F) && pen.bg == colour((kLit >> 4) & 0x07);
}

// The first drill line of a course, as UTF-8: the first line after the
// first ".LINES".
std::string FirstDrillLine(const std::string& course) {
  std::ifstream in(std::string(FINGERLY_SOURCE_DIR) + "/data/courses/" + course, std::ios::binary);
  bool next = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (next) return platform::cp437ToUtf8(line);
    next = line == ".LINES";
  }
  return {};
}

class LayoutCourseRun : public ::testing::TestWithParam<CourseOnItsKeyboard> {};

TEST_P(LayoutCourseRun, FirstDrillLightsTheKeysOfItsKeyboard) {
  const CourseOnItsKeyboard& c = GetParam();
  const std::vector<std::u32string> picture = PictureRows(c.layoutFile);
  ASSERT_EQ(picture.size(), 12u) << c.layoutFile;
  const std::string line = FirstDrillLine(c.course);
  ASSERT_GE(line.size(), 30u) << c.course;

  // The course is the only one of the folder: the default course is missing,
  // so a new student is given the list and picks it.
  testsupport::RunFolder folder({"IBMPCRN.KEY", std::string(c.layoutFile) + ".KEY",
                                 std::string(c.layoutFile) + ".CHR", "FINGERLY.HLP", c.course});
  PtySession::Options options = testsupport::ProgramIn(folder.path());
  options.env["COLORTERM"] = std::nullopt;  // the 256-colour mode of xterm-256color
  options.args = {std::string("--layout=") + c.layoutName};
  auto s = testsupport::StartProgram(options);
  ASSERT_TRUE(s);
  ASSERT_TRUE(testsupport::RegisterStudent(*s));
  ASSERT_TRUE(testsupport::Shows(*s, "File not found"));
  s->send(" ");
  ASSERT_TRUE(testsupport::Shows(*s, c.course));
  s->send(std::string(key::Down) + "\r");  // past ".."
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
  ASSERT_TRUE(testsupport::StartExercise(*s, key::F9));
  const std::string name = std::string(c.course).substr(0, std::string(c.course).find('.'));
  EXPECT_TRUE(s->screen().contains(name)) << s->screen().screenText();
  for (int row = 2; row <= 12; ++row)
    EXPECT_EQ(s->screen().rowText(row), Utf8(picture[row - 1])) << c.course << " row " << row;

  // The first eleven keys: each is lit before it is typed, and a key just
  // typed that is not the next one goes dark.
  KeyCell previous;
  for (char letter : line.substr(0, 11)) {
    if (letter != ' ') {
      KeyCell next = KeyOf(picture, char32_t(letter));
      ASSERT_GT(next.row, 0) << "no key " << letter << " in " << c.layoutFile;
      ASSERT_TRUE(s->waitUntil([&](const TerminalModel& m) { return Lit(m, next); }, kWaitMs))
          << c.course << ": " << letter << " is not lit at row " << next.row << ", column "
          << next.col << "\n"
          << s->screen().screenText();
      if (previous.row && (previous.row != next.row || previous.col != next.col)) {
        EXPECT_FALSE(Lit(s->screen(), previous)) << c.course << " before " << letter;
      }
      previous = next;
    }
    s->send(std::string(1, letter));
    testsupport::Pause(*s, 60);
  }
  s->send("\x1b");
  ASSERT_TRUE(testsupport::Shows(*s, testsupport::kMainScreen));
  ASSERT_TRUE(testsupport::LeaveWithAltE(*s));
}

INSTANTIATE_TEST_SUITE_P(Courses, LayoutCourseRun, ::testing::ValuesIn(kCourses),
                         [](const auto& info) {
                           std::string name = info.param.course;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
