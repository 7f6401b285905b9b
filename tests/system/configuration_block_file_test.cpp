// Reads the built program file, finds the configuration block by its
// identification field and checks every part of it at its offset against the
// shipped tables written out here, with a reader of its own.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

// The capacities of the 247 entries, in stored order.
constexpr int kCapacities[] = {
    43, 25, 23, 46, 20, 20, 20, 10, 44, 33, 34, 40, 57, 42, 22, 66, 25, 30, 66, 48, 40, 25, 25,
    25, 16, 17, 10, 12, 8,  6,  6,  7,  24, 10, 14, 6,  7,  70, 70, 44, 44, 19, 60, 19, 21, 50,
    50, 25, 9,  16, 12, 78, 78, 30, 60, 6,  50, 50, 3,  5,  13, 22, 13, 7,  5,  10, 5,  13, 14,
    13, 11, 30, 9,  8,  9,  9,  15, 22, 15, 21, 23, 26, 28, 28, 28, 28, 28, 30, 17, 15, 13, 50,
    32, 32, 32, 32, 32, 32, 32, 32, 32, 18, 32, 33, 14, 17, 44, 29, 51, 51, 51, 51, 21, 51, 51,
    51, 55, 51, 51, 51, 18, 5,  13, 25, 40, 20, 40, 3,  3,  12, 21, 46, 20, 21, 76, 30, 30, 70,
    70, 3,  3,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 47,
    47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
    20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 40, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77,
    77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 3,
};

