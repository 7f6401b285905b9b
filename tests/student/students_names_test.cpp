/*
 * Checks the pure functions that turn typed names into stored names and file names, working on
 * code page 437 strings and touching no disk. A family name is reduced to a base of usable
 * characters, which MakeStudentFileName shortens, numbers and ends with .FGR. The caller passes a
 * predicate saying which names are taken, so a lambda or a set stands in for the student folder.
 * An empty optional means no file name can be made from that family name. Most tests loop over a
 * table and print the input when a case fails.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "dos/cp437.h"
#include "student/student_names.h"
#include "system/supervisor_name.h"

namespace course {
namespace {

// The rest of each word is lowered too, accents included: the last byte of "ZO\x90" becomes \x82.
// A digit counts as a non-letter, hence "X2Y". A first letter with no capital in the code page,
// such as \x8d, stays as it is.
TEST(StudentNames, GivenNameGetsCapitalsAfterEveryNonLetter) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The last pair of literals is split after \x82 because a hex escape takes in every hex digit
  // that follows, and the next letter is an e.
  for (auto c :
       {Case{"mARY-ann o'NEIL", "Mary-Ann O'Neil"}, Case{"mary-jane o'neil", "Mary-Jane O'Neil"},
        Case{"JOHN", "John"}, Case{"jean paul", "Jean Paul"}, Case{"ZO\x90", "Zo\x82"},
        Case{"x2y", "X2Y"}, Case{"", ""}, Case{"-- ''", "-- ''"},
        // Accented letters are letters: no capital after them.
        Case{"bj\x94rn", "Bj\x94rn"}, Case{"\x81n\x8b", "\x9an\x8b"},
        Case{"\x8dsabel \xe1", "\x8dsabel \xe1"},
        Case{"ren\x82"
             "e-cl\x82o",
             "Ren\x82"
             "e-Cl\x82o"}})
    EXPECT_EQ(NormaliseGivenName(c.typed), c.shown) << c.typed;
}

// The result can be longer than the input: \xe1 becomes SS, so four typed bytes give the five of
// WEISS. Codes that are not letters, such as \x9b, pass through unchanged.
TEST(StudentNames, FamilyNameCapitalsUseTheBaseLetterWhereTheCodePageHasNoCapital) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  for (auto c : {Case{"smith", "SMITH"}, Case{"m\x81ller", "M\x9aLLER"},
                 Case{"\xa5\xa3\xa4"
                      "ez",
                      "\xa5U\xa5"
                      "EZ"},  // N tilde, u acute, n tilde
                 Case{"wei\xe1", "WEISS"}, Case{"d'\xa0vila", "D'AVILA"},
                 Case{"\x85\x8d\x95\x97\x98", "AIOUY"}, Case{"o'neil 3rd", "O'NEIL 3RD"},
                 Case{"\x9b\xe0", "\x9b\xe0"}, Case{"", ""}})
    EXPECT_EQ(FamilyNameCapitals(c.typed), c.kept) << c.typed;
}

// Unlike the capitals above, no accent survives here, and symbols and Greek letters are dropped
// instead of kept.
TEST(StudentNames, FileNamesWriteEveryAccentedLetterAsItsBaseLetters) {
  struct Case {
    const char* family;
    const char* base;
  };
  for (auto c : {Case{"M\x9aLLER", "MULLER"}, Case{"\x92SOP", "AESOP"},
                 Case{"STRA\xe1"
                      "E",
                      "STRASSE"},
                 Case{"\x80\x90\xa5", "CEN"}, Case{"\x9b\x9c\x9d\x9e\x9fX", "X"},
                 Case{"\xe0\xe2\xf8Y", "Y"}, Case{"A/../B", "AB"}})
    EXPECT_EQ(FileNameBase(c.family), c.base) << c.family;
}

TEST(StudentNames, SupervisorRecognisedTrimmedInAnyCase) {
  std::string name(sys::kSupervisorName);
  std::string mixed = name;
  // Lowers every second letter, so the match must ignore case letter by letter.
  for (std::size_t i = 0; i < mixed.size(); i += 2) mixed[i] = char(std::tolower(mixed[i]));
  EXPECT_TRUE(IsSupervisorName(name));
  EXPECT_TRUE(IsSupervisorName("  " + mixed + " \t"));
  // A shortened or lengthened name fails, so the whole trimmed name has to match.
  EXPECT_FALSE(IsSupervisorName(name.substr(0, 7)));
  EXPECT_FALSE(IsSupervisorName(name + "X"));
}

// A base is cut to six characters before the number: VAN DYKE loses its blank, becomes VANDYK and
// gives VANDYK1.FGR. A student's base that comes out as SUPERV in any case loses its last letter
// as well. Blanks go first, which is why "SUPER V" is caught while SUPERB is left alone.
TEST(StudentNames, FileNamesFromFamilyNames) {
  auto none = [](const std::string&) { return false; };
  struct Case {
    const char* family;
    FileOwner owner;
    const char* file;
  };
  for (auto c :
       {Case{"SMITH", FileOwner::Student, "SMITH1.FGR"},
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
        Case{".NET", FileOwner::Student, "NET1.FGR"}, Case{". . .A", FileOwner::Student, "A1.FGR"},
        Case{"A.B", FileOwner::Student, "A.B1.FGR"}}) {
    // An empty optional never equals a plain value, so this also fails if no name was made.
    EXPECT_EQ(MakeStudentFileName(c.family, none, c.owner), c.file) << c.family;
  }
}

TEST(StudentNames, NoStudentsFileCountsUpIntoTheSupervisorsNames) {
  std::set<std::string> taken{"SUPER1.FGR", "SUPER2.FGR"};
  auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
  // With the owner left out the student rule applies. SUPER1 and SUPER2 are taken, so the number
  // rises to 3 and the base stays SUPER.
  EXPECT_EQ(MakeStudentFileName("SUPERVIELLE", isTaken), "SUPER3.FGR");
}

TEST(StudentNames, TakenNamesCountUp) {
  std::set<std::string> taken{"SMITH1.FGR", "SMITH2.FGR", "LONGNA1.FGR"};
  auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
  EXPECT_EQ(MakeStudentFileName("SMITH", isTaken), "SMITH3.FGR");
  // The lookup uses the shortened base, so different family names sharing their first six
  // characters count up together.
  EXPECT_EQ(MakeStudentFileName("LONGNAME", isTaken), "LONGNA2.FGR");
  // The lambda holds the set by reference and sees these additions. With 1 to 9 taken, the number
  // grows to two digits.
  for (int i = 1; i <= 9; ++i) taken.insert("AB" + std::to_string(i) + ".FGR");
  EXPECT_EQ(MakeStudentFileName("AB", isTaken), "AB10.FGR");
}

TEST(StudentNames, HostileFamilyNamesStayInTheFolder) {
  auto none = [](const std::string&) { return false; };
  EXPECT_EQ(FileNameBase("../../etc"), "etc");
  EXPECT_EQ(FileNameBase("A/B"), "AB");
  EXPECT_EQ(FileNameBase("..."), "");
  EXPECT_EQ(MakeStudentFileName("../../ETC/X", none), "ETCX1.FGR");
  // The explicit length keeps the NUL bytes; built from the literal alone, the string would end at
  // the first one and be empty.
  const std::string nuls("\0/\0", 3);
  // Nothing usable remains of these once separators, blanks, dots and NULs are gone, so there must
  // be no name at all, not one made of a bare number.
  for (std::string_view hostile :
       {std::string_view(".."), std::string_view("/"), std::string_view("../.."),
        std::string_view(" / .. "), std::string_view("..../"), std::string_view(".../"),
        std::string_view(nuls)})
    EXPECT_FALSE(MakeStudentFileName(hostile, none).has_value()) << hostile;
  for (const char* name : {"../../ETC/X", "A/../B", ".../A", "x/y/z"}) {
    auto made = MakeStudentFileName(name, none);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->find('/'), std::string::npos);
    EXPECT_EQ(made->find(".."), std::string::npos);
  }
}

// Family names as typed (upper-cased by the dialog; written here in UTF-8 and
// turned into code page 437) and the file names they give; none where the
// dialog says "Invalid File Name".
TEST(StudentNames, FileNamesArePlainAsciiAndHoldALetter) {
  auto none = [](const std::string&) { return false; };
  struct Case {
    const char* family;
    std::optional<std::string> file;
  };
  // Replacement by base letters comes before the cut to six: STRAUß becomes STRAUSS, then STRAUS.
  // Digits, hyphens and apostrophes are kept beside a letter, as in A7, but cannot make a name by
  // themselves, as 1234 shows.
  for (const auto& c : {
           Case{"MÜLLER", "MULLER1.FGR"},
           Case{"JOSÉ", "JOSE1.FGR"},
           Case{"Éèêë", "EEEE1.FGR"},
           Case{"ÑUÑEZ", "NUNEZ1.FGR"},
           Case{"ÇçA", "CCA1.FGR"},
           Case{"STRAUß", "STRAUS1.FGR"},  // ß is SS
           Case{"ÆRO", "AERO1.FGR"},
           Case{"áíóúÿ", "AIOUY1.FGR"},
           Case{"─═BOX│", "BOX1.FGR"},  // box drawing is left out
           Case{"£¥CASH", "CASH1.FGR"},
           Case{"O'NEIL", "O'NEIL1.FGR"},
           Case{"SMITH-JONES", "SMITH-1.FGR"},
           Case{".HIDDEN", "HIDDEN1.FGR"},
           Case{"A7", "A71.FGR"},
           Case{"..", std::nullopt},
           Case{".", std::nullopt},
           Case{"...", std::nullopt},
           Case{"---", std::nullopt},
           Case{"1234", std::nullopt},
           Case{"' - '", std::nullopt},
           Case{"¢£¥", std::nullopt},
           Case{"αΓπ", std::nullopt},  // no base letter
           Case{"\x7f", std::nullopt},
       })
    EXPECT_EQ(MakeStudentFileName(platform::utf8ToCp437(c.family), none), c.file) << c.family;
}

TEST(StudentNames, EveryCodeGivesOnlyPrintableAsciiInAFileName) {
  auto none = [](const std::string&) { return false; };
  for (int code = 0; code < 256; ++code) {
    // A and B supply the required letter, so a name must result whatever code stands between them.
    // The count-and-character constructor keeps code 0 as a real byte.
    std::string family = "A" + std::string(1, char(code)) + "B";
    auto made = MakeStudentFileName(family, none);
    ASSERT_TRUE(made.has_value()) << code;
    for (char c : *made) {
      EXPECT_GT(static_cast<unsigned char>(c), 32) << code;
      // Without the cast, codes from 128 up would be negative where char is signed and would pass
      // this bound.
      EXPECT_LT(static_cast<unsigned char>(c), 127) << code;
      EXPECT_NE(c, '/') << code;
    }
  }
}

TEST(StudentNames, FileNamesCompareWithoutCase) {
  EXPECT_TRUE(SameFileName("smith1.fgr", "SMITH1.FGR"));
  EXPECT_FALSE(SameFileName("SMITH1.FGR", "SMITH2.FGR"));
}

}  // namespace
}  // namespace course
