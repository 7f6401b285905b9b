/*
 * Draws the keys of the on-screen keyboard and works out which keys, labels and colours stand for
 * a character. HighlightKey first brings the Caps Lock, Num Lock and Ctrl keys in line with the
 * real ones, then takes the dead-key, AltGr or single-stroke path; all of these end in DrawKey.
 * They share the KeyboardState: its key map says where a key stands, its working shift sets
 * whether a Shift key goes with a character. The two loaders at the end show the picture before
 * the key map is built, and load the shift sets before any key is drawn.
 */
#include "keyboard/key_painter.h"

#include <algorithm>
#include <string>

#include "dos/letter_case.h"
#include "keyboard/layout_keys.h"
#include "terminal/keys.h"

namespace keyboard {

namespace {
constexpr std::uint8_t kFullBlock = 219;

bool IsKeypadChar(std::uint8_t ch) {
  return ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
}

// Holds for the characters IsKeypadChar accepts. The digit codes must follow one another from
// KeyPad0: '7' gives KeyPad0 + 7.
std::uint8_t KeypadCodeOf(std::uint8_t ch) {
  if (ch == '+') return KeyPadPlus;
  if (ch == '-') return KeyPadMinus;
  if (ch == '.') return KeyPadPoint;
  return std::uint8_t(KeyPad0 + (ch - '0'));
}
}  // namespace

platform::Attr KeyColours::forClass(int keyClass) const {
  switch (keyClass) {
    case keyclass::Marked: return marked;
    case keyclass::Lit: return lit;
    case keyclass::HomeRow: return homeRow;
    default: return ordinary;
  }
}

void KeyPainter::DrawKey(std::string_view label, std::uint8_t code, int keyClass) {
  screen_.setCursorShape(platform::CursorShape::Hidden);
  const KeyRecord& r = state_.keyMap[code];
  if (!r.hasKey() || r.row < 1 || r.row > platform::kScreenRows) return;
  // A label never runs on into the next row.
  const std::size_t room = std::size_t(platform::kScreenCols - r.column + 1);
  // Columns count from 1, so a label that starts in the last column has room for one character.
  screen_.writeString(r.row, r.column, label.substr(0, room), colours_.forClass(keyClass));
}

void KeyPainter::drawSpaceBar(int keyClass) {
  // A negative width would become a huge size, so it counts as 0.
  DrawKey(std::string(std::size_t(std::max(state_.spaceBarWidth, 0)), char(kFullBlock)), ' ',
          keyClass);
}

void KeyPainter::DrawAllKeys() {
  drawSpaceBar(state_.keyMap[' '].keyClass);
  for (int code = 1; code < 256; ++code) {
    if (code == ' ') continue;
    const KeyRecord& r = state_.keyMap[code];
    if (r.hasKey()) DrawKey(r.label, std::uint8_t(code), r.keyClass);
  }
}

void KeyPainter::drawKeysAtRest(std::string_view homeKeys, bool colourScreen) {
  DrawAllKeys();
  // HighlightKey also reads the shift flags, so this pass brings the lock keys up to date; on a
  // colour screen that waits for the next highlight.
  if (!colourScreen)
    for (unsigned char ch : homeKeys) HighlightKey(ch, keyclass::HomeRow);
}

// Goes with a capsState of false: followCapsLock exchanges the sets when that flag changes and not
// otherwise.
void KeyPainter::loadCapsOffSets() {
  state_.leftShiftSet = sets_.leftCapsOff;
  state_.rightShiftSet = sets_.rightCapsOff;
}

void KeyPainter::drawLetterKeys(bool shifted) {
  for (int code = 'a'; code <= 'z'; ++code) {
    const KeyRecord& r = state_.keyMap[code];
    DrawKey(shifted ? r.shiftedLabel : r.label, std::uint8_t(code), r.keyClass);
  }
  // The national letters of a layout's own keys (ä, ñ, ç) follow Caps Lock too.
  for (int code = 128; code < 256; ++code) {
    const auto ch = std::uint8_t(code);
    const KeyRecord& r = state_.keyMap[ch];
    // The upper-case test leaves the lower-case letters. Under a layout file a shifted character's
    // record carries the label of the key's unshifted one, so it fails the comparison and the key
    // is left alone.
    if (r.hasKey() && platform::upperCase(ch) != ch && r.label == std::string{' ', char(ch), ' '})
      DrawKey(shifted ? r.shiftedLabel : r.label, ch, r.keyClass);
  }
}

void KeyPainter::followCapsLock(bool on) {
  // HighlightKey calls this for each character; the test keeps the letters from being repainted
  // every time.
  if (on != state_.capsState) {
    state_.capsState = on;
    state_.leftShiftSet = on ? sets_.leftCapsOn : sets_.leftCapsOff;
    state_.rightShiftSet = on ? sets_.rightCapsOn : sets_.rightCapsOff;
    drawLetterKeys(on);
    // A Shift key lit for a character under the old sets would stay lit: the
    // restore of that character no longer reaches it.
    for (std::uint8_t code : {KeyShiftLeft, KeyShiftRight})
      DrawKey(state_.keyMap[code].label, code, keyclass::Ordinary);
  }
  DrawKey(state_.keyMap[KeyCapsLock].label, KeyCapsLock, on ? keyclass::Lit : keyclass::Ordinary);
}

void KeyPainter::followNumLock(bool on) {
  if (!state_.keypadPresent) return;
  // With Num Lock on, "+" leaves the left set so that highlightOneStroke gets as far as the keypad
  // for it.
  state_.numState = on;
  // "+" is a shifted character only where the layout's sets say so (a German
  // keyboard types it unshifted); the configuration's sets always do.
  state_.leftShiftSet['+'] = !on && sets_.leftCapsOff['+'];
  DrawKey(state_.keyMap[KeyNumLock].label, KeyNumLock, on ? keyclass::Lit : keyclass::Ordinary);
}

void KeyPainter::followCtrl(bool down) {
  const int keyClass = down ? keyclass::Lit : keyclass::Ordinary;
  // The Ctrl flag does not tell left from right, so both keys follow it.
  for (std::uint8_t code : {KeyCtrlLeft, KeyCtrlRight})
    if (state_.keyMap[code].hasKey()) DrawKey(state_.keyMap[code].label, code, keyClass);
}

// A character typed with a Shift key: that Shift key lit only when the
// character is, and the key showing the label the typist will see.
void KeyPainter::drawCharKey(std::uint8_t ch, int keyClass, std::uint8_t shiftKey) {
  const KeyRecord& r = state_.keyMap[ch];
  const int shiftClass = keyClass == keyclass::Lit ? keyclass::Lit : keyclass::Ordinary;
  DrawKey(state_.keyMap[shiftKey].label, shiftKey, shiftClass);
  // A class other than the key's own means the key is being lit or marked. With Caps Lock off,
  // lighting 'A' then shows " A " and restoring it shows " a ". With Caps Lock on it is the other
  // way round, since Shift then gives the unshifted character.
  const bool away = keyClass != r.keyClass;
  const bool shifted = state_.capsState ? !away : away;
  DrawKey(shifted ? r.shiftedLabel : r.label, ch, keyClass);
}

// A character typed with AltGr or a dead key may have no record of its own; it then takes the
// class of the key its stroke names.
int KeyPainter::ownClassOf(std::uint8_t ch) const {
  if (state_.keyMap[ch].hasKey()) return state_.keyMap[ch].keyClass;
  const std::uint8_t key = state_.strokes[ch].key.key;
  return key != 0 ? state_.keyMap[key].keyClass : keyclass::Ordinary;
}

void KeyPainter::highlightAltGr(std::uint8_t ch, const sys::KeyStroke& stroke, int keyClass) {
  const KeyRecord& r = state_.keyMap[stroke.key];
  const int modifierClass = keyClass == keyclass::Lit ? keyclass::Lit : keyclass::Ordinary;
  DrawKey(state_.keyMap[KeyAltGr].label, KeyAltGr, modifierClass);
  // On a German keyboard, lighting '@' shows " @ " on the q key, and the own class brings back the
  // q label.
  const bool atRest = keyClass == r.keyClass;
  const std::string shown{' ', char(ch), ' '};
  DrawKey(atRest ? (state_.capsState ? r.shiftedLabel : r.label) : shown, stroke.key, keyClass);
}

void KeyPainter::highlightDeadKey(const sys::KeyStroke& stroke, int keyClass, bool atRest) {
  const KeyRecord& r = state_.keyMap[stroke.key];
  // The dead key's class can differ from that of the character it helps to make, so at rest it
  // takes its own.
  const int strokeClass = atRest ? r.keyClass : keyClass;
  const int modifierClass = strokeClass == keyclass::Lit ? keyclass::Lit : keyclass::Ordinary;
  if (stroke.modifier != 0)
    DrawKey(state_.keyMap[stroke.modifier].label, stroke.modifier, modifierClass);
  const bool shifted = stroke.modifier == KeyShiftLeft || stroke.modifier == KeyShiftRight;
  DrawKey(shifted && !atRest ? r.shiftedLabel : r.label, stroke.key, strokeClass);
}

void KeyPainter::HighlightKey(std::uint8_t ch, int keyClass) {
  const std::uint8_t flags = screen_.shiftFlags();
  // Caps Lock comes first: a change there reloads whole shift sets and would undo what
  // followNumLock does to "+".
  followCapsLock(flags & platform::shift::CapsLock);
  followNumLock(flags & platform::shift::NumLock);
  followCtrl(flags & platform::shift::Ctrl);

  const sys::CharStrokes& strokes = state_.strokes[ch];
  // Tested before AltGr because with a dead key the second stroke describes the letter that
  // follows. For an ê made from ^ and e, the ^ key is drawn first and then e.
  if (strokes.dead.key != 0) {
    // The letter after the dead key is lit as it is typed on its own.
    const bool atRest = keyClass == ownClassOf(ch);
    highlightDeadKey(strokes.dead, keyClass, atRest);
    const std::uint8_t letter = strokes.key.key;
    highlightOneStroke(letter, atRest ? ownClassOf(letter) : keyClass);
  } else if (strokes.key.modifier == KeyAltGr) {
    highlightAltGr(ch, strokes.key, keyClass);
  } else {
    highlightOneStroke(ch, keyClass);
  }
}

void KeyPainter::highlightOneStroke(std::uint8_t ch, int keyClass) {
  const KeyRecord& r = state_.keyMap[ch];
  // The shift sets are asked before the keypad. A layout with shifted digits, as on AZERTY, thus
  // shows them on the digit row with Shift even when Num Lock is on.
  if (state_.leftShiftSet[ch]) {
    drawCharKey(ch, keyClass, KeyShiftLeft);
  } else if (state_.rightShiftSet[ch]) {
    drawCharKey(ch, keyClass, KeyShiftRight);
  } else if (ch == ' ') {
    drawSpaceBar(keyClass);
  } else if (state_.numState && IsKeypadChar(ch)) {
    const std::uint8_t pad = KeypadCodeOf(ch);
    DrawKey(state_.keyMap[pad].label, pad, keyClass);
  } else {
    DrawKey(state_.capsState ? r.shiftedLabel : r.label, ch, keyClass);
  }
}

void KeyPainter::LightKeys(std::string_view text) {
  for (unsigned char ch : text) HighlightKey(ch, keyclass::Lit);
}

void KeyPainter::MarkKeys(std::string_view text) {
  for (unsigned char ch : text) HighlightKey(ch, keyclass::Marked);
}

void KeyPainter::RestoreKeys(std::string_view text) {
  // The own class is also what tells the drawing methods to put the label at rest back.
  for (unsigned char ch : text) HighlightKey(ch, ownClassOf(ch));
}

void ResetKeyboardState(KeyboardState& state) {
  state.capsState = false;
  state.numState = false;
}

void ShowKeyboard(platform::Screen& screen, KeyboardState& state,
                  std::span<const std::uint8_t> image, const ShiftTable& shiftTable,
                  const StoredShiftSets& sets, const KeyColours& colours, bool colourScreen) {
  ShowLayoutImage(screen, image, colourScreen);
  KeyPainter painter(screen, state, sets, colours);
  painter.loadCapsOffSets();
  // FillPlainStrokes keeps strokes it finds, so those of an earlier layout have to go first.
  state.strokes.fill(sys::CharStrokes{});
  // With no sets of the layout's own, Keys falls back on the configuration's.
  state.layoutShiftSets.reset();
  BuildKeyMap(screen, shiftTable, state);
  state.homeKeys = kHomeRowChars;
  painter.drawKeysAtRest(state.homeKeys, colourScreen);
  FillPlainStrokes(state, sets.leftCapsOff, sets.rightCapsOff);
}

}  // namespace keyboard

namespace keyboard {

bool ShowLayoutKeyboard(platform::Screen& screen, KeyboardState& state,
                        std::span<const std::uint8_t> image, const LayoutKeys& keys,
                        const ShiftTable& shiftTable, const KeyColours& colours, bool colourScreen,
                        std::string& error) {
  ShowLayoutImage(screen, image, colourScreen);
  BuildKeyMap(screen, shiftTable, state, kKeypadFirstColumn);
  const auto sets = ApplyLayoutKeys(screen, keys, state, error);
  // The key map and strokes may be partly filled by now, so another layout has to be loaded before
  // keys are drawn.
  if (!sets) return false;
  // Kept in the state because later painters, made by Keys, need the same four sets.
  state.layoutShiftSets = *sets;
  KeyPainter painter(screen, state, StoredShiftSets{(*sets)[0], (*sets)[1], (*sets)[2], (*sets)[3]},
                     colours);
  painter.loadCapsOffSets();
  state.homeKeys = HomeKeyCharacters(keys);
  painter.drawKeysAtRest(state.homeKeys, colourScreen);
  return true;
}

}  // namespace keyboard