// The shipped texts, in stored order.
constexpr const char* kTexts[] = {
    " Press F1 for Help,  Alt-E to Exit         ",
    "Press Any Key to Continue",
    "Enter your Name Details",
    "Press RETURN to accept or ESC to correct entry",
    "Start Date          ",
    "Enter Given Name(s) ",
    "Enter Family Name   ",
    "New Person",
    "Instructions must only follow .EXER commands",
    "Too many exercise lines in course",
    "Unrecognised dot command in course",
    "First Exercise Line is not a dot command",
    ".NUMBER command missing OR Incorrect number of exercises ",
    "Course file has been incompatibly modified",
    "Course Analysis Failed",
    "No of Exercise Lines stored in course file different from Analysis",
    "Lessons and Exercises",
    "Existing Fingerly Students",
    "ESCAPE to leave OR \x18\x19 PgUp,PgDn then RETURN to select",
    "Duplicate Names not allowed: Please ReEnter Name",
    "Maximum number of users reached",
    "Enter the Lesson Number",
    "Enter the Exercise Number",
    "Enter the Line Number",
    "Change Exercise ",
    "Instructions for ",
    ": Lesson #",
    ", Exercise #",
    ", Line #",
    "FULL ",
    "PgDn ",
    "PgDn, \x19",
    "Press F9 to Do Exercise ",
    "PgDn,PgUp ",
    "PgDn,PgUp, \x18\x19 ",
    "PgUp ",
    "PgUp, \x18",
    "Press F1 for HELP, F9 to DO exercise, F10 for MENU, Alt-E to EXIT ",
    "Press F1 for HELP, ESC to STOP exercise, F10 for MENU, Alt-E to EXIT ",
    "Press F1 for HELP, ESC to STOP exercise ",
    "Press F1 for HELP, Any Other Key to CONTINUE",
    " More Text Follows ",
    " Select Function or Press ESC or F10 to leave menu ",
    " No More Text      ",
    "Abort Printing(Y/N)? ",
    "Do you want to sent output to Printer(Y/N)? ",
    "Is the Printer Ready(Y/N)? ",
    "TYPING EXERCISE: Course ",
    "Student: ",
    "Details for  ",
    "  produced ",
    "                                    Last attempt     Averages all attempts",
    "  Lssn Exer Line Attpts  Date       WPM   Mstk   Peak    WPM   Mstk  Comptd",
    "FINGERLY STATISTICS: Course ",
    "Do you want to see results for Today's Work Only (Y/N)? ",
    "Comptd",
    "WORD PROCESSING Mode - RETURN key is optional",
    "You must use the RETURN key                  ",
    " go",
    " goes",
    "You have had ",
    " at this exercise",
    "Do this line ",
    " times ",
    "with ",
    "% accuracy",
    " and ",
    " WPM",
    "Line not found",
    " at this line",
    "There were ",
    " characters typed.",
    "You took ",
    " seconds",
    "You had  ",
    " Mistakes",
    "Your speed was ",
    " WPM and accuracy was ",
    "Required speed ",
    " WPM and accuracy is ",
    "Your fastest speed was ",
    "You completed this line OK",
    "You have completed this line",
    "You have ",
    " mistake(s) remaining.",
    "You typed ",
    " characters.",
    "Initial Errors: ",
    "The exercise had ",
    " characters.",
    "Text to Type ",
    "                            START AT ANY TIME",
    "ERROR CLASSIFICATION",
    "Spelling ...................   0",
    "Word Transposition .........   0",
    "Extra Words ................   0",
    "Joined Words ...............   0",
    "Missing Words ..............   0",
    "Split Words ................   0",
    ">2 Consecutive Missing Words   0",
    ">2 Consecutive Extra Words .   0",
    "Total Mistakes   0",
    "Spacing Incorrect ..........   0",
    "Type EXIT to return to Fingerly",
    "Approximately ",
    "K Bytes available",
    "Enter unshifted key value then press RETURN.",
    "RETURN alone exits function. ",
    "Cannot configure line drawing characters or",
    "Character not on Keyboard. Modify screen display",
    "with screen painting program.",
    "If wrong character is highlit or you do not want to",
    "change, press RETURN.",
    "Else enter ASCII code for shifted key then RETURN ",
    "Shifted key is already on keyboard unshifted.",
    "Change Keyboard Screen and Rerun",
    "Keyboard should show all keys with their shifted values",
    "Hold down or Switch ON/OFF the Special Keys",
    "If the special keys are highlit then the Key",
    "configuration is Correct",
    "Help not Available",
    "File ",
    "Instructions ",
    "Thanks for using FINGERLY",
    "Fingerly Identification String not Found",
    "Invalid Parameters",
    "Insufficient Memory to Load Editor",
    "YES",
    " NO",
    "Enter Value ",
    "Change Basic Defaults",
    "ESCAPE to leave OR \x18\x19 RETURN to select",
    "Message Window",
    " Configurable Parts",
    "Esc leaves, RETURN selects, Use Numeric Key Pad to move cursor",
    "Colour Configuration Table",
    "Translate Prompts",
    "ESC leaves translate, RETURN to edit \x18\x19 PgUp, PgDn, Home, End",
    "ESC leaves edit with no change, RETURN accepts changes             ",
    " AM",
    " PM",
    "January",
    "February",
    "March",
    "April",
    "May",
    "June",
    "July",
    "August",
    "September",
    "October",
    "November",
    "December",
    "Sunday",
    "Monday",
    "Tuesday",
    "Wednesday",
    "Thursday",
    "Friday",
    "Saturday",
    "Line beep ................................ YES ",
    "Beep available ........................... YES ",
    "Highlight next characters to type ........ YES ",
    "Carriage return needed when typing prose .  NO ",
    "Type exercise in full screen display .....  NO ",
    "See menu .................................  NO ",
    "See instructions once ....................  NO ",
    "Allow typing to continue when key wrong ..  NO ",
    "See keyboard (else instructions ) ........ YES ",
    "Use mouse if available ...................  NO ",
    "Beep frequency ( in hertz )............. 440   ",
    "Beep duration ( in milliseconds ) ...... 50    ",
    "Keyboard layout ................. IBMPCRN.KEY  ",
    "Default initial course file ..... KEYS.CRS     ",
    "Menu Attributes",
    "KeyBoard Attributes",
    "Instruction Window",
    "Main Display Window",
    "Prose Source Window   ",
    "Go to Lesson Window",
    "Error Message Window",
    "Log On Windows",
    "Lesson Index Window",
    "Directory Pick List",
    "Help Window",
    "Configuration Tables",
    "Pop Up Windows",
    "CopyRight Notice",
    "Editor",
    "Do (F9)",
    "Move",
    "Prior (F3)",
    "Next (F4)",
    "First (Alt-F3)",
    "Last (Alt-F4)",
    "Go to (Alt-F2)",
    "Lesson Index (F2)",
    "Utilities",
    "Display (Alt-F9)",
    "Type Fullscreen (F7)",
    "Keybd or Instns (F8)",
    "New Course (F5)",
    "Statistics (F6)",
    "Editor (Alt-F5)",
    "Operating System",
    "Configure",
    "Basic Defaults",
    "Restore Defaults",
    "Colour Settings",
    "Modify Keys",
    "Display Shifted Keys",
    "Test Special Keys",
    "Translate Prompts",
    "Make Help File",
    "Save to Fingerly",
    "Help (F1)",
    "Exit (Alt-E)",
    " F i n g e r l y   M e n u ",
    "Start the Exercise",
    "Control to movement to difference exercises",
    "Move to Previous Exercise",
    "Move to Next Exercise",
    "Move to First Exercise in Course",
    "Move to Last Exercise in Course",
    "Go to selected Exercise in Course",
    "Choose Exercise from a Lesson Index",
    "Additional Commands related to Exercises",
    "Display Results of Exercise Line",
    "Switch between full and half size display screens",
    "Switch between seeing keyboard and seeing instructions",
    "Change to a New or Different Course",
    "Display and (optionally) Print Statistics for the Current Course",
    "Word Processor to provide the opportunity to type any text",
    "Enter the MSDOS Operating System",
    "Course Changes, Statistics and Configuration Routines",
    "See and Modify Basic Fingerly Defaults",
    "Restore Basic Defaults to their original values, except Key and Course",
    "Change the Colours associated with Fingerly (NOT for Monochrome)",
    "Modify shifted key associated with displayed key",
    "Display the Keyboard when the SHIFT key is pressed",
    "Test to see if the special keys are registered to Fingerly",
    "Make Binary Help File. Must be run after changes to FINGERLY.TXT",
    "Modify Program Prompts e.g. RETURN -> ENTER or New Language",
    "Save All Configurable Components to Fingerly",
    "Help Details",
    "Exit the Program",
    "End",
};

