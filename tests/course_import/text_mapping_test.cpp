// Outside text into code page 437: UTF-8 or the older encoding, letters the
// code page lacks kept by their base letters and each reported once with its
// count, and a text mostly in another script refused.
#include <gtest/gtest.h>

#include <string>

#include "course_import/text_mapping.h"

namespace {

using course_import::Cp437Writer;
using course_import::DecodeText;
using course_import::LackedCharacter;
using course_import::OlderEncoding;

std::string Written(std::string_view utf8) {
  Cp437Writer writer;
  return writer.line(DecodeText(utf8, OlderEncoding::Latin1).text);
}

TEST(TextMapping, EachCharacterIsWrittenInCodePage437OrByWhatStandsForIt) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       "Gr\x81\xE1"
       "e"},  // ü and ß are in the code page
      {"\xC4\x8D"
       "esk\xC3\xBD",
       "cesky"},  // č ý by their base letters
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "L\xA2"
       "dz"},  // Ł ó ź: ó stays
      {"it\xE2\x80\x99s \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x94 and\xE2\x80\xA6",
       "it's \"quoted\" - and..."},
      {"a\xC2\xA0"
       "b",
       "a b"},  // a no-break space is typed as a blank
      {"soft\xC2\xAD"
       "hyphen",
       "softhyphen"},
      {"e\xCC\x81"
       "t\xC3\xA9",
       "et\x82"},  // a combining accent goes, é stays
      {"x\ty", "x       y"},
      {"bell\x07 and trailing   ", "bell and trailing"},
      {"\xD0\x96"
       "ar",
       "ar"},  // Ж has no form: left out
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.utf8), c.cp437) << c.utf8;
}

TEST(TextMapping, EveryLackedCharacterIsTalliedOnceWithItsCountAndWhatWasWritten) {
  Cp437Writer writer;
  for (const char* line : {"\xC4\x8D\xC4\x8D", "\xC4\x8D \xE2\x80\x99 \xD0\x96", "plain"})
    writer.line(DecodeText(line, OlderEncoding::Latin1).text);
  const std::vector<LackedCharacter> expected = {
      {0x010D, 3, "c"}, {0x0416, 1, ""}, {0x2019, 1, "'"}};
  EXPECT_EQ(writer.lacked(), expected);
}

TEST(TextMapping, AFileThatIsNotUtf8IsReadInItsOlderEncoding) {
  // "é" as Latin-1 (0xE9) and as code page 437 (0x82), and Windows' quote.
  const auto latin1 = DecodeText("caf\xE9 \x93q\x94", OlderEncoding::Latin1);
  EXPECT_FALSE(latin1.utf8);
  EXPECT_EQ(latin1.text, U"caf\u00E9 \u201Cq\u201D");
  const auto cp437 = DecodeText("caf\x82", OlderEncoding::Cp437);
  EXPECT_EQ(cp437.text, U"caf\u00E9");
  const auto utf8 = DecodeText(
      "\xEF\xBB\xBF"
      "caf\xC3\xA9",
      OlderEncoding::Cp437);
  EXPECT_TRUE(utf8.utf8);
  EXPECT_EQ(utf8.text, U"caf\u00E9") << "the byte order mark goes";
  // One byte that is no UTF-8 makes the whole file the older encoding.
  EXPECT_EQ(DecodeText("\xC3\xA9 \xE9", OlderEncoding::Latin1).text, U"\u00C3\u00A9 \u00E9");
}

TEST(TextMapping, LinesEndAtLfCrLfOrALoneCr) {
  EXPECT_EQ(course_import::SplitLines(U"a\nb\r\nc\rd"),
            (std::vector<std::u32string>{U"a", U"b", U"c", U"d"}));
  EXPECT_EQ(course_import::SplitLines(U"a\n\nb\n"), (std::vector<std::u32string>{U"a", U"", U"b"}));
}

TEST(TextMapping, ATextMostlyInLettersWithoutFormIsRefusedNamingItsScript) {
  struct Case {
    const char* utf8;
    bool refused;
    const char* script;
  };
  const Case cases[] = {
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ok", true, "Cyrillic"},  // Привет ok
      {"\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1", true, "Greek"},
      {"\xC4\x8D\xC5\x99\xC5\xA1\xC5\xBE", false, ""},  // Czech: all have base letters
      {"English text with one \xD0\x96", false, "Cyrillic"},
      {"12345 !?", false, ""},
  };
  for (const Case& c : cases) {
    const auto check = course_import::CheckScript(DecodeText(c.utf8, OlderEncoding::Latin1).text);
    EXPECT_EQ(check.refused(), c.refused) << c.utf8;
    EXPECT_EQ(check.script, c.script) << c.utf8;
  }
}

}  // namespace
