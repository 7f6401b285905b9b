/*
 * Keeps the settings, prompts, shift data and stored colours as bytes in one block, and decodes
 * them afresh when they are asked for. Colours are the exception: they are read and changed in a
 * working table, which reaches the block only through storeWorkingColours(). The Basic Defaults
 * lines and colour item names are copies made by startUp(), so they are empty before it and don't
 * follow later prompt changes. Changes to prompts and working colours raise a shared revision
 * counter, by which dependants notice that they are out of date.
 */
#include "system/configuration.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "terminal/screen.h"

namespace sys {
namespace {

constexpr int kFirstDefaultsLine = PromptNumber(Prompt::DefaultsLineBeep);
constexpr int kFirstColourItemName = PromptNumber(Prompt::ColourItemMenu);
constexpr std::size_t kItemNameCapacity = 30;

ColourTable TableOf(const shipped::ColourTableSpec& spec) {
  ColourTable table;
  for (std::size_t item = 0; item < kColourItemCount; ++item)
    for (std::size_t slot = 0; slot < kColourSlotCount; ++slot) {
      table[item].names[slot] = std::string(spec[item].names[slot]);
      table[item].attrs[slot] = spec[item].attrs[slot];
    }
  return table;
}

std::array<std::uint8_t, kSettingsImageSize> BuildDefaultImage() {
  SettingsImage image;
  image.colours = TableOf(shipped::kDefaultColourTable);
  const auto& s = shipped::kSettings;
  image.settings.versionText = std::string(s.versionText);
  // Flags are matched by position: pointer i receives s.flags[i]. The order here must therefore
  // follow the shipped flags, and a further flag there needs a further pointer here.
  bool* flags[] = {&image.settings.lineBeep,         &image.settings.beepAvailable,
                   &image.settings.highlightNext,    &image.settings.returnNeeded,
                   &image.settings.fullScreen,       &image.settings.seeMenu,
                   &image.settings.instructionsOnce, &image.settings.continueOnWrongKey,
                   &image.settings.seeKeyboard,      &image.settings.useMouse};
  for (std::size_t i = 0; i < s.flags.size(); ++i) *flags[i] = s.flags[i];
  image.settings.beepFrequency = s.beepFrequency;
  image.settings.beepDuration = s.beepDuration;
  return EncodeSettingsImage(image);
}

// Turns a 1-based prompt number into the 0-based index shared by the offset, capacity and cache
// arrays. A number out of range ends the program, so callers needn't test the result.
std::size_t CheckedIndex(int number) {
  if (number < 1 || number > kPromptCount) {
    std::fprintf(stderr, "fingerly: prompt number %d out of range\n", number);
    std::abort();
  }
  return std::size_t(number - 1);
}

}  // namespace

// The span refers to this object's own array, so a member-wise copy would still point into the
// source object; hence copying is deleted in the header.
Configuration::Configuration() : bytes_(ownBytes_) {
  auto live = block::ProgramBlock();
  std::copy(live.begin(), live.end(), ownBytes_.begin());
  buildWorkingColours();
}

Configuration::Configuration(block::Bytes bytes) : bytes_(bytes) { buildWorkingColours(); }

void Configuration::startUp(bool colourScreen) {
  // Must be set before buildWorkingColours() below, which chooses its source table by it.
  colourScreen_ = colourScreen;
  for (int line = 1; line <= kDefaultsLineCount; ++line) {
    std::string text = prompt(kFirstDefaultsLine + line - 1);
    // Pads a short line with blanks and cuts a longer one, so that each line has exactly 47
    // characters.
    text.resize(kDefaultsLineLength, ' ');
    defaultsText_[std::size_t(line - 1)] = text;
  }
  for (std::size_t item = 0; item < kColourItemCount; ++item)
    itemNames_[item] = prompt(kFirstColourItemName + int(item)).substr(0, kItemNameCapacity);
  buildWorkingColours();
}

// --- Settings.

std::span<std::uint8_t, kSettingsImageSize> Configuration::image() const {
  // A const method can return a writable span because constness doesn't extend to the bytes a span
  // refers to; the setters write through it.
  return bytes_.subspan<block::kSettingsImageOffset, kSettingsImageSize>();
}

BasicDefaults Configuration::settings() const {
  BasicDefaults values;
  // The group is the image's last 19 bytes, from byte 960 on, after 15 colour items of 64 bytes.
  // The two file names lie outside the image, so replacing the image leaves them alone.
  DecodeSettingsGroup(image().last<kSettingsGroupSize>(), values);
  values.keyboardLayoutFile =
      DecodeFixedString(bytes_.subspan(block::kKeyboardLayoutOffset, 13), 12);
  values.defaultCourseFile = DecodeFixedString(bytes_.subspan(block::kDefaultCourseOffset, 13), 12);
  return values;
}

void Configuration::setSettings(const BasicDefaults& values) {
  EncodeSettingsGroup(values, image().last<kSettingsGroupSize>());
  EncodeFixedString(values.keyboardLayoutFile, 12,
                    bytes_.subspan(block::kKeyboardLayoutOffset, 13));
  EncodeFixedString(values.defaultCourseFile, 12, bytes_.subspan(block::kDefaultCourseOffset, 13));
}

std::span<const std::uint8_t, kSettingsImageSize> Configuration::settingsImage() const {
  return image();
}

void Configuration::setSettingsImage(std::span<const std::uint8_t, kSettingsImageSize> in) {
  std::copy(in.begin(), in.end(), image().begin());
  // The colour table was replaced too, so the working copy is rebuilt; working colours not yet
  // stored are lost.
  buildWorkingColours();
}

void Configuration::setSettingsGroup(std::span<const std::uint8_t, kSettingsGroupSize> group) {
  std::copy(group.begin(), group.end(), image().last<kSettingsGroupSize>().begin());
}

std::span<const std::uint8_t, kSettingsImageSize> Configuration::defaultSettingsImage() {
  static const std::array<std::uint8_t, kSettingsImageSize> image = BuildDefaultImage();
  return image;
}

void Configuration::restoreDefaultSettings() { setSettingsImage(defaultSettingsImage()); }

// --- Shift table and sets.

std::span<const std::uint8_t, 512> Configuration::shiftTable() const {
  return bytes_.subspan<block::kShiftTableOffset, 512>();
}

std::span<const std::uint8_t, 32> Configuration::shiftSet(int n) const {
  // A set number out of range is clamped: 5 reads set 3, which begins 96 bytes into the sets.
  return std::span<const std::uint8_t, 32>(
      bytes_.data() + block::kShiftSetsOffset + 32 * std::size_t(std::clamp(n, 0, 3)), 32);
}

void Configuration::setShiftPair(std::uint8_t code, std::uint8_t key, std::uint8_t shifted) {
  // Each code has two bytes: code 65 has its key at 130 and its shifted character at 131.
  bytes_[block::kShiftTableOffset + 2 * code] = key;
  bytes_[block::kShiftTableOffset + 2 * code + 1] = shifted;
}

// --- Prompts.

const std::string& Configuration::prompt(int number) const {
  std::size_t i = CheckedIndex(number);
  // Each call decodes into the entry's own cache slot. The returned reference stays valid as long
  // as this object, but its text changes with the next call for that number after setPrompt().
  std::string& text = promptCache_[i];
  text = DecodeFixedString(bytes_.subspan(block::kPromptOffsets[i], 1 + promptCapacity(number)),
                           promptCapacity(number));
  return text;
}

std::uint8_t Configuration::promptCapacity(int number) const {
  return shipped::kPromptCapacities[CheckedIndex(number)];
}

std::size_t Configuration::promptOffset(int number) const {
  return block::kPromptOffsets[CheckedIndex(number)];
}

bool Configuration::setPrompt(int number, std::string_view text) {
  std::size_t capacity = promptCapacity(number);
  if (text.size() > capacity || text.find(char(block::kSeparator)) != std::string_view::npos)
    return false;
  // The entry is cleared before the text is copied in, so `text` must not be a view of these same
  // bytes.
  auto entry = bytes_.subspan(promptOffset(number), 1 + capacity);
  // As every stored string: the bytes past the text are zero.
  std::fill(entry.begin(), entry.end(), 0);
  entry[0] = std::uint8_t(text.size());
  std::copy(text.begin(), text.end(), entry.begin() + 1);
  ++revision_;
  return true;
}

// --- Colours.

platform::Attr Configuration::colour(int item, int slot) const {
  // An item or slot of 0 wraps to a huge index, which at() rejects with an exception like any
  // other number out of range.
  return working_.at(std::size_t(item - 1)).attrs.at(std::size_t(slot - 1));
}

void Configuration::setColour(int item, int slot, platform::Attr attr) {
  working_.at(std::size_t(item - 1)).attrs.at(std::size_t(slot - 1)) = attr;
  ++revision_;
}

const ColourTable& Configuration::monochromeTable() {
  static const ColourTable table = [] {
    ColourTable t;
    for (std::size_t item = 0; item < kColourItemCount; ++item)
      for (std::size_t slot = 0; slot < kColourSlotCount; ++slot) {
        t[item].names[slot] = std::string(shipped::kMonochromeNames[slot]);
        t[item].attrs[slot] = shipped::kMonochromeAttrs[item][slot];
      }
    return t;
  }();
  return table;
}

void Configuration::buildWorkingColours() {
  ++revision_;
  if (colourScreen_) {
    working_ = DecodeColourTable(image().first<kColourTableSize>());
    return;
  }
  // Works on a copy, so the shared table stays unmapped and a second build doesn't map the
  // attributes twice.
  working_ = monochromeTable();
  for (auto& item : working_)
    for (auto& attr : item.attrs) attr = platform::Screen::monochrome(attr);
}

void Configuration::storeWorkingColours() {
  // On a monochrome screen the working table holds mapped attributes, which would overwrite the
  // block's real colours.
  if (colourScreen_) EncodeColourTable(working_, image().first<kColourTableSize>());
}

const std::string& Configuration::colourItemName(int item) const {
  return itemNames_.at(std::size_t(item - 1));
}

}  // namespace sys