// One colour item in the order it is stored: the eight names come first, then the eight attribute
// bytes, and slot n of one belongs to slot n of the other.
struct ExpectedItem {
  const char* names[8];
  std::uint8_t attrs[8];
};

// The names are padded with blanks to six characters, and the blanks count: the stored length byte
// is 6, so "Title" without its blank would not compare equal.
constexpr ExpectedItem kColours[15] = {
    {{"Title ", "Window", "Border", "Select", "Help  ", "Hilite", "Disabl", "Shadow"},
     {0x2F, 0x03, 0x03, 0x0A, 0x0F, 0x3A, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "Select", "HomeKy", "Unused", "Unused", "Unused"},
     {0x0E, 0x1E, 0x1F, 0x4E, 0x7B, 0x17, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "Select", "Unused", "Unused", "Unused", "Unused"},
     {0x2F, 0x0B, 0x03, 0x70, 0x17, 0x17, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "Select", "Hilite", "Unused", "Unused", "Unused"},
     {0x2F, 0x0E, 0x03, 0x70, 0x7E, 0x17, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "Select", "Hilite", "Spell ", "Miss  ", "Extra "},
     {0x2F, 0x0A, 0x03, 0x70, 0x1E, 0x0F, 0x0B, 0x0C}},
    {{"Title ", "Window", "Border", "Entry ", "Prompt", "Unused", "Unused", "Unused"},
     {0x2F, 0x0E, 0x03, 0x70, 0x0B, 0x17, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "Select", "Unused", "Unused", "Unused", "Unused"},
     {0x5E, 0x0E, 0x70, 0x70, 0x17, 0x17, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "Select", "Hilite", "Help  ", "Unused", "Unused"},
     {0x2F, 0x03, 0x03, 0x70, 0x0E, 0x3A, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "Select", "Unused", "Help  ", "Unused", "Unused"},
     {0x2F, 0x03, 0x03, 0x70, 0x17, 0x3A, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "Select", "AltNrm", "AltHi ", "Unused", "Unused"},
     {0x30, 0x1B, 0x17, 0x7E, 0x1E, 0x7B, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "^A Txt", "^B Txt", "^C Txt", "SlXRef", "UnXRef"},
     {0x7E, 0x4B, 0x71, 0x4E, 0x4F, 0x49, 0x1E, 0x0E}},
    {{"Title ", "Window", "Border", "Select", "Hilite", "Help  ", "Unused", "Unused"},
     {0x2F, 0x4B, 0x03, 0x70, 0x5E, 0x70, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "Select", "AltNrm", "AltHi ", "Unused", "Unused"},
     {0x2F, 0x2B, 0x03, 0x70, 0x0E, 0x17, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "Select", "Hilite", "Unused", "Unused", "Unused"},
     {0x2F, 0x4B, 0x03, 0x70, 0x0E, 0x17, 0x17, 0x17}},
    {{"Title ", "Window", "Border", "CtrlCh", "Ruler ", "^A Txt", "^B Txt", "^C Txt"},
     {0x1F, 0x1E, 0x17, 0x1E, 0x17, 0x2A, 0x2B, 0x2C}},
};

