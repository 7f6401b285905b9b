// The configuration as shipped, in readable tables: every prompt with its
// capacity, the colour tables, the settings defaults, the shift table pairs and
// the four shift sets. The configuration block in the program's data is built
// from these at compile time; nothing else writes them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "fingerly_version.h"

namespace sys::shipped {

struct PromptSpec {
  std::uint8_t capacity;
  std::string_view text;  // code page 437; 0x18 and 0x19 are the up and down arrows
};

// In stored order, from shipped_prompts.inc (which also gives every entry its
// name in system/prompts.h). The last entry, "End", is an ordinary entry;
// only its place marks the end of the table.
inline constexpr auto kPrompts = std::to_array<PromptSpec>({
#define FINGERLY_PROMPT(name, capacity, text) {capacity, text},
#include "system/shipped_prompts.inc"
#undef FINGERLY_PROMPT
});

inline constexpr int kPromptCount = int(kPrompts.size());

// The capacities alone, for the program to look up as it runs: the table
// above holds a pointer per text, which a position-independent program must
// relocate at every start, so it is read at compile time only.
inline constexpr auto kPromptCapacities = [] {
  std::array<std::uint8_t, kPrompts.size()> capacities{};
  for (std::size_t i = 0; i < kPrompts.size(); ++i) capacities[i] = kPrompts[i].capacity;
  return capacities;
}();

struct ColourItemSpec {
  std::array<std::string_view, 8> names;  // string[6] each
  std::array<std::uint8_t, 8> attrs;
};
using ColourTableSpec = std::array<ColourItemSpec, 15>;

// The colour table the program starts with.
inline constexpr ColourTableSpec kColourTable{{
    // 1 "Menu Attributes"
    {{"Title ", "Window", "Border", "Select", "Help  ", "Hilite", "Disabl", "Shadow"},
     {0x2F, 0x03, 0x03, 0x0A, 0x0F, 0x3A, 0x17, 0x17}},
    // 2 "KeyBoard Attributes"
    {{"Title ", "Window", "Border", "Select", "HomeKy", "Unused", "Unused", "Unused"},
     {0x0E, 0x1E, 0x1F, 0x4E, 0x7B, 0x17, 0x17, 0x17}},
    // 3 "Instruction Window"
    {{"Title ", "Window", "Border", "Select", "Unused", "Unused", "Unused", "Unused"},
     {0x2F, 0x0B, 0x03, 0x70, 0x17, 0x17, 0x17, 0x17}},
    // 4 "Main Display Window"
    {{"Title ", "Window", "Border", "Select", "Hilite", "Unused", "Unused", "Unused"},
     {0x2F, 0x0E, 0x03, 0x70, 0x7E, 0x17, 0x17, 0x17}},
    // 5 "Prose Source Window"
    {{"Title ", "Window", "Border", "Select", "Hilite", "Spell ", "Miss  ", "Extra "},
     {0x2F, 0x0A, 0x03, 0x70, 0x1E, 0x0F, 0x0B, 0x0C}},
    // 6 "Go to Lesson Window"
    {{"Title ", "Window", "Border", "Entry ", "Prompt", "Unused", "Unused", "Unused"},
     {0x2F, 0x0E, 0x03, 0x70, 0x0B, 0x17, 0x17, 0x17}},
    // 7 "Error Message Window"
    {{"Title ", "Window", "Border", "Select", "Unused", "Unused", "Unused", "Unused"},
     {0x5E, 0x0E, 0x70, 0x70, 0x17, 0x17, 0x17, 0x17}},
    // 8 "Log On Windows"
    {{"Title ", "Window", "Border", "Select", "Hilite", "Help  ", "Unused", "Unused"},
     {0x2F, 0x03, 0x03, 0x70, 0x0E, 0x3A, 0x17, 0x17}},
    // 9 "Lesson Index Window"
    {{"Title ", "Window", "Border", "Select", "Unused", "Help  ", "Unused", "Unused"},
     {0x2F, 0x03, 0x03, 0x70, 0x17, 0x3A, 0x17, 0x17}},
    // 10 "Directory Pick List"
    {{"Title ", "Window", "Border", "Select", "AltNrm", "AltHi ", "Unused", "Unused"},
     {0x30, 0x1B, 0x17, 0x7E, 0x1E, 0x7B, 0x17, 0x17}},
    // 11 "Help Window"
    {{"Title ", "Window", "Border", "^A Txt", "^B Txt", "^C Txt", "SlXRef", "UnXRef"},
     {0x7E, 0x4B, 0x71, 0x4E, 0x4F, 0x49, 0x1E, 0x0E}},
    // 12 "Configuration Tables"
    {{"Title ", "Window", "Border", "Select", "Hilite", "Help  ", "Unused", "Unused"},
     {0x2F, 0x4B, 0x03, 0x70, 0x5E, 0x70, 0x17, 0x17}},
    // 13 "Pop Up Windows"
    {{"Title ", "Window", "Border", "Select", "AltNrm", "AltHi ", "Unused", "Unused"},
     {0x2F, 0x2B, 0x03, 0x70, 0x0E, 0x17, 0x17, 0x17}},
    // 14 "CopyRight Notice"
    {{"Title ", "Window", "Border", "Select", "Hilite", "Unused", "Unused", "Unused"},
     {0x2F, 0x4B, 0x03, 0x70, 0x0E, 0x17, 0x17, 0x17}},
    // 15 "Editor"
    {{"Title ", "Window", "Border", "CtrlCh", "Ruler ", "^A Txt", "^B Txt", "^C Txt"},
     {0x1F, 0x1E, 0x17, 0x1E, 0x17, 0x2A, 0x2B, 0x2C}},
}};

// The colour part of the built-in default settings: the shipped table, except
// that the prose window's three error-class colours are unused.
inline constexpr ColourTableSpec kDefaultColourTable = [] {
  ColourTableSpec table = kColourTable;
  for (int slot = 5; slot < 8; ++slot) {
    table[4].names[slot] = "Unused";
    table[4].attrs[slot] = 0x17;
  }
  return table;
}();

// The fixed colours of a monochrome screen (before the adapter's mapping).
inline constexpr std::array<std::array<std::uint8_t, 8>, 15> kMonochromeAttrs{{
    {0x2F, 0x03, 0x03, 0x0A, 0x0F, 0x3A, 0x00, 0x00},
    {0x0E, 0x1E, 0x1F, 0x4E, 0x01, 0x17, 0x00, 0x00},
    {0x2F, 0x0B, 0x03, 0x70, 0x11, 0x11, 0x00, 0x00},
    {0x2F, 0x0E, 0x03, 0x70, 0x7E, 0x11, 0x00, 0x00},
    {0x0F, 0x07, 0x07, 0x70, 0x70, 0x78, 0x00, 0x00},
    {0x2F, 0x4E, 0x03, 0x70, 0x0E, 0x11, 0x00, 0x00},
    {0x5E, 0x0E, 0x70, 0x70, 0x11, 0x11, 0x00, 0x00},
    {0x2F, 0x03, 0x03, 0x70, 0x0E, 0x3A, 0x00, 0x00},
    {0x2F, 0x03, 0x03, 0x70, 0x11, 0x3A, 0x00, 0x00},
    {0x0F, 0x07, 0x07, 0x70, 0x0F, 0x78, 0x00, 0x00},
    {0x0F, 0x07, 0x07, 0x70, 0x0F, 0x78, 0x00, 0x00},
    {0x0F, 0x07, 0x07, 0x70, 0x0F, 0x78, 0x00, 0x00},
    {0x2F, 0x2B, 0x03, 0x70, 0x0E, 0x11, 0x00, 0x00},
    {0x2F, 0x4B, 0x03, 0x70, 0x0E, 0x11, 0x00, 0x00},
    {0x70, 0x07, 0x0F, 0x70, 0x07, 0x07, 0x07, 0x07},
}};
inline constexpr std::array<std::string_view, 8> kMonochromeNames{
    "Title ", "Window", "Border", "Select", "Hilite", "Help  ", "Disabl", "Shadow"};

// The per-student settings as shipped (and restored by Restore Defaults).
struct SettingsSpec {
  std::string_view versionText = kProgramVersion;  // project(VERSION) in CMakeLists.txt
  std::array<bool, 10> flags{true, true, true, false, false, false, false, false, true, false};
  std::uint16_t beepFrequency = 440;
  std::uint16_t beepDuration = 50;
};
inline constexpr SettingsSpec kSettings{};
inline constexpr std::string_view kKeyboardLayoutFile = "IBMPCRN.KEY";
inline constexpr std::string_view kDefaultCourseFile = "KEYS.CRS";

// The keys of a US keyboard that give two characters: unshifted, shifted.
// Letters pair with their capitals besides these.
inline constexpr std::string_view kShiftPairs = "`~1!2@3#4$5%6^7&8*9(0)-_=+[{]}\\|;:'\",<.>/?";

// The keypad codes of the on-screen keyboard and the characters they carry.
inline constexpr int kFirstKeypadCode = 188;
inline constexpr std::string_view kKeypadChars = "0123456789+-.*/";

// The four stored shift sets: which characters are typed with the left or the
// right Shift key, with Caps Lock off and on.
inline constexpr std::array<std::string_view, 4> kShiftSets{
    "\"()*+:<>?HIJKLMNOPUY_{}~",
    "!#$%&@ABCDEFGQRSTVWXZ^|",
    "',-./089;=[]`hijklmnopuy",
    "1234567\\abcdefgqrstvwxz",
};

}  // namespace sys::shipped
