#include "config/key_labels.h"

#include "exercise/exercise_window.h"
#include "keyboard/keyboard.h"
#include "system/session.h"
#include "system/trim.h"
#include "widgets/line_editor.h"

namespace config {
namespace {

namespace key = platform::key;
namespace kc = keyboard::keyclass;
using sys::KeyboardState;

// Bits of the BIOS shift flags.
constexpr std::uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08,
                       kScrollLock = 0x10, kNumLock = 0x20, kCapsLock = 0x40;
// Characters typed beyond this length are dropped without being shown, until Backspace frees a
// place.
constexpr std::size_t kAnswerCapacity = 255;
// Rounds of the special-key test are this far apart, so that it does not spin.
constexpr int kPollMs = 20;

bool fixedCode(std::uint8_t code) {
  return code >= keyboard::kFirstFixedCode && code <= keyboard::kLastFixedCode;
}

// The exercise window cleared, as the text window, in its own colours.
void clearExerciseWindow(const sys::Session& session) {
  if (!session.main.exercise) return;
  session.screen.setWindow(session.main.exercise->inside());
  session.screen.setTextAttr(session.config.colour(sys::colour::MainDisplay, sys::colour::Window));
  session.screen.clearWindow();
}

// The entries one a line; an empty place is an empty line.
void writeLines(const sys::Session& session,
                std::initializer_list<std::optional<sys::Prompt>> lines) {
  for (const auto& line : lines)
    session.screen.writeLine(line ? session.config.prompt(*line) : std::string());
}

// A line typed at the cursor and ended with RETURN; typed characters are
// shown, Backspace takes the last one back.
std::string readAnswer(sys::Session& session) {
  platform::Screen& screen = session.screen;
  std::string answer;
  for (;;) {
    platform::KeyWord k = session.ReadKeyWithHelp();
    if (k == key::Return) break;
    if (k == key::Backspace) {
      if (answer.empty()) continue;
      answer.pop_back();
      // Steps back, overwrites the character with a blank and steps back again, so that the cursor
      // stands where the next character belongs.
      screen.write("\b \b");
      continue;
    }
    std::uint8_t c = platform::keyChar(k);
    // Control characters, and keys whose character is 0, are neither stored nor shown.
    if (c < ' ' || answer.size() >= kAnswerCapacity) continue;
    answer.push_back(char(c));
    screen.write(std::string(1, char(c)));
  }
  screen.writeLine();
  return answer;
}

// Gives no value for an empty or unreadable answer, so the caller treats both as no change.
std::optional<long> wholeNumber(std::string text) {
  text = std::string(sys::TrimControls(text));
  long value = 0;
  if (text.empty() || !platform::parseInteger(text, value)) return std::nullopt;
  return value;
}

void drawKey(sys::Session& session, const KeyboardState& keyboard, std::uint8_t code, bool shifted,
             int keyClass) {
  const keyboard::KeyRecord& r = keyboard.keyMap[code];
  keyboard::Keys(session).DrawKey(shifted ? r.shiftedLabel : r.label, code, keyClass);
}

}  // namespace

void ModifyKeys(sys::Session& session) {
  const KeyboardState& keyboard = session.keyboard;
  platform::Screen& screen = session.screen;
  clearExerciseWindow(session);
  screen.setCursorShape(platform::CursorShape::Normal);
  writeLines(session, {std::nullopt, sys::Prompt::EnterUnshiftedKey});
  screen.write(session.config.prompt(sys::Prompt::ReturnAloneExits));
  std::string answer = readAnswer(session);
  if (answer.empty()) {
    screen.setCursorShape(platform::CursorShape::Hidden);
    return;
  }
  const auto c = std::uint8_t(answer.front());
  const bool configurable = keyboard.keyMap[c].hasKey() && !fixedCode(c);
  auto refuse = [&] {
    writeLines(session,
               {std::nullopt, sys::Prompt::CannotConfigureLineDrawing,
                sys::Prompt::CharacterNotOnKeyboard, sys::Prompt::WithScreenPaintingProgram});
  };
  if (!configurable) {
    refuse();
  } else {
    drawKey(session, keyboard, c, false, kc::Lit);
    writeLines(session, {sys::Prompt::IfWrongCharacterHighlit, sys::Prompt::ChangePressReturn});
    screen.write(session.config.prompt(sys::Prompt::EnterShiftedKeyCode));
    std::optional<long> v = wholeNumber(readAnswer(session));
    // Codes beyond one byte are no characters: they are taken as no answer.
    if (v && *v >= 1 && *v <= 255) {
      switch (keyboard::ChangeShiftedKey(session, c, std::uint8_t(*v))) {
        case keyboard::ShiftChange::Done: break;
        case keyboard::ShiftChange::NotConfigurable: refuse(); break;
        case keyboard::ShiftChange::AlreadyUnshifted:
          writeLines(session, {sys::Prompt::ShiftedKeyAlreadyUnshifted,
                               sys::Prompt::ChangeKeyboardScreenAndRerun});
          break;
      }
    }
  }
  if (configurable) drawKey(session, keyboard, c, false, kc::Ordinary);
  screen.setCursorShape(platform::CursorShape::Hidden);
}

void DisplayShiftedKeys(sys::Session& session) {
  const KeyboardState& keyboard = session.keyboard;
  clearExerciseWindow(session);
  writeLines(session,
             {std::nullopt, sys::Prompt::KeyboardShowsShiftedValues, std::nullopt, std::nullopt});
  auto drawAll = [&](bool shifted) {
    for (int code = 1; code < 256; ++code) {
      const keyboard::KeyRecord& r = keyboard.keyMap[code];
      if (r.hasKey()) drawKey(session, keyboard, std::uint8_t(code), shifted, r.keyClass);
    }
  };
  drawAll(true);
  exercise::ShowContinuePrompt(session);
  drawAll(false);
}

void DrawSpecialKeys(keyboard::KeyPainter& painter, const KeyboardState& keyboard,
                     std::uint8_t flags, std::uint8_t lastKey) {
  const keyboard::KeyMap& map = keyboard.keyMap;
  auto draw = [&](std::uint8_t code, bool on) {
    if (map[code].hasKey()) painter.DrawKey(map[code].label, code, on ? kc::Lit : kc::Ordinary);
  };
  const bool caps = flags & kCapsLock;
  for (int c = 'a'; c <= 'z'; ++c) {
    const keyboard::KeyRecord& r = map[c];
    if (r.hasKey()) painter.DrawKey(caps ? r.shiftedLabel : r.label, std::uint8_t(c), r.keyClass);
  }
  draw(keyboard::KeyCapsLock, caps);
  if (keyboard.keypadPresent) draw(keyboard::KeyNumLock, flags & kNumLock);
  draw(keyboard::KeyCtrlLeft, flags & kCtrl);
  draw(keyboard::KeyCtrlRight, flags & kCtrl);
  draw(keyboard::KeyShiftLeft, flags & kLeftShift);
  draw(keyboard::KeyShiftRight, flags & kRightShift);
  // The BIOS flags tell neither Alt key from the other: AltGr lights with both.
  draw(keyboard::KeyAlt, flags & kAlt);
  draw(keyboard::KeyAltGr, flags & kAlt);
  draw(keyboard::KeyTopRowS, flags & kScrollLock);
  for (std::uint8_t code :
       {keyboard::KeyBackspace, keyboard::KeyTab, keyboard::KeyEnter, keyboard::KeyEsc})
    draw(code, lastKey == code);
}

void TestSpecialKeys(sys::Session& session) {
  const KeyboardState& keyboard = session.keyboard;
  platform::Screen& screen = session.screen;
  exercise::ShowExerciseStatus(session);
  clearExerciseWindow(session);
  writeLines(session,
             {std::nullopt, sys::Prompt::HoldOrSwitchSpecialKeys, std::nullopt, std::nullopt,
              sys::Prompt::IfSpecialKeysHighlit, sys::Prompt::KeyConfigurationCorrect});
  std::uint8_t last = 0;
  while (last != keyboard::KeyEsc) {
    if (screen.keyPressed()) last = platform::keyChar(session.ReadKeyWithHelp());
    keyboard::KeyPainter painter = keyboard::Keys(session);
    DrawSpecialKeys(painter, keyboard, screen.shiftFlags(), last);
    if (last != keyboard::KeyEsc && !screen.keyPressed()) screen.delay(kPollMs);
  }
  keyboard::KeyPainter painter = keyboard::Keys(session);
  for (std::uint8_t code :
       {keyboard::KeyBackspace, keyboard::KeyTab, keyboard::KeyEnter, keyboard::KeyEsc})
    if (keyboard.keyMap[code].hasKey())
      painter.DrawKey(keyboard.keyMap[code].label, code, kc::Ordinary);
}

}  // namespace config
