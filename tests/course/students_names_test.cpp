/*
 * Checks how typed names are put in order and turned into student file names, without touching a
 * disk. MakeStudentFileName reduces a family name to a short base, adds a number and .FGR, and
 * asks a callback whether the result is taken, counting up until it is not. The tests pass a
 * callback that knows no names or one that looks in a set. Typed text is code page 437, so letters
 * above 0x7F are written as byte escapes.
 */
#include <gtest/gtest.h>

#include <set>

#include "course/student_names.h"
#include "system/supervisor_name.h"

namespace course {
namespace {

TEST(StudentNames, GivenNameGetsCapitalsAfterEveryNonLetter) {
  struct Case { const char* typed; const char* shown; };
  // The capital after a digit is intended: x2y gives X2Y. Byte 0x90 is a capital E with acute and
  // 0x82 its small form, so lowering has to know the code page.
  for (auto c : {Case{"mARY-ann o'NEIL", "Mary-Ann O'Neil"}, Case{"JOHN", "John"},
                 Case{"jean paul", "Jean Paul"}, Case{"ZO\x90", "Zo\x82"},
                 Case{"x2y", "X2Y"}, Case{"", ""}})
    EXPECT_EQ(NormaliseGivenName(c.typed), c.shown) << c.typed;
}

TEST(StudentNames, SupervisorRecognisedTrimmedInAnyCase) {
  std::string name(sys::kSupervisorName);
  std::string mixed = name;
  // Lowers every second letter, so neither an all-capitals nor an all-small comparison would pass
  // by chance.
  for (std::size_t i = 0; i < mixed.size(); i += 2) mixed[i] = char(std::tolower(mixed[i]));
  EXPECT_TRUE(IsSupervisorName(name));
  EXPECT_TRUE(IsSupervisorName("  " + mixed + " \t"));
  EXPECT_FALSE(IsSupervisorName(name.substr(0, 7)));
  EXPECT_FALSE(IsSupervisorName(name + "X"));
}

TEST(StudentNames, FileNamesFromFamilyNames) {
  auto none = [](const std::string&) { return false; };
  struct Case { const char* family; FileOwner owner; const char* file; };
  // The base has at most six characters after spaces are dropped: VAN DYKE gives VANDYK. A
  // student's base that would be SUPERV in any case loses its last letter, while SUPERB keeps all
  // six. Leading dots go, but the one inside A.B stays.
  for (auto c : {Case{"SMITH", FileOwner::Student, "SMITH1.FGR"},
                 Case{"VAN DYKE", FileOwner::Student, "VANDYK1.FGR"},
                 Case{"O", FileOwner::Student, "O1.FGR"},
                 Case{"SUPERVISOR", FileOwner::Supervisor, "SUPERV1.FGR"},
                 // No student's file looks like the supervisor's work file.
                 Case{"SUPERVIELLE", FileOwner::Student, "SUPER1.FGR"},
                 Case{"SUPERVISOR", FileOwner::Student, "SUPER1.FGR"},
                 Case{"Superv", FileOwner::Student, "Super1.FGR"},
                 Case{"SUPER V", FileOwner::Student, "SUPER1.FGR"},
                 Case{"SUPERB", FileOwner::Student, "SUPERB1.FGR"},
                 // Never a hidden file.
                 Case{".NET", FileOwner::Student, "NET1.FGR"},
                 Case{". . .A", FileOwner::Student, "A1.FGR"},
                 Case{"A.B", FileOwner::Student, "A.B1.FGR"}}) {
    EXPECT_EQ(MakeStudentFileName(c.family, none, c.owner), c.file) << c.family;
  }
}

TEST(StudentNames, NoStudentsFileCountsUpIntoTheSupervisorsNames) {
  std::set<std::string> taken{"SUPER1.FGR", "SUPER2.FGR"};
  auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
  // The number rises on the shortened base SUPER, so a full run of taken names still cannot reach
  // SUPERV1.FGR.
  EXPECT_EQ(MakeStudentFileName("SUPERVIELLE", isTaken), "SUPER3.FGR");
}

TEST(StudentNames, FamilyNamesNeedALetter) {
  struct Case { std::string_view name; bool letter; };
  // A byte above 0x7F is not enough to be a letter: 0x9B and 0x9C are signs, while 0x8E, 0xA5 and
  // 0xE1 are letters.
  for (auto c : {Case{".", false}, Case{"...", false}, Case{"-", false}, Case{"123", false},
                 Case{"' '", false}, Case{"\x9B\x9C", false},  // cent and pound signs
                 Case{"O", true}, Case{"..X", true}, Case{"d'", true},
                 Case{"\x8E", true}, Case{"\xA5", true}, Case{"\xE1", true}})
    EXPECT_EQ(HasLetter(c.name), c.letter) << c.name;
}

TEST(StudentNames, TakenNamesCountUp) {
  std::set<std::string> taken{"SMITH1.FGR", "SMITH2.FGR", "LONGNA1.FGR"};
  auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
  EXPECT_EQ(MakeStudentFileName("SMITH", isTaken), "SMITH3.FGR");
  EXPECT_EQ(MakeStudentFileName("LONGNAME", isTaken), "LONGNA2.FGR");
  for (int i = 1; i <= 9; ++i) taken.insert("AB" + std::to_string(i) + ".FGR");
  // The number may grow to two digits once 1 to 9 are taken.
  EXPECT_EQ(MakeStudentFileName("AB", isTaken), "AB10.FGR");
}

TEST(StudentNames, HostileFamilyNamesStayInTheFolder) {
  auto none = [](const std::string&) { return false; };
  EXPECT_EQ(FileNameBase("../../etc"), "etc");
  EXPECT_EQ(FileNameBase("A/B"), "AB");
  EXPECT_EQ(FileNameBase("..."), "");
  EXPECT_EQ(MakeStudentFileName("../../ETC/X", none), "ETCX1.FGR");
  // The length is given because a plain C string would end at the first zero byte and leave the
  // slash untested.
  const std::string nuls("\0/\0", 3);
  // Nothing usable is left of these names, so the result is empty instead of a bare 1.FGR.
  for (std::string_view hostile : {std::string_view(".."), std::string_view("/"),
                                   std::string_view("../.."), std::string_view(" / .. "),
                                   std::string_view("..../"), std::string_view(".../"), std::string_view(nuls)})
    EXPECT_FALSE(MakeStudentFileName(hostile, none).has_value()) << hostile;
  // Dropping only the slashes would turn A/../B into A..B, so the double dot is checked apart from
  // the slash.
  for (const char* name : {"../../ETC/X", "A/../B", ".../Y", "x/y/z"}) {
    auto made = MakeStudentFileName(name, none);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->find('/'), std::string::npos);
    EXPECT_EQ(made->find(".."), std::string::npos);
  }
}

TEST(StudentNames, FileNamesCompareWithoutCase) {
  EXPECT_TRUE(SameFileName("smith1.fgr", "SMITH1.FGR"));
  EXPECT_FALSE(SameFileName("SMITH1.FGR", "SMITH2.FGR"));
}

}  // namespace
}  // namespace course
