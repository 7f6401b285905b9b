// Fuzz target: a layout image followed by a characters file of any content
// (the first 1920 bytes the picture, the rest the file), read and shown as
// start-up shows them. Whatever the bytes, a file that is read holds together:
// every character's strokes lead to keys of the map, and lighting and
// restoring every character stays on the screen.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "keyboard/key_painter.h"
#include "keyboard/layout_keys.h"
#include "terminal/headless.h"
#include "terminal/screen.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void checkStroke(const keyboard::KeyboardState& state, const sys::KeyStroke& stroke) {
  if (stroke.key == 0) return;
  check(state.keyMap[stroke.key].hasKey());
  check(stroke.modifier == 0 || stroke.modifier == keyboard::KeyShiftLeft ||
        stroke.modifier == keyboard::KeyShiftRight || stroke.modifier == keyboard::KeyAltGr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < keyboard::kLayoutBytes) return 0;
  const std::span<const std::uint8_t> image(data, keyboard::kLayoutBytes);
  const std::string_view text(reinterpret_cast<const char*>(data) + keyboard::kLayoutBytes,
                              size - keyboard::kLayoutBytes);
  std::string error;
  const auto keys = keyboard::ParseLayoutKeys(text, error);
  if (!keys) {
    check(!error.empty());
    return 0;
  }
  platform::HeadlessBackend backend;
  platform::Screen screen(backend);
  keyboard::KeyboardState state;
  keyboard::ShiftTable table;
  for (std::size_t c = 0; c < 256; ++c) table[2 * c] = table[2 * c + 1] = std::uint8_t(c);
  if (!keyboard::ShowLayoutKeyboard(screen, state, image, *keys, table, keyboard::KeyColours{},
                                    true, error)) {
    check(!error.empty());
    return 0;
  }
  check(state.layoutShiftSets.has_value());
  const auto& sets = *state.layoutShiftSets;
  keyboard::KeyPainter painter(screen, state, {sets[0], sets[1], sets[2], sets[3]},
                               keyboard::KeyColours{});
  for (int c = 1; c < 256; ++c) {
    const sys::CharStrokes& strokes = state.strokes[std::size_t(c)];
    checkStroke(state, strokes.dead);
    checkStroke(state, strokes.key);
    check(strokes.dead.key == 0 || strokes.key.key != 0);
    const std::string one(1, char(c));
    painter.LightKeys(one);
    painter.RestoreKeys(one);
  }
  return 0;
}
