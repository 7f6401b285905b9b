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

inline constexpr int kPromptCount = 247;

// In stored order. The last entry, "End", is an ordinary entry; only its place
// marks the end of the table.
inline constexpr std::array<PromptSpec, kPromptCount> kPrompts{{
    {43, " Press F1 for Help,  Alt-E to Exit         "},  // 1
    {25, "Press Any Key to Continue"},  // 2
    {23, "Enter your Name Details"},  // 3
    {46, "Press RETURN to accept or ESC to correct entry"},  // 4
    {20, "Start Date          "},  // 5
    {20, "Enter Given Name(s) "},  // 6
    {20, "Enter Family Name   "},  // 7
    {10, "New Person"},  // 8
    {44, "Instructions must only follow .EXER commands"},  // 9
    {33, "Too many exercise lines in course"},  // 10
    {34, "Unrecognised dot command in course"},  // 11
    {40, "First Exercise Line is not a dot command"},  // 12
    {57, ".NUMBER command missing OR Incorrect number of exercises "},  // 13
    {42, "Course file has been incompatibly modified"},  // 14
    {22, "Course Analysis Failed"},  // 15
    {66, "No of Exercise Lines stored in course file different from Analysis"},  // 16
    {25, "Lessons and Exercises"},  // 17
    {30, "Existing Fingerly Students"},  // 18
    {66, "ESCAPE to leave OR \x18\x19 PgUp,PgDn then RETURN to select"},  // 19
    {48, "Duplicate Names not allowed: Please ReEnter Name"},  // 20
    {40, "Maximum number of users reached"},  // 21
    {25, "Enter the Lesson Number"},  // 22
    {25, "Enter the Exercise Number"},  // 23
    {25, "Enter the Line Number"},  // 24
    {16, "Change Exercise "},  // 25
    {17, "Instructions for "},  // 26
    {10, ": Lesson #"},  // 27
    {12, ", Exercise #"},  // 28
    {8, ", Line #"},  // 29
    {6, "FULL "},  // 30
    {6, "PgDn "},  // 31
    {7, "PgDn, \x19"},  // 32
    {24, "Press F9 to Do Exercise "},  // 33
    {10, "PgDn,PgUp "},  // 34
    {14, "PgDn,PgUp, \x18\x19 "},  // 35
    {6, "PgUp "},  // 36
    {7, "PgUp, \x18"},  // 37
    {70, "Press F1 for HELP, F9 to DO exercise, F10 for MENU, Alt-E to EXIT "},  // 38
    {70, "Press F1 for HELP, ESC to STOP exercise, F10 for MENU, Alt-E to EXIT "},  // 39
    {44, "Press F1 for HELP, ESC to STOP exercise "},  // 40
    {44, "Press F1 for HELP, Any Other Key to CONTINUE"},  // 41
    {19, " More Text Follows "},  // 42
    {60, " Select Function or Press ESC or F10 to leave menu "},  // 43
    {19, " No More Text      "},  // 44
    {21, "Abort Printing(Y/N)? "},  // 45
    {50, "Do you want to sent output to Printer(Y/N)? "},  // 46
    {50, "Is the Printer Ready(Y/N)? "},  // 47
    {25, "TYPING EXERCISE: Course "},  // 48
    {9, "Student: "},  // 49
    {16, "Details for  "},  // 50
    {12, "  produced "},  // 51
    {78, "                                    Last attempt     Averages all attempts"},  // 52
    {78, "  Lssn Exer Line Attpts  Date       WPM   Mstk   Peak    WPM   Mstk  Comptd"},  // 53
    {30, "FINGERLY STATISTICS: Course "},  // 54
    {60, "Do you want to see results for Today's Work Only (Y/N)? "},  // 55
    {6, "Comptd"},  // 56
    {50, "WORD PROCESSING Mode - RETURN key is optional"},  // 57
    {50, "You must use the RETURN key                  "},  // 58
    {3, " go"},  // 59
    {5, " goes"},  // 60
    {13, "You have had "},  // 61
    {22, " at this exercise"},  // 62
    {13, "Do this line "},  // 63
    {7, " times "},  // 64
    {5, "with "},  // 65
    {10, "% accuracy"},  // 66
    {5, " and "},  // 67
    {13, " WPM"},  // 68
    {14, "Line not found"},  // 69
    {13, " at this line"},  // 70
    {11, "There were "},  // 71
    {30, " characters typed."},  // 72
    {9, "You took "},  // 73
    {8, " seconds"},  // 74
    {9, "You had  "},  // 75
    {9, " Mistakes"},  // 76
    {15, "Your speed was "},  // 77
    {22, " WPM and accuracy was "},  // 78
    {15, "Required speed "},  // 79
    {21, " WPM and accuracy is "},  // 80
    {23, "Your fastest speed was "},  // 81
    {26, "You completed this line OK"},  // 82
    {28, "You have completed this line"},  // 83
    {28, "You have "},  // 84
    {28, " mistake(s) remaining."},  // 85
    {28, "You typed "},  // 86
    {28, " characters."},  // 87
    {30, "Initial Errors: "},  // 88
    {17, "The exercise had "},  // 89
    {15, " characters."},  // 90
    {13, "Text to Type "},  // 91
    {50, "                            START AT ANY TIME"},  // 92
    {32, "ERROR CLASSIFICATION"},  // 93
    {32, "Spelling ...................   0"},  // 94
    {32, "Word Transposition .........   0"},  // 95
    {32, "Extra Words ................   0"},  // 96
    {32, "Joined Words ...............   0"},  // 97
    {32, "Missing Words ..............   0"},  // 98
    {32, "Split Words ................   0"},  // 99
    {32, ">2 Consecutive Missing Words   0"},  // 100
    {32, ">2 Consecutive Extra Words .   0"},  // 101
    {18, "Total Mistakes   0"},  // 102
    {32, "Spacing Incorrect ..........   0"},  // 103
    {33, "Type EXIT to return to Fingerly"},  // 104
    {14, "Approximately "},  // 105
    {17, "K Bytes available"},  // 106
    {44, "Enter unshifted key value then press RETURN."},  // 107
    {29, "RETURN alone exits function. "},  // 108
    {51, "Cannot configure line drawing characters or"},  // 109
    {51, "Character not on Keyboard. Modify screen display"},  // 110
    {51, "with screen painting program."},  // 111
    {51, "If wrong character is highlit or you do not want to"},  // 112
    {21, "change, press RETURN."},  // 113
    {51, "Else enter ASCII code for shifted key then RETURN "},  // 114
    {51, "Shifted key is already on keyboard unshifted."},  // 115
    {51, "Change Keyboard Screen and Rerun"},  // 116
    {55, "Keyboard should show all keys with their shifted values"},  // 117
    {51, "Hold down or Switch ON/OFF the Special Keys"},  // 118
    {51, "If the special keys are highlit then the Key"},  // 119
    {51, "configuration is Correct"},  // 120
    {18, "Help not Available"},  // 121
    {5, "File "},  // 122
    {13, "Instructions "},  // 123
    {25, "Thanks for using FINGERLY"},  // 124
    {40, "Fingerly Identification String not Found"},  // 125
    {20, "Invalid Parameters"},  // 126
    {40, "Insufficient Memory to Load Editor"},  // 127
    {3, "YES"},  // 128
    {3, " NO"},  // 129
    {12, "Enter Value "},  // 130
    {21, "Change Basic Defaults"},  // 131
    {46, "ESCAPE to leave OR \x18\x19 RETURN to select"},  // 132
    {20, "Message Window"},  // 133
    {21, " Configurable Parts"},  // 134
    {76, "Esc leaves, RETURN selects, Use Numeric Key Pad to move cursor"},  // 135
    {30, "Colour Configuration Table"},  // 136
    {30, "Translate Prompts"},  // 137
    {70, "ESC leaves translate, RETURN to edit \x18\x19 PgUp, PgDn, Home, End"},  // 138
    {70, "ESC leaves edit with no change, RETURN accepts changes             "},  // 139
    {3, " AM"},  // 140
    {3, " PM"},  // 141
    {10, "January"},  // 142
    {10, "February"},  // 143
    {10, "March"},  // 144
    {10, "April"},  // 145
    {10, "May"},  // 146
    {10, "June"},  // 147
    {10, "July"},  // 148
    {10, "August"},  // 149
    {10, "September"},  // 150
    {10, "October"},  // 151
    {10, "November"},  // 152
    {10, "December"},  // 153
    {10, "Sunday"},  // 154
    {10, "Monday"},  // 155
    {10, "Tuesday"},  // 156
    {10, "Wednesday"},  // 157
    {10, "Thursday"},  // 158
    {10, "Friday"},  // 159
    {10, "Saturday"},  // 160
    {47, "Line beep ................................ YES "},  // 161
    {47, "Beep available ........................... YES "},  // 162
    {47, "Highlight next characters to type ........ YES "},  // 163
    {47, "Carriage return needed when typing prose .  NO "},  // 164
    {47, "Type exercise in full screen display .....  NO "},  // 165
    {47, "See menu .................................  NO "},  // 166
    {47, "See instructions once ....................  NO "},  // 167
    {47, "Allow typing to continue when key wrong ..  NO "},  // 168
    {47, "See keyboard (else instructions ) ........ YES "},  // 169
    {47, "Use mouse if available ...................  NO "},  // 170
    {47, "Beep frequency ( in hertz )............. 440   "},  // 171
    {47, "Beep duration ( in milliseconds ) ...... 50    "},  // 172
    {47, "Keyboard layout ................. IBMPCRN.KEY  "},  // 173
    {47, "Default initial course file ..... KEYS.CRS     "},  // 174
    {22, "Menu Attributes"},  // 175
    {22, "KeyBoard Attributes"},  // 176
    {22, "Instruction Window"},  // 177
    {22, "Main Display Window"},  // 178
    {22, "Prose Source Window   "},  // 179
    {22, "Go to Lesson Window"},  // 180
    {22, "Error Message Window"},  // 181
    {22, "Log On Windows"},  // 182
    {22, "Lesson Index Window"},  // 183
    {22, "Directory Pick List"},  // 184
    {22, "Help Window"},  // 185
    {22, "Configuration Tables"},  // 186
    {22, "Pop Up Windows"},  // 187
    {22, "CopyRight Notice"},  // 188
    {22, "Editor"},  // 189
    {20, "Do (F9)"},  // 190
    {20, "Move"},  // 191
    {20, "Prior (F3)"},  // 192
    {20, "Next (F4)"},  // 193
    {20, "First (Alt-F3)"},  // 194
    {20, "Last (Alt-F4)"},  // 195
    {20, "Go to (Alt-F2)"},  // 196
    {20, "Lesson Index (F2)"},  // 197
    {20, "Utilities"},  // 198
    {20, "Display (Alt-F9)"},  // 199
    {20, "Type Fullscreen (F7)"},  // 200
    {20, "Keybd or Instns (F8)"},  // 201
    {20, "New Course (F5)"},  // 202
    {20, "Statistics (F6)"},  // 203
    {20, "Editor (Alt-F5)"},  // 204
    {20, "Operating System"},  // 205
    {20, "Configure"},  // 206
    {20, "Basic Defaults"},  // 207
    {20, "Restore Defaults"},  // 208
    {20, "Colour Settings"},  // 209
    {20, "Modify Keys"},  // 210
    {20, "Display Shifted Keys"},  // 211
    {20, "Test Special Keys"},  // 212
    {20, "Translate Prompts"},  // 213
    {20, "Make Help File"},  // 214
    {20, "Save to Fingerly"},  // 215
    {20, "Help (F1)"},  // 216
    {20, "Exit (Alt-E)"},  // 217
    {40, " F i n g e r l y   M e n u "},  // 218
    {77, "Start the Exercise"},  // 219
    {77, "Control to movement to difference exercises"},  // 220
    {77, "Move to Previous Exercise"},  // 221
    {77, "Move to Next Exercise"},  // 222
    {77, "Move to First Exercise in Course"},  // 223
    {77, "Move to Last Exercise in Course"},  // 224
    {77, "Go to selected Exercise in Course"},  // 225
    {77, "Choose Exercise from a Lesson Index"},  // 226
    {77, "Additional Commands related to Exercises"},  // 227
    {77, "Display Results of Exercise Line"},  // 228
    {77, "Switch between full and half size display screens"},  // 229
    {77, "Switch between seeing keyboard and seeing instructions"},  // 230
    {77, "Change to a New or Different Course"},  // 231
    {77, "Display and (optionally) Print Statistics for the Current Course"},  // 232
    {77, "Word Processor to provide the opportunity to type any text"},  // 233
    {77, "Enter the MSDOS Operating System"},  // 234
    {77, "Course Changes, Statistics and Configuration Routines"},  // 235
    {77, "See and Modify Basic Fingerly Defaults"},  // 236
    {77, "Restore Basic Defaults to their original values, except Key and Course"},  // 237
    {77, "Change the Colours associated with Fingerly (NOT for Monochrome)"},  // 238
    {77, "Modify shifted key associated with displayed key"},  // 239
    {77, "Display the Keyboard when the SHIFT key is pressed"},  // 240
    {77, "Test to see if the special keys are registered to Fingerly"},  // 241
    {77, "Make Binary Help File. Must be run after changes to FINGERLY.TXT"},  // 242
    {77, "Modify Program Prompts e.g. RETURN -> ENTER or New Language"},  // 243
    {77, "Save All Configurable Components to Fingerly"},  // 244
    {77, "Help Details"},  // 245
    {77, "Exit the Program"},  // 246
    {3, "End"},  // 247
}};