// The per-student group as shipped: "3.21", the ten flags, 440 Hz, 50 ms.
constexpr std::uint8_t kGroup[19] = {4, '3', '.', '2', '1', 1,    1,    1,  0, 0,
                                     0, 0,   0,   1,   0,   0xB8, 0x01, 50, 0};

// Little-endian reader over the program file's bytes.
struct Reader {
  // A reference, not a copy: the vector must outlive the reader and must not be replaced while one
  // is in use.
  const std::vector<std::uint8_t>& bytes;
  // Where the block starts in the file; the offsets given to the methods below count from here.
  std::size_t base;
  // The checked at() turns an offset beyond the file into an exception, which fails the test
  // instead of reading stray memory.
  std::uint8_t byte(std::size_t at) const { return bytes.at(base + at); }
  // Reads a counted string: one length byte, then that many characters. The field takes capacity +
  // 1 bytes whatever the length, so the caller moves on by the capacity and not by the size of the
  // result.
  std::string string(std::size_t at, std::size_t capacity) const {
    std::size_t length = byte(at);
    // This only notes the failure and reading goes on, so an overlong text is still returned and
    // shows up in the caller's comparison as well.
    EXPECT_LE(length, capacity) << "at block offset " << at;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(char(byte(at + 1 + i)));
    return text;
  }
};

// Gives the offset of each match in rising order, or an empty list when there is none.
std::vector<std::size_t> FindAll(const std::vector<std::uint8_t>& data,
                                 const std::vector<std::uint8_t>& pattern) {
  std::vector<std::size_t> hits;
  // Each search resumes one byte after the last hit, not after its end, so overlapping matches
  // count too: {1, 1} in {1, 1, 1} gives 0 and 1. The step is valid because a hit is never at
  // data.end().
  for (auto it = data.begin();; ++it) {
    it = std::search(it, data.end(), pattern.begin(), pattern.end());
    if (it == data.end()) return hits;
    hits.push_back(std::size_t(it - data.begin()));
  }
}

// The identification field as it is stored, up to the end of its text and without the zero bytes
// that fill it.
std::vector<std::uint8_t> Identification() {
  std::string text = std::string("Fingerly ") + "Installation " + "Area";
  // The length byte, 26, is part of the pattern. A copy of the text elsewhere in the file without
  // that byte in front is therefore no hit, and a hit is the offset of the block's first byte.
  std::vector<std::uint8_t> pattern{std::uint8_t(text.size())};
  pattern.insert(pattern.end(), text.begin(), text.end());
  return pattern;
}

