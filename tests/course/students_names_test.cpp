#include <gtest/gtest.h>

#include <set>

#include "course/student_names.h"
#include "system/supervisor_name.h"

namespace course {
namespace {

TEST(StudentNames, GivenNameGetsCapitalsAfterEveryNonLetter) {
  struct Case { const char* typed; const char* shown; };
  for (auto c : {Case{"mARY-ann o'NEIL", "Mary-Ann O'Neil"}, Case{"JOHN", "John"},
                 Case{"jean paul", "Jean Paul"}, Case{"ZO\x90", "Zo\x82"},
                 Case{"x2y", "X2Y"}, Case{"", ""}})
    EXPECT_EQ(NormaliseGivenName(c.typed), c.shown) << c.typed;
}

TEST(StudentNames, SupervisorRecognisedTrimmedInAnyCase) {
  std::string name(sys::kSupervisorName);
  std::string mixed = name;
  for (std::size_t i = 0; i < mixed.size(); i += 2) mixed[i] = char(std::tolower(mixed[i]));
  EXPECT_TRUE(IsSupervisorName(name));
  EXPECT_TRUE(IsSupervisorName("  " + mixed + " \t"));
  EXPECT_FALSE(IsSupervisorName(name.substr(0, 7)));
  EXPECT_FALSE(IsSupervisorName(name + "X"));
}

TEST(StudentNames, FileNamesFromFamilyNames) {
  auto none = [](const std::string&) { return false; };
  EXPECT_EQ(MakeStudentFileName("SMITH", none), "SMITH1.FGR");
  EXPECT_EQ(MakeStudentFileName("VAN DYKE", none), "VANDYK1.FGR");
  EXPECT_EQ(MakeStudentFileName("O", none), "O1.FGR");
  EXPECT_EQ(MakeStudentFileName("SUPERVISOR", none), "SUPERV1.FGR");
}

TEST(StudentNames, TakenNamesCountUp) {
  std::set<std::string> taken{"SMITH1.FGR", "SMITH2.FGR", "LONGNA1.FGR"};
  auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
  EXPECT_EQ(MakeStudentFileName("SMITH", isTaken), "SMITH3.FGR");
  EXPECT_EQ(MakeStudentFileName("LONGNAME", isTaken), "LONGNA2.FGR");
  for (int i = 1; i <= 9; ++i) taken.insert("AB" + std::to_string(i) + ".FGR");
  EXPECT_EQ(MakeStudentFileName("AB", isTaken), "AB10.FGR");
}

TEST(StudentNames, HostileFamilyNamesStayInTheFolder) {
  auto none = [](const std::string&) { return false; };
  EXPECT_EQ(FileNameBase("../../etc"), "etc");
  EXPECT_EQ(FileNameBase("A/B"), "AB");
  EXPECT_EQ(FileNameBase("..."), ".");
  EXPECT_EQ(MakeStudentFileName("../../ETC/X", none), "ETCX1.FGR");
  const std::string nuls("\0/\0", 3);
  for (std::string_view hostile : {std::string_view(".."), std::string_view("/"),
                                   std::string_view("../.."), std::string_view(" / .. "),
                                   std::string_view("..../"), std::string_view(nuls)})
    EXPECT_FALSE(MakeStudentFileName(hostile, none).has_value()) << hostile;
  for (const char* name : {"../../ETC/X", "A/../B", ".../", "x/y/z"}) {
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
