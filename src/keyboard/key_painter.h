// Drawing single keys of the on-screen keyboard and lighting the key of a
// character: the Shift key of the other hand for a shifted character, and the
// Caps Lock, Num Lock and Ctrl keys following the real keyboard's shift flags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "keyboard/key_map.h"
#include "terminal/screen.h"

namespace keyboard {

// The home row of the US keyboard, lit on a monochrome screen.
inline constexpr std::string_view kHomeRowChars = "asdfjkl;";

// The attributes of the drawing classes (from the keyboard's colour item).
struct KeyColours {
  platform::Attr ordinary = 0x1E;  // class 1, "Window"
  platform::Attr marked = 0x17;  // class 2, the first "Unused"
  platform::Attr lit = 0x4E;  // class 4, "Select"
  platform::Attr homeRow = 0x7B;  // class 5, "HomeKy"
  platform::Attr forClass(int keyClass) const;
};

// Draws into the screen's current write target with the state it is given.
// Cheap to make: callers build one per operation.
class KeyPainter {
 public:
  KeyPainter(platform::Screen& screen, KeyboardState& state, const StoredShiftSets& sets,
             const KeyColours& colours)
      : screen_(screen), state_(state), sets_(sets), colours_(colours) {}

  // Writes the label at the key of code in the colour of the class, with the
  // cursor hidden and left where it is. A code without a key shows nothing.
  void DrawKey(std::string_view label, std::uint8_t code, int keyClass);
  // The space bar, then every other key with its label in its own class.
  void DrawAllKeys();
  // Every key as after loading: DrawAllKeys, and on a monochrome screen the
  // home keys lit once more in their class.
  void drawKeysAtRest(std::string_view homeKeys, bool colourScreen);
  // Lights (class 4), marks (class 2) or restores (own class) one character's key.
  // A character typed with AltGr lights AltGr too, the key showing the
  // character; one made with a dead key lights the dead key (with its Shift or
  // AltGr) and then the letter's key.
  void HighlightKey(std::uint8_t ch, int keyClass);
  void LightKeys(std::string_view text);
  void MarkKeys(std::string_view text);
  void RestoreKeys(std::string_view text);
  // The working shift sets as they are with Caps Lock off.
  void loadCapsOffSets();

 private:
  void drawSpaceBar(int keyClass);
  void drawLetterKeys(bool shifted);
  void followCapsLock(bool on);
  void followNumLock(bool on);
  void followCtrl(bool down);
  void drawCharKey(std::uint8_t ch, int keyClass, std::uint8_t shiftKey);
  void highlightOneStroke(std::uint8_t ch, int keyClass);
  void highlightAltGr(std::uint8_t ch, const sys::KeyStroke& stroke, int keyClass);
  void highlightDeadKey(const sys::KeyStroke& stroke, int keyClass, bool atRest);
  int ownClassOf(std::uint8_t ch) const;

  platform::Screen& screen_;
  KeyboardState& state_;
  StoredShiftSets sets_;
  KeyColours colours_;
};

// capsState and numState as at start-up: both off.
void ResetKeyboardState(KeyboardState& state);

// Steps 2 to 6 of loading a layout, given its bytes: shows the image, sets the
// Caps-Lock-off shift sets, builds the key map and draws every key; on a
// monochrome screen the home-row keys are lit once more in their class.
void ShowKeyboard(platform::Screen& screen, KeyboardState& state,
                  std::span<const std::uint8_t> image, const ShiftTable& shiftTable,
                  const StoredShiftSets& sets, const KeyColours& colours, bool colourScreen);

struct LayoutKeys;

// The same for a layout that brings what its keys type (layout_keys.h): the
// character records, the strokes and the shift sets come from it, the special
// keys from the picture. A picture that does not match it is said in error
// and nothing but the image is shown.
bool ShowLayoutKeyboard(platform::Screen& screen, KeyboardState& state,
                        std::span<const std::uint8_t> image, const LayoutKeys& keys,
                        const ShiftTable& shiftTable, const KeyColours& colours, bool colourScreen,
                        std::string& error);

}  // namespace keyboard