struct ColourItemSpec {
  std::array<std::string_view, 8> names;  // string[6] each
  std::array<std::uint8_t, 8> attrs;
};
using ColourTableSpec = std::array<ColourItemSpec, 15>;

// The colour table the program starts with.
inline constexpr ColourTableSpec kColourTable{{
    // 1 "Menu Attributes"
    {{"Title ", "Window", "Border", "Select", "Help  ", "Hilite", "Disabl", "Shadow"}, {0x2F, 0x03, 0x03, 0x0A, 0x0F, 0x3A, 0x17, 0x17}},
    // 2 "KeyBoard Attributes"
    {{"Title ", "Window", "Border", "Select", "HomeKy", "Unused", "Unused", "Unused"}, {0x0E, 0x1E, 0x1F, 0x4E, 0x7B, 0x17, 0x17, 0x17}},
    // 3 "Instruction Window"
    {{"Title ", "Window", "Border", "Select", "Unused", "Unused", "Unused", "Unused"}, {0x2F, 0x0B, 0x03, 0x70, 0x17, 0x17, 0x17, 0x17}},
    // 4 "Main Display Window"
    {{"Title ", "Window", "Border", "Select", "Hilite", "Unused", "Unused", "Unused"}, {0x2F, 0x0E, 0x03, 0x70, 0x7E, 0x17, 0x17, 0x17}},
    // 5 "Prose Source Window"
    {{"Title ", "Window", "Border", "Select", "Hilite", "Spell ", "Miss  ", "Extra "}, {0x2F, 0x0A, 0x03, 0x70, 0x1E, 0x0F, 0x0B, 0x0C}},
    // 6 "Go to Lesson Window"
    {{"Title ", "Window", "Border", "Entry ", "Prompt", "Unused", "Unused", "Unused"}, {0x2F, 0x0E, 0x03, 0x70, 0x0B, 0x17, 0x17, 0x17}},
    // 7 "Error Message Window"
    {{"Title ", "Window", "Border", "Select", "Unused", "Unused", "Unused", "Unused"}, {0x5E, 0x0E, 0x70, 0x70, 0x17, 0x17, 0x17, 0x17}},
    // 8 "Log On Windows"
    {{"Title ", "Window", "Border", "Select", "Hilite", "Help  ", "Unused", "Unused"}, {0x2F, 0x03, 0x03, 0x70, 0x0E, 0x3A, 0x17, 0x17}},
    // 9 "Lesson Index Window"
    {{"Title ", "Window", "Border", "Select", "Unused", "Help  ", "Unused", "Unused"}, {0x2F, 0x03, 0x03, 0x70, 0x17, 0x3A, 0x17, 0x17}},
    // 10 "Directory Pick List"
    {{"Title ", "Window", "Border", "Select", "AltNrm", "AltHi ", "Unused", "Unused"}, {0x30, 0x1B, 0x17, 0x7E, 0x1E, 0x7B, 0x17, 0x17}},
    // 11 "Help Window"
    {{"Title ", "Window", "Border", "^A Txt", "^B Txt", "^C Txt", "SlXRef", "UnXRef"}, {0x7E, 0x4B, 0x71, 0x4E, 0x4F, 0x49, 0x1E, 0x0E}},
    // 12 "Configuration Tables"
    {{"Title ", "Window", "Border", "Select", "Hilite", "Help  ", "Unused", "Unused"}, {0x2F, 0x4B, 0x03, 0x70, 0x5E, 0x70, 0x17, 0x17}},
    // 13 "Pop Up Windows"
    {{"Title ", "Window", "Border", "Select", "AltNrm", "AltHi ", "Unused", "Unused"}, {0x2F, 0x2B, 0x03, 0x70, 0x0E, 0x17, 0x17, 0x17}},
    // 14 "CopyRight Notice"
    {{"Title ", "Window", "Border", "Select", "Hilite", "Unused", "Unused", "Unused"}, {0x2F, 0x4B, 0x03, 0x70, 0x0E, 0x17, 0x17, 0x17}},
    // 15 "Editor"
    {{"Title ", "Window", "Border", "CtrlCh", "Ruler ", "^A Txt", "^B Txt", "^C Txt"}, {0x1F, 0x1E, 0x17, 0x1E, 0x17, 0x2A, 0x2B, 0x2C}},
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
inline constexpr std::string_view kShiftPairs =
    "`~1!2@3#4$5%6^7&8*9(0)-_=+[{]}\\|;:'\",<.>/?";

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