// Offsets in the block, with P for promptSize: identification 0, prompt table 33, file names 33 +
// P and 46 + P, shift table 59 + P, shift sets 571 + P, settings image 699 + P, end 1678 + P. One
// changed capacity moves all that follows the table, which is why the tests write the later
// offsets with P. GoogleTest makes a new fixture for each test, so the file is read and searched
// again each time.
class ConfigurationBlockFile : public ::testing::Test {
 protected:
  // A failed ASSERT here also keeps the test body from running, so the tests can take base and
  // promptSize as set.
  void SetUp() override {
    data = testsupport::ReadBytes(FINGERLY_EXECUTABLE);
    // A coarse lower bound, so that an empty or cut-off file fails with its path in the message
    // and not as a missing pattern.
    ASSERT_GT(data.size(), 100000u) << FINGERLY_EXECUTABLE;
    auto hits = FindAll(data, Identification());
    // With no hit, hits[0] below would not exist; with two, it would be unclear which one is the
    // block.
    ASSERT_EQ(hits.size(), 1u) << "the identification pattern must occur exactly once";
    base = hits[0];
    // The prompt table's size from the expected capacities.
    promptSize = 1;
    // Each entry takes a separator, a length byte and its full capacity, however short its text: a
    // capacity of 10 adds 12.
    for (int capacity : kCapacities) promptSize += 2 + std::size_t(capacity);
    // The three end marker bytes; the 1 that the sum began with is the start marker.
    promptSize += 3;
    // The 1678 bytes besides the table are 33 before it and, after it, 26 for the file names, 512
    // for the shift table, 128 for the shift sets and 979 for the settings image. With this check
    // passed, the fixed offsets in the tests stay inside the file.
    ASSERT_LE(base + promptSize + 1678, data.size());
  }
  // The reader refers to the fixture's own data, so it is good for as long as the test runs.
  Reader block() const { return Reader{data, base}; }

  std::vector<std::uint8_t> data;
  // Offset in the file of the identification field's length byte.
  std::size_t base = 0;
  // Size of the prompt table with its markers, worked out from kCapacities and not read from the
  // file; the 33 bytes before the table are not in it.
  std::size_t promptSize = 0;
};

// The field is 33 bytes: a length byte and a capacity of 32.
TEST_F(ConfigurationBlockFile, IdentificationFieldHasItsCapacity) {
  Reader b = block();
  EXPECT_EQ(b.string(0, 32), "Fingerly Installation Area");
  // The text ends at offset 26, so 27 to 32 are the unused rest of the field.
  for (std::size_t i = 27; i < 33; ++i) EXPECT_EQ(b.byte(i), 0) << i;
}

// Walks the table entry by entry. The position comes from the expected capacities alone, since the
// file stores only the length of each text and not the room it has.
TEST_F(ConfigurationBlockFile, PromptTableHoldsEveryEntryWithItsCapacity) {
  // Both arrays are matched by index, so a line lost from either one must stop the build and not
  // shift the comparisons.
  static_assert(std::size(kCapacities) == 247 && std::size(kTexts) == 247);
  Reader b = block();
  std::size_t at = 33;
  ASSERT_EQ(b.byte(at++), 0xFF) << "start marker";
  for (std::size_t i = 0; i < 247; ++i) {
    // Fatal, unlike the text checks: once a separator is not where it should be, the positions of
    // the later entries are wrong too and would only add noise. A wrong text leaves the positions
    // intact, so the loop goes on and reports each one.
    ASSERT_EQ(b.byte(at), 0xFF) << "separator before entry " << i + 1;
    std::size_t capacity = std::size_t(kCapacities[i]);
    EXPECT_EQ(b.string(at + 1, capacity), kTexts[i]) << "entry " << i + 1;
    // From the stored length up to the capacity. Entry 17, "Lessons and Exercises", has 21
    // characters in a capacity of 25, so the four bytes at + 23 to at + 26 must be zero and the
    // next separator is at + 27. A text that fills its field leaves nothing to check.
    for (std::size_t k = b.byte(at + 1); k < capacity; ++k)
      EXPECT_EQ(b.byte(at + 2 + k), 0) << "unused byte of entry " << i + 1;
    at += 2 + capacity;
  }
  // The loop has left the position just past the last entry, whose capacity is 3, so its length
  // byte lies four bytes back.
  EXPECT_EQ(b.string(at - 4, 3), "End");
  for (int k = 0; k < 3; ++k) EXPECT_EQ(b.byte(at + std::size_t(k)), 0xFF) << "end marker";
  // The walk must end where the sum made in SetUp says it does, because the offsets in the tests
  // below are built on that sum.
  EXPECT_EQ(at + 3, 33 + promptSize);
}

