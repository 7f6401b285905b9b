/*
 * Reads the text that says what a layout's keys type, and fits it to the keyboard picture already
 * on the screen. ParseLayoutKeys feeds the lines to a Reader, which gathers four rows of keys and
 * the dead keys. ApplyLayoutKeys then pairs each row with the key characters found in the picture,
 * from left to right, and a Filler writes the key records, strokes and shift sets. Strokes are
 * added from the simplest to the hardest: a key of its own, AltGr, dead key; a later step leaves
 * an existing stroke alone. A failure returns nothing and puts its reason in error.
 */
#include "keyboard/layout_keys.h"

#include "dos/cp437.h"

namespace keyboard {

namespace {

// The index of a name here is also the index into kPictureRows and LayoutKeys::rows, so the three
// must keep one order: "home" is index 2 and picture row 7.
constexpr std::array<std::string_view, 4> kRowNames{"digits", "top", "home", "bottom"};
constexpr std::array<int, 4> kPictureRows{3, 5, 7, 9};
constexpr std::size_t kHomeRow = 2, kHomeKeysPerHand = 4;

// The code points of UTF-8 text; nothing when it is no UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  // The loop has no step of its own: decodeUtf8 moves i past the character it reads.
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<char32_t> c = platform::decodeUtf8(text, i);
    if (!c) return std::nullopt;
    out.push_back(*c);
  }
  return out;
}

// The fields are views into the line, so the text must outlive them.
std::vector<std::string_view> FieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (true) {
    i = line.find_first_not_of(" \t", i);
    if (i == std::string_view::npos) return fields;
    // The last field has no blank after it; the search then gives npos, which min cuts to the
    // line's length.
    const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
    fields.push_back(line.substr(i, end - i));
    i = end;
  }
}

// A key's character as code page 437, or -1 where it has none. The codes of
// Backspace, Tab, Enter and Esc and those of the special keys and frames are
// never a key's character.
int TypedCode(char32_t c) {
  const int code = platform::unicodeToCp437(c);
  if (code == 8 || code == 9 || code == 13 || code == 27 || (code >= 179 && code <= 219)) return -1;
  // Code 0 is refused too, as a key or stroke of 0 stands for none.
  return code <= 0 ? -1 : code;
}

// Gathers the layout over successive readLine calls. After a failure the keys are incomplete and
// error holds the reason with its line number.
struct Reader {
  LayoutKeys keys;
  std::array<bool, 4> rowSeen{};
  std::string error;
  int line = 0;

  bool fail(const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  }

  // The characters stand in the order unshifted, shifted, AltGr: "qQ@" gives q, Q with Shift and @
  // with AltGr. The written character is kept beside its code because an accent may have no code,
  // and DeadStroke looks for it as written.
  bool readKey(std::string_view field, bool rightHand, std::vector<LayoutKey>& row) {
    const auto written = DecodeUtf8(field);
    if (!written || written->empty() || written->size() > 3)
      return fail("\"" + std::string(field) + "\" is not one to three characters of a key");
    LayoutKey key;
    key.rightHand = rightHand;
    for (std::size_t level = 0; level < written->size(); ++level) {
      key.written[level] = (*written)[level];
      key.chars[level] = TypedCode((*written)[level]);
    }
    row.push_back(key);
    return true;
  }

  bool readRow(std::size_t index, const std::vector<std::string_view>& fields) {
    if (rowSeen[index]) return fail("a second " + std::string(kRowNames[index]) + " row");
    rowSeen[index] = true;
    std::vector<LayoutKey>& row = keys.rows[index];
    bool rightHand = false;
    for (std::size_t f = 1; f < fields.size(); ++f) {
      // Only a bar standing alone parts the hands; a key that types one has it next to another
      // character, as in "\|".
      if (fields[f] == "|") {
        if (rightHand) return fail("two \"|\" in one row");
        rightHand = true;
      } else if (!readKey(fields[f], rightHand, row)) {
        return false;
      }
    }
    if (!rightHand) return fail("no \"|\" between the hands");
    return true;
  }

