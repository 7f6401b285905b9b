// A screen with a keyboard picture on it, for the keyboard's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/keyboard_inputs.h"
#include "terminal/headless.h"
#include "terminal/screen.h"

namespace testsupport {

// A layout image from rows of code page 437 text (row 1 first), each cell in
// the keyboard's ordinary attribute; missing rows and columns are blank.
inline std::vector<std::uint8_t> ImageOf(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> image(keyboard::kLayoutBytes);
  for (std::size_t cell = 0; cell < keyboard::kLayoutBytes / 2; ++cell) {
    const std::size_t row = cell / 80, col = cell % 80;
    const bool inside = row < rows.size() && col < rows[row].size();
    image[2 * cell] = inside ? std::uint8_t(rows[row][col]) : ' ';
    image[2 * cell + 1] = 0x1E;
  }
  return image;
}

// A row of blanks with the text placed at the 1-based column.
inline std::string At(int col, std::string_view text, std::string row = {}) {
  if (row.size() < std::size_t(col - 1 + text.size())) row.resize(col - 1 + text.size(), ' ');
  row.replace(std::size_t(col - 1), text.size(), text);
  return row;
}

// A headless screen with a layout loaded the way start-up loads it.
class KeyboardScreen {
 public:
  explicit KeyboardScreen(const std::vector<std::uint8_t>& image,
                          platform::AdapterType adapter = platform::AdapterType::Colour)
      : screen(backendInit(adapter)) {
    keyboard::ResetKeyboardState(state);
    keyboard::ShowKeyboard(screen, state, image, UsShiftTable(), ShippedShiftSets(),
                           ShippedColours(), adapter == platform::AdapterType::Colour);
  }

  keyboard::KeyPainter painter() {
    return keyboard::KeyPainter(screen, state, ShippedShiftSets(), ShippedColours());
  }
  void setFlags(std::uint8_t flags) { backend.setShiftFlags(flags); }

  // The text written at the key of code, as many cells as the label has.
  std::string textAt(std::uint8_t code, std::size_t length) const {
    const keyboard::KeyRecord& r = state.keyMap[code];
    return screen.readText(r.row, r.column, int(length));
  }
  // True when the key of code shows the label in the class's attribute.
  ::testing::AssertionResult shows(std::uint8_t code, std::string_view label, int keyClass) const {
    const keyboard::KeyRecord& r = state.keyMap[code];
    if (!r.hasKey()) return ::testing::AssertionFailure() << "code " << int(code) << " has no key";
    const std::string text = textAt(code, label.size());
    if (text != label)
      return ::testing::AssertionFailure()
             << "code " << int(code) << " shows \"" << text << "\", not \"" << label << "\"";
    const platform::Attr want = ShippedColours().forClass(keyClass);
    for (std::size_t i = 0; i < label.size(); ++i) {
      const platform::Attr got = screen.cell(r.row, r.column + int(i)).attr;
      if (got != want)
        return ::testing::AssertionFailure()
               << "code " << int(code) << " cell " << i << " attr " << std::hex << int(got)
               << ", class " << keyClass << " is " << int(want);
    }
    return ::testing::AssertionSuccess();
  }

  platform::HeadlessBackend backend;
  platform::Screen screen;
  keyboard::KeyboardState state;

 private:
  platform::Backend& backendInit(platform::AdapterType adapter) {
    backend.setAdapter(adapter);
    return backend;
  }
};

}  // namespace testsupport