// Each arrow must be stored as one byte, 0x18 or 0x19. A UTF-8 arrow would take three bytes and
// upset both the length and the columns.
TEST_F(ConfigurationBlockFile, ArrowsAreCodePage437Characters) {
  Reader b = block();
  // Entry 19 sits after the start marker and 18 entries.
  std::size_t at = 34;
  // Skips whole entries. 34 is the separator of entry 1, so after 18 steps the position is the
  // separator of entry 19, and its length byte is one further.
  for (int i = 0; i < 18; ++i) at += 2 + std::size_t(kCapacities[i]);
  std::string text = b.string(at + 1, 66);
  // "ESCAPE to leave OR " is 19 characters long, so the arrows are at index 19 and 20.
  EXPECT_EQ(text.substr(19, 2), "\x18\x19");
}

// Two counted strings of capacity 12, each 13 bytes long: 33 + 13 gives 46 for the second, and 46
// + 13 gives 59, where the shift table starts.
TEST_F(ConfigurationBlockFile, FileNamesFollowThePromptTable) {
  Reader b = block();
  std::size_t p = promptSize;
  EXPECT_EQ(b.string(33 + p, 12), "IBMPCRN.KEY");
  EXPECT_EQ(b.string(46 + p, 12), "KEYS.CRS");
}

// The table has 256 entries of two bytes, the unshifted character and then the shifted one,
// indexed by character code. Both characters of a key hold the same pair, so a lookup from either
// one finds the whole key.
TEST_F(ConfigurationBlockFile, ShiftTablePairsTheKeysOfAUsKeyboard) {
  Reader b = block();
  std::size_t table = 59 + promptSize;
  // Entry '1' (49) is at table + 98 and entry '!' (33) at table + 66; both must give (49, 33).
  auto pair = [&](int code) {
    return std::pair<int, int>(b.byte(table + 2 * std::size_t(code)),
                               b.byte(table + 2 * std::size_t(code) + 1));
  };
  // Unshifted and shifted character in turn, 21 keys in all; the length must stay even, as the
  // loop reads two at a time.
  const std::string pairs = "`~1!2@3#4$5%6^7&8*9(0)-_=+[{]}\\|;:'\",<.>/?";
  // The codes checked so far, so that the last loop can test all the others.
  std::bitset<256> paired;
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    // Through uint8_t first, so that a character never becomes a negative code, whether char is
    // signed or not.
    int u = std::uint8_t(pairs[i]), s = std::uint8_t(pairs[i + 1]);
    EXPECT_EQ(pair(u), std::make_pair(u, s)) << pairs[i];
    EXPECT_EQ(pair(s), std::make_pair(u, s)) << pairs[i + 1];
    paired.set(std::size_t(u)).set(std::size_t(s));
  }
  // In ASCII a capital is 32 below its small letter: 'a' is 97 and 'A' is 65, and both entries
  // hold (97, 65).
  for (int c = 'a'; c <= 'z'; ++c) {
    EXPECT_EQ(pair(c), std::make_pair(c, c - 32));
    EXPECT_EQ(pair(c - 32), std::make_pair(c, c - 32));
    paired.set(std::size_t(c)).set(std::size_t(c - 32));
  }
  // Codes 188 to 202 stand for these characters in this order, the same with and without shift:
  // 188 gives ('0', '0') and 202 gives ('/', '/').
  const std::string keypad = "0123456789+-.*/";
  for (int i = 0; i < 15; ++i) {
    int c = std::uint8_t(keypad[std::size_t(i)]);
    EXPECT_EQ(pair(188 + i), std::make_pair(c, c)) << 188 + i;
    paired.set(std::size_t(188 + i));
  }
  // What is left must map to itself, as the blank does with (32, 32). The loops above mark 42 + 52
  // + 15 = 109 codes, so 147 are checked here and no entry of the table goes unread.
  for (int code = 0; code < 256; ++code) {
    if (!paired.test(std::size_t(code))) {
      EXPECT_EQ(pair(code), std::make_pair(code, code)) << code;
    }
  }
}