  bool readDeadKey(const std::vector<std::string_view>& fields) {
    const auto accent = fields.size() > 1 ? DecodeUtf8(fields[1]) : std::nullopt;
    if (!accent || accent->size() != 1) return fail("\"dead\" needs the dead key's character");
    DeadKey dead;
    dead.accent = (*accent)[0];
    for (std::size_t f = 2; f < fields.size(); ++f) {
      const auto pair = DecodeUtf8(fields[f]);
      // The letter comes first, as in "eê". A letter without a code is an error, while a result
      // without one is dropped below.
      if (!pair || pair->size() != 2 || TypedCode((*pair)[0]) < 0)
        return fail("\"" + std::string(fields[f]) + "\" is not a letter and what it makes");
      const int made = TypedCode((*pair)[1]);
      // What code page 437 lacks (Â, Ê) cannot be in a course: left out.
      if (made >= 0) dead.letters.emplace_back(TypedCode((*pair)[0]), made);
    }
    keys.deadKeys.push_back(dead);
    return true;
  }

  bool readLine(std::string_view text) {
    // Lines may end in CR LF; the split at LF leaves the CR behind.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const std::vector<std::string_view> fields = FieldsOf(text);
    // The empty test comes first because front() needs at least one character. A '#' counts as a
    // comment in the first column; after a blank it is taken for a row name and refused.
    if (fields.empty() || text.front() == '#') return true;
    for (std::size_t r = 0; r < kRowNames.size(); ++r)
      if (fields[0] == kRowNames[r]) return readRow(r, fields);
    if (fields[0] == "dead") return readDeadKey(fields);
    return fail("\"" + std::string(fields[0]) +
                "\" is no row name (digits, top, home, bottom, dead)");
  }

  // With "a s d f g | h j k l ; '" the left hand gets a s d f. On the right h is passed over
  // without being counted, which leaves j k l ; as its four.
  void markHomeKeys() {
    std::vector<LayoutKey>& home = keys.rows[kHomeRow];
    std::size_t left = 0, right = 0, rightSeen = 0;
    for (LayoutKey& key : home) {
      // The right hand's first key is the reach of its index finger.
      if (!key.rightHand) key.home = left++ < kHomeKeysPerHand;
      else key.home = rightSeen++ >= 1 && right++ < kHomeKeysPerHand;
    }
  }
};

std::string HexOf(char32_t c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Takes four digits from the highest down, so 0xB4 becomes "00B4".
  for (int shift = 12; shift >= 0; shift -= 4) hex.push_back(kDigits[(c >> shift) & 0xF]);
  return hex;
}

// Three cells wide, which is why placeKey starts the label one column before the character.
std::string Centred(std::uint8_t c) { return std::string{' ', char(c), ' '}; }

// The Shift key is held by the other hand: 'J', under the right hand, takes the left one.
std::uint8_t ShiftKeyOf(const LayoutKey& key) {
  return key.rightHand ? KeyShiftLeft : KeyShiftRight;
}

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The picture columns of a row's key characters, left of the keypad; the
// letters of a special key's name (after its capital) are none.
std::vector<int> KeyColumns(const platform::Screen& screen, int row) {
  std::vector<int> columns;
  // Starts at 2 because a label needs a cell before its character.
  for (int col = 2; col < kKeypadFirstColumn; ++col) {
    const std::uint8_t c = screen.cell(row, col).ch;
    // A capital starts a name such as "Caps", and the inner loop runs to its end. Without this the
    // letters "aps" would count as three keys and the row would not match.
    if (c >= 'A' && c <= 'Z') {
      while (col < kKeypadFirstColumn && IsLetter(screen.cell(row, col).ch)) ++col;
    } else if (IsKeyCharacter(c)) {
      columns.push_back(col);
    }
  }
  return columns;
}

void ClearCharacterRecords(KeyboardState& state) {
  // Backspace, Tab, Enter and Esc are left out of the clearing because their records come from the
  // picture and are not written again here.
  for (int c = 1; c < 256; ++c)
    if (IsKeyCharacter(std::uint8_t(c)) && c != KeyBackspace && c != KeyTab && c != KeyEnter &&
        c != KeyEsc)
      state.keyMap[std::size_t(c)] = KeyRecord{};
  state.strokes.fill(sys::CharStrokes{});
}

// Holds what placing the keys builds up across all four rows, so one Filler has to serve the whole
// layout.
struct Filler {
  const platform::Screen& screen;
  KeyboardState& state;
  std::string& error;
  // Sets 0 and 1 are for the left and right Shift key with Caps Lock off, 2 and 3 for the same
  // keys with it on.
  sys::ShiftSetsOfLayout sets{};
  // Characters that already have a key, shifted or not.
  CharSet placed;
  std::uint8_t nextUntyped = KeyFirstUntyped;

  bool fail(const std::string& why) {
    error = why;
    return false;
  }

