/*
 * Runs painter calls on a headless keyboard picture and checks which keys end up showing which
 * text in which colour class. The cases are rows of a table: the one parameterised test loads the
 * shipped layout, sets the starting lock flags, runs the row's action and then compares the listed
 * keys with the screen. The action gets the backend as well as the painter, so a row can change
 * Caps Lock or Ctrl between two calls and test how the painter catches up. Every case builds its
 * own KeyboardScreen, so rows may be added or reordered freely.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "keyboard_fixture.h"
#include "terminal/keys.h"

namespace keyboard {
namespace {

using platform::shift::CapsLock;
using platform::shift::Ctrl;
using platform::shift::NumLock;
using testsupport::KeyboardScreen;
// Cases name classes, not attributes; shows() looks up the attribute through
// ShippedColours().forClass, so a changed colour needs no edit here.
constexpr int kOrd = keyclass::Ordinary, kMark = keyclass::Marked, kLit = keyclass::Lit,
              kHome = keyclass::HomeRow;

// One key as it must look once the action is over.
struct Shows {
  // Picks the place on the picture through keyMap, not the text expected there: {'H', " h ", kOrd}
  // finds the key of 'H' and wants a small letter on it.
  std::uint8_t code;
  // Compared cell by cell from the key's column, for exactly its own length, so the blanks count:
  // " H " covers three cells, and all three must have the class's attribute.
  std::string label;
  int keyClass;
};

struct HighlightCase {
  const char* name;
  // Flags in force before the painter is made; the action may change them later.
  std::uint8_t flags;
  std::function<void(KeyPainter&, platform::HeadlessBackend&)> act;
  // Only the keys listed are checked, so a key that must stay unlit has to be named, as the
  // opposite Shift key often is.
  std::vector<Shows> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HighlightCase. It makes a failure print the case name instead of the object's raw bytes.
void PrintTo(const HighlightCase& c, std::ostream* os) { *os << c.name; }

class HighlightTest : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightTest, ShowsTheKeys) {
  const HighlightCase& c = GetParam();
  KeyboardScreen kb(testsupport::ReadBytes(testsupport::ShippedLayoutPath()));
  kb.setFlags(c.flags);
  KeyPainter painter = kb.painter();
  // The backend passed is the one the screen was built on, and one painter serves the whole
  // action, so flag changes fall between calls of the same painter.
  c.act(painter, kb.backend);
  // EXPECT rather than ASSERT lets one run report every wrong key of a case.
  for (const Shows& s : c.expected)
    EXPECT_TRUE(kb.shows(s.code, s.label, s.keyClass)) << "code " << int(s.code);
}

// The space bar is 36 cells of the code page 437 full block, so its cases check the colour across
// that whole width.
const std::string kBar(36, '\xDB');

// The names become part of the test names, so they must be unique and hold only letters and
// digits. The expected Shift key is the one for the other hand: left for H, 7's neighbours such as
// * and +, right for A, F and 1. Num Lock moves 7 and + to the keypad, while * and / stay on the
// main keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, HighlightTest,
    ::testing::
        Values(
            HighlightCase{"CapitalLitWithCapsOff",
                          0,
                          [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("H"); },
                          {{KeyShiftLeft, "Shift", kLit},
                           {'H', " H ", kLit},
                           {KeyShiftRight, "Shift", kOrd},
                           {KeyCapsLock, "Lock", kOrd}}},
            HighlightCase{"CapitalRestoredWithCapsOff",
                          0,
                          [](KeyPainter& p, platform::HeadlessBackend&) {
                            p.LightKeys("H");
                            // Takes the character that was lit, yet the key goes back to its
                            // resting small letter, and the Shift key goes out with it.
                            p.RestoreKeys("H");
                          },
                          {{KeyShiftLeft, "Shift", kOrd}, {'H', " h ", kOrd}}},
            HighlightCase{"CapitalLitWithCapsOn",
                          CapsLock,
                          [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("H"); },
                          {{'H', " H ", kLit},
                           {KeyShiftLeft, "Shift", kOrd},
                           {KeyShiftRight, "Shift", kOrd},
                           {KeyCapsLock, "Lock", kLit}}},
            HighlightCase{"LowerCaseLitWithCapsOn",
                          CapsLock,
                          [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("h"); },
                          {{KeyShiftLeft, "Shift", kLit},
                           {'h', " h ", kLit},
                           // at rest the letter keys show their capitals
                           {'q', " Q ", kOrd},
                           {'a', " A ", kHome},
                           {KeyCapsLock, "Lock", kLit}}},
            HighlightCase{"LowerCaseRestoredWithCapsOn",
                          CapsLock,
                          [](KeyPainter& p, platform::HeadlessBackend&) {
                            p.LightKeys("h");
                            // Caps Lock makes the capital the resting label, so h needs Shift
                            // while lit and the key returns to " H ".
                            p.RestoreKeys("h");
                          },
                          {{KeyShiftLeft, "Shift", kOrd}, {'h', " H ", kOrd}}},
            HighlightCase{"DigitLitWithCapsOn",
                          CapsLock,
                          [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("1"); },
                          {{KeyShiftRight, "Shift", kLit},
                           {'1', " 1 ", kLit},
                           {KeyShiftLeft, "Shift", kOrd}}},
            HighlightCase{"DigitRestoredWithCapsOn",
                          CapsLock,
                          [](KeyPainter& p, platform::HeadlessBackend&) {
                            p.LightKeys("1");
                            // Caps Lock turns the digit keys over too: 1 is typed with Shift, and
                            // the key at rest shows its shifted sign.
                            p.RestoreKeys("1");
                          },
                          {{KeyShiftRight, "Shift", kOrd}, {'1', " ! ", kOrd}}},
            HighlightCase{"CapsOffAgainShowsLowerCase",
                          0,
                          [](KeyPainter& p, platform::HeadlessBackend& b) {
                            b.setShiftFlags(CapsLock);
                            p.LightKeys("q");
                            b.setShiftFlags(0);
                            // Must redraw more than q: w and a were never lit, but they too have
                            // to show small letters again.
                            p.RestoreKeys("q");
                          },
                          {{'q', " q ", kOrd},
                           {'w', " w ", kOrd},
                           {'a', " a ", kHome},
                           {KeyCapsLock, "Lock", kOrd}}},
            // The key lit for the old Caps Lock state must not leave its Shift key lit.
            HighlightCase{"CapsOffWhileLitPutsTheShiftKeyBack",
                          0,
                          [](KeyPainter& p, platform::HeadlessBackend& b) {
                            b.setShiftFlags(CapsLock);
                            p.LightKeys("f");
                            b.setShiftFlags(0);
                            // With Caps Lock on, f needed the right Shift; under the present flags
                            // it needs none. Working out the Shift key from the present flags
                            // alone would miss the one that was lit.
                            p.RestoreKeys("f");
                          },
                          {{KeyShiftRight, "Shift", kOrd}, {'f', " f ", kHome}}},
            HighlightCase{"CapsOnWhileLitPutsTheShiftKeyBack",
                          0,
                          [](KeyPainter& p, platform::HeadlessBackend& b) {
                            p.LightKeys("H");
                            b.setShiftFlags(CapsLock);
                            // The reverse change: H lit the left Shift with Caps Lock off, but
                            // needs no Shift now that it is on.
                            p.RestoreKeys("H");
                          },
                          {{KeyShiftLeft, "Shift", kOrd}, {'h', " H ", kOrd}}},
            HighlightCase{
                "KeypadSevenWithNumLockOn",
                NumLock,
                [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("7"); },
                {{KeyPad0 + 7, " 7 ", kLit},
                 {'7', " 7 ", kOrd},
                 {KeyShiftLeft, "Shift", kOrd},
                 {KeyShiftRight, "Shift", kOrd},
                 {KeyNumLock, "NumLk", kLit}}},
            HighlightCase{
                "MainSevenWithNumLockOff",
                0,
                [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("7"); },
                {{'7', " 7 ", kLit}, {KeyPad0 + 7, " 7 ", kOrd}, {KeyNumLock, "NumLk", kOrd}}},
            HighlightCase{
                "KeypadPlusWithNumLockOn",
                NumLock,
                [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("+"); },
                {{KeyPadPlus, " + ", kLit}, {KeyShiftLeft, "Shift", kOrd}, {'=', " = ", kOrd}}},
            HighlightCase{
                "MainPlusWithNumLockOff",
                0,
                [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("+"); },
                {{KeyShiftLeft, "Shift", kLit}, {'+', " + ", kLit}, {KeyPadPlus, " + ", kOrd}}},
            HighlightCase{
                "StarOnTheMainKeyboard",
                NumLock,
                [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("*"); },
                {{KeyShiftLeft, "Shift", kLit}, {'*', " * ", kLit}, {KeyPadStar, " * ", kOrd}}},
            HighlightCase{"SlashOnTheMainKeyboard",
                          NumLock,
                          [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("/"); },
                          {{'/', " / ", kLit},
                           {KeyPadSlash, " / ", kOrd},
                           {KeyShiftLeft, "Shift", kOrd},
                           {KeyShiftRight, "Shift", kOrd}}},
            HighlightCase{"BlankLightsTheSpaceBar",
                          0,
                          [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys(" "); },
                          {{' ', kBar, kLit}}},
            HighlightCase{"BlankRestoredInClassTwo",
                          0,
                          [](KeyPainter& p, platform::HeadlessBackend&) {
                            p.LightKeys(" ");
                            // The bar returns to the Marked class, not to Ordinary as the H key
                            // does.
                            p.RestoreKeys(" ");
                          },
                          {{' ', kBar, kMark}}},
            HighlightCase{"MarkingACapital",
                          0,
                          [](KeyPainter& p, platform::HeadlessBackend&) { p.MarkKeys("A"); },
                          {{'A', " A ", kMark}, {KeyShiftRight, "Shift", kOrd}}},
            HighlightCase{"CtrlHeld",
                          Ctrl,
                          [](KeyPainter& p, platform::HeadlessBackend&) { p.LightKeys("q"); },
                          {{KeyCtrlLeft, "Ctrl", kLit}, {KeyCtrlRight, "Ctrl", kLit}}},
            HighlightCase{
                "CtrlLetGo",
                0,
                [](KeyPainter& p, platform::HeadlessBackend& b) {
                  b.setShiftFlags(Ctrl);
                  p.LightKeys("q");
                  b.setShiftFlags(0);
                  // The Ctrl keys are expected to go out with this next painter call, though it
                  // lights an unrelated key and q was never restored.
                  p.LightKeys("w");
                },
                {{KeyCtrlLeft, "Ctrl", kOrd}, {KeyCtrlRight, "Ctrl", kOrd}}},
            HighlightCase{"HomeKeyRestoredInItsClass",
                          0,
                          [](KeyPainter& p, platform::HeadlessBackend&) {
                            p.LightKeys("F");
                            // The resting class belongs to the key: F goes back to HomeRow, where
                            // H goes back to Ordinary.
                            p.RestoreKeys("F");
                          },
                          {{'f', " f ", kHome}, {KeyShiftRight, "Shift", kOrd}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyboard
