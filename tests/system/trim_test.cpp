/*
 * Runs a table of texts through TrimControls and compares each result with its expected text; a
 * mismatch prints the quoted input.
 */
#include "system/trim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TrimControls, CodesUpToBlankGoFromBothEndsOnly) {
  struct Case {
    // std::string instead of char pointers lets the 8-byte case start with a zero byte.
    std::string text, trimmed;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"Ann", "Ann"},
      {"  Ann Lee \t", "Ann Lee"},
      {std::string("\0\x01 Ann\r\n", 8), "Ann"},
      {"\x1F"
       "a b\x7F",
       "a b\x7F"},  // 127 is no control character here
      {"\xE1t\xE9 ", "\xE1t\xE9"},  // code page 437 letters stay
      {" a\tb ", "a\tb"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(sys::TrimControls(c.text)), c.trimmed) << "\"" << c.text << "\"";
}

}  // namespace