// Four sets of 256 bits, 32 bytes each, one after the other. The first holds the shifted
// characters of the keys in the third, and the second those of the keys in the fourth.
TEST_F(ConfigurationBlockFile, ShiftSetsHoldTheirCharacters) {
  Reader b = block();
  const char* sets[4] = {"\"()*+:<>?HIJKLMNOPUY_{}~", "!#$%&@ABCDEFGQRSTVWXZ^|",
                         "',-./089;=[]`hijklmnopuy", "1234567\\abcdefgqrstvwxz"};
  // Guards the strings above against a lost or doubled character, which the bitset alone would
  // hide. The counts add up to 94, the printable ASCII characters without the blank.
  std::size_t counts[4] = {24, 23, 24, 23};
  for (std::size_t set = 0; set < 4; ++set) {
    std::bitset<256> expected, stored;
    for (const char* c = sets[set]; *c; ++c) expected.set(std::uint8_t(*c));
    ASSERT_EQ(expected.count(), counts[set]);
    // Bits run from the lowest up within a byte: 'A' (65) in set 1 is bit 1 of byte 8, at block
    // offset 571 + P + 32 + 8.
    for (std::size_t code = 0; code < 256; ++code)
      stored[code] = (b.byte(571 + promptSize + 32 * set + code / 8) >> (code % 8)) & 1;
    // Compares all 256 bits, so a character too many in the file fails as well as a missing one.
    EXPECT_EQ(stored, expected) << "set " << set;
  }
}

// The image is 15 colour items of 64 bytes and then the 19 bytes of the per-student group.
TEST_F(ConfigurationBlockFile, SettingsImageEndsTheBlock) {
  Reader b = block();
  std::size_t image = 699 + promptSize;
  for (std::size_t item = 0; item < 15; ++item)
    for (std::size_t slot = 0; slot < 8; ++slot) {
      // An item is eight names of 7 bytes, a length byte and six characters, which makes 56, and
      // then eight attribute bytes. For item 5, slot 7, the name "Miss  " is at image + 256 + 42
      // and its attribute 0x0B at image + 256 + 62.
      std::size_t at = image + 64 * item;
      EXPECT_EQ(b.string(at + 7 * slot, 6), kColours[item].names[slot])
          << item + 1 << "/" << slot + 1;
      EXPECT_EQ(b.byte(at + 56 + slot), kColours[item].attrs[slot]) << item + 1 << "/" << slot + 1;
    }
  // The group follows the items at 15 * 64 = 960. It is compared byte by byte, so the order of
  // bytes in a number counts: 440 is stored low byte first, 0xB8 + 0x01 * 256.
  for (std::size_t i = 0; i < 19; ++i) EXPECT_EQ(b.byte(image + 960 + i), kGroup[i]) << i;
  // The beep duration is the block's last field: the block is P + 1678 bytes long.
  EXPECT_EQ(image + 960 + 19, promptSize + 1678);
}

}  // namespace
