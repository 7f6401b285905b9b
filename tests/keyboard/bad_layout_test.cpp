#include <gtest/gtest.h>

#include <random>

#include "keyboard_fixture.h"

namespace keyboard {
namespace {

using testsupport::KeyboardScreen;

// Lights, marks and restores every code under every lock and Ctrl state.
void HighlightEverything(KeyboardScreen& kb) {
  for (std::uint8_t flags : {0x00, 0x04, 0x20, 0x40, 0x64}) {
    kb.setFlags(flags);
    KeyPainter painter = kb.painter();
    for (int c = 0; c < 256; ++c) {
      const std::string one(1, char(c));
      painter.LightKeys(one);
      painter.MarkKeys(one);
      painter.RestoreKeys(one);
    }
  }
}

// Nothing below the keyboard's twelve rows may change.
void ExpectRowsBelowUntouched(const KeyboardScreen& kb) {
  for (int row = 13; row <= platform::kScreenRows; ++row)
    for (int col = 1; col <= platform::kScreenCols; ++col)
      ASSERT_EQ(kb.screen.cell(row, col), (platform::Cell{' ', 0x07})) << row << "," << col;
}

TEST(BadLayout, ShortFileShowsWhatThereIsAndLoads) {
  std::vector<std::uint8_t> image = testsupport::ReadBytes(testsupport::ShippedLayoutPath());
  ASSERT_EQ(image.size(), kLayoutBytes);
  image.resize(2 * 80 * 6 + 1);  // six full rows, row 7 missing all but one character
  KeyboardScreen kb(image);
  EXPECT_TRUE(kb.state.keyMap['q'].hasKey());  // row 5 was read
  EXPECT_FALSE(kb.state.keyMap['a'].hasKey());  // row 7 was not
  EXPECT_EQ(kb.screen.cell(7, 1).ch, image.back());
  EXPECT_EQ(kb.screen.cell(7, 1).attr, 0x07);  // the lone last byte set the character only
  EXPECT_EQ(kb.screen.cell(8, 1), (platform::Cell{' ', 0x07}));
  HighlightEverything(kb);
  ExpectRowsBelowUntouched(kb);
}

TEST(BadLayout, EmptyFileLoads) {
  KeyboardScreen kb(std::vector<std::uint8_t>{});
  for (int c = 1; c < 256; ++c) EXPECT_FALSE(kb.state.keyMap[c].hasKey()) << c;
  HighlightEverything(kb);
  ExpectRowsBelowUntouched(kb);
}

TEST(BadLayout, RandomBytesLoadWithoutHarm) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> image(kLayoutBytes + seed % 3);
    for (auto& b : image) b = std::uint8_t(random());
    KeyboardScreen kb(image);
    for (int c = 0; c < 256; ++c) {
      const KeyRecord& r = kb.state.keyMap[c];
      EXPECT_LE(r.label.size(), 7u);
      EXPECT_LE(r.shiftedLabel.size(), 7u);
      if (r.hasKey()) {
        EXPECT_TRUE(r.row == 3 || r.row == 5 || r.row == 7 || r.row == 9 || r.row == 11);
        EXPECT_LE(r.column, 80);
      }
    }
    EXPECT_LE(kb.state.spaceBarWidth, 80);
    HighlightEverything(kb);
    ExpectRowsBelowUntouched(kb);
  }
}

TEST(BadLayout, LabelsNeverRunIntoTheNextRow) {
  std::vector<std::string> rows(12);
  rows[4] = testsupport::At(74, "Tabulat");  // a seven-letter label from column 74 reaches 80
  rows[6] = testsupport::At(80, "x");  // a key character's label starts at 79
  KeyboardScreen kb(testsupport::ImageOf(rows));
  const platform::Cell nextRow = kb.screen.cell(8, 1);
  kb.painter().LightKeys("x");
  kb.painter().DrawKey("Tabulat", KeyTab, keyclass::Lit);
  EXPECT_EQ(kb.screen.cell(8, 1), nextRow);
  EXPECT_EQ(kb.screen.cell(6, 1), (platform::Cell{' ', 0x1E}));
  EXPECT_EQ(kb.screen.readText(7, 79, 2), " x");
}

}  // namespace
}  // namespace keyboard