  // The key's code: its unshifted character, else its shifted one, else one
  // of the codes of keys that type no character.
  bool codeOf(const LayoutKey& key, std::uint8_t& code) {
    if (key.chars[Unshifted] >= 0) code = std::uint8_t(key.chars[Unshifted]);
    else if (key.chars[Shifted] >= 0) code = std::uint8_t(key.chars[Shifted]);
    else if (nextUntyped > KeyLastUntyped) return fail("more keys than can type no character");
    else code = nextUntyped++;
    return true;
  }

  bool placeKey(const LayoutKey& key, int row, int col, std::uint8_t code) {
    const std::uint8_t shown = screen.cell(row, col).ch;
    const int u = key.chars[Unshifted], s = key.chars[Shifted];
    KeyRecord record;
    record.column = std::uint8_t(col - 1);
    record.row = std::uint8_t(row);
    // A key with no unshifted character of its own, such as a dead key, keeps what the picture
    // shows.
    record.label = Centred(u >= 0 ? std::uint8_t(u) : shown);
    record.shiftedLabel = s >= 0 ? Centred(std::uint8_t(s)) : record.label;
    record.keyClass = key.home ? keyclass::HomeRow : keyclass::Ordinary;
    // A key with the same character on both levels is checked once; otherwise it would clash with
    // itself.
    for (const int c : {u, s == u ? -1 : s}) {
      if (c < 0) continue;
      if (placed[std::size_t(c)])
        return fail("\"" + platform::cp437ToUtf8(std::uint8_t(c)) + "\" is on two keys");
      placed[std::size_t(c)] = true;
    }
    // The same record goes under the code and both characters, so any of them finds the key. Its
    // label stays the unshifted one even under the shifted character.
    state.keyMap[code] = record;
    if (u >= 0) state.keyMap[std::size_t(u)] = record;
    if (s >= 0) state.keyMap[std::size_t(s)] = record;
    if (u >= 0) state.strokes[std::size_t(u)].key = {std::uint8_t(u), 0};
    if (s >= 0 && s != u) {
      state.strokes[std::size_t(s)].key = {std::uint8_t(s), ShiftKeyOf(key)};
      // Caps Lock works as a shift lock, on every key that shifts.
      sets[key.rightHand ? 0 : 1][std::size_t(s)] = true;
      // With Caps Lock on, Shift gives the unshifted character. For a left-hand key "1!" the right
      // Shift key goes with '!' in set 1 and with '1' in set 3.
      if (u >= 0) sets[key.rightHand ? 2 : 3][std::size_t(u)] = true;
    }
    return true;
  }
};

}  // namespace

std::optional<LayoutKeys> ParseLayoutKeys(std::string_view text, std::string& error) {
  Reader reader;
  // The bound includes text.size(), so a last line without a newline is read. After a final
  // newline this gives one more empty line, which readLine accepts.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++reader.line;
    if (!reader.readLine(text.substr(start, end - start))) {
      error = reader.error;
      return std::nullopt;
    }
    start = end + 1;
  }
  // Checked after the last line because the rows may come in any order.
  for (std::size_t r = 0; r < kRowNames.size(); ++r)
    if (!reader.rowSeen[r]) {
      error = "no " + std::string(kRowNames[r]) + " row";
      return std::nullopt;
    }
  reader.markHomeKeys();
  return reader.keys;
}

std::string HomeKeyCharacters(const LayoutKeys& keys) {
  std::string chars;
  // A home key without an unshifted character is left out, since keys are lit by character.
  for (const LayoutKey& key : keys.rows[kHomeRow])
    if (key.home && key.chars[Unshifted] >= 0) chars.push_back(char(key.chars[Unshifted]));
  return chars;
}

namespace {

// The dead key's stroke: the first key that writes the accent, unshifted
// levels before shifted ones before AltGr.
std::optional<sys::KeyStroke> DeadStroke(const LayoutKeys& keys,
                                         const std::vector<std::vector<std::uint8_t>>& codes,
                                         char32_t accent) {
  // The level is the outer loop, so an unshifted accent in the last row is preferred to a shifted
  // one in the first.
  for (int level = Unshifted; level <= WithAltGr; ++level)
    for (std::size_t r = 0; r < keys.rows.size(); ++r)
      for (std::size_t k = 0; k < keys.rows[r].size(); ++k) {
        const LayoutKey& key = keys.rows[r][k];
        if (key.written[std::size_t(level)] != accent) continue;
        const std::uint8_t modifier = level == Unshifted ? 0
                                      : level == Shifted ? ShiftKeyOf(key)
                                                         : KeyAltGr;
        return sys::KeyStroke{codes[r][k], modifier};
      }
  return std::nullopt;
}

void AddAltGrStrokes(const LayoutKeys& keys, const std::vector<std::vector<std::uint8_t>>& codes,
                     KeyboardState& state) {
  for (std::size_t r = 0; r < keys.rows.size(); ++r)
    for (std::size_t k = 0; k < keys.rows[r].size(); ++k) {
      // These characters get a stroke but no record in the key map. If two keys offer the same
      // one, the first keeps it.
      const int a = keys.rows[r][k].chars[WithAltGr];
      // A character with a key of its own is typed there, not with AltGr.
      if (a >= 0 && state.strokes[std::size_t(a)].key.key == 0)
        state.strokes[std::size_t(a)].key = {codes[r][k], KeyAltGr};
    }
}

bool AddDeadStrokes(const LayoutKeys& keys, const std::vector<std::vector<std::uint8_t>>& codes,
                    KeyboardState& state, std::string& error) {
  for (const DeadKey& dead : keys.deadKeys) {
    const auto stroke = DeadStroke(keys, codes, dead.accent);
    if (!stroke) {
      error = "no key writes the dead key U+" + HexOf(dead.accent);
      return false;
    }
    for (const auto& [letter, made] : dead.letters) {
      sys::CharStrokes& target = state.strokes[made];
      const sys::CharStrokes& base = state.strokes[letter];
      // Passes over a result that can already be typed, a letter the layout cannot type, and a
      // letter that itself needs a dead key, as a stroke has room for one. Where two dead keys
      // make the same character, the first keeps it.
      if (target.key.key != 0 || base.key.key == 0 || base.dead.key != 0) continue;
      target = sys::CharStrokes{*stroke, base.key};
    }
  }
  return true;
}

}  // namespace

std::optional<sys::ShiftSetsOfLayout> ApplyLayoutKeys(const platform::Screen& screen,
                                                      const LayoutKeys& keys, KeyboardState& state,
                                                      std::string& error) {
  // From here on the state is changed, and a failure below leaves it partly filled.
  ClearCharacterRecords(state);
  Filler filler{screen, state, error, {}, {}, KeyFirstUntyped};
  std::vector<std::vector<std::uint8_t>> codes(keys.rows.size());
  for (std::size_t r = 0; r < keys.rows.size(); ++r) {
    const int row = kPictureRows[r];
    const std::vector<int> columns = KeyColumns(screen, row);
    // Keys are matched by their order in the row alone, so one key too many or too few would shift
    // all that follow.
    if (columns.size() != keys.rows[r].size()) {
      error = "picture row " + std::to_string(row) + " has " + std::to_string(columns.size()) +
              " keys, the " + std::string(kRowNames[r]) + " row of its characters " +
              std::to_string(keys.rows[r].size());
      return std::nullopt;
    }
    for (std::size_t k = 0; k < columns.size(); ++k) {
      std::uint8_t code = 0;
      if (!filler.codeOf(keys.rows[r][k], code) ||
          !filler.placeKey(keys.rows[r][k], row, columns[k], code))
        return std::nullopt;
      // Runs parallel to keys.rows: codes[r][k] is the key map code of that key, which the AltGr
      // and dead strokes need.
      codes[r].push_back(code);
    }
  }
  // Comes after all rows are placed, so that a character's own key is known wherever it stands.
  // Dead keys follow because they can build on an AltGr stroke.
  AddAltGrStrokes(keys, codes, state);
  if (!AddDeadStrokes(keys, codes, state, error)) return std::nullopt;
  FillPlainStrokes(state, filler.sets[0], filler.sets[1]);
  return filler.sets;
}

// Gives a stroke to the characters that have a key but no stroke yet. After ApplyLayoutKeys has
// placed its keys these are the leftovers; for a layout without a characters file they are all of
// them.
void FillPlainStrokes(KeyboardState& state, const CharSet& leftCapsOff,
                      const CharSet& rightCapsOff) {
  for (std::size_t c = 1; c < 256; ++c) {
    // The special keys' own codes are no characters.
    if (c >= 179 && c <= 219) continue;
    sys::CharStrokes& strokes = state.strokes[c];
    if (strokes.key.key != 0 || !state.keyMap[c].hasKey()) continue;
    // The left set is asked first, as in highlightOneStroke, so both name the same Shift key for a
    // character found in both sets.
    const std::uint8_t modifier = leftCapsOff[c]    ? KeyShiftLeft
                                  : rightCapsOff[c] ? KeyShiftRight
                                                    : 0;
    strokes.key = {std::uint8_t(c), modifier};
  }
}

}  // namespace keyboard
