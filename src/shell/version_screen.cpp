#include "shell/version_screen.h"

#include <string>

#include "system/configuration.h"
#include "terminal/screen.h"

namespace shell {
namespace {

constexpr int kLeft = 31, kTop = 1, kRight = 75, kBottom = 8;
constexpr int kTextColumn = 32;
constexpr std::string_view kTitleTemplate = " Fingerly                     Version X.XX ";
// The title goes over the template's own name (characters 2 to 14), so that
// the shipped title leaves the row as the template shows it; the version over
// "X.XX" (characters 39 to 42).
constexpr std::size_t kTitleAt = 1, kVersionAt = 38;
constexpr std::size_t kVersionWidth = 4;

std::string titleRow(std::string_view versionText) {
  std::string row(kTitleTemplate);
  row.replace(kTitleAt, kProductTitle.size(), kProductTitle);
  std::string_view version = versionText.substr(0, kVersionWidth);
  row.replace(kVersionAt, version.size(), version);
  return row;
}

}  // namespace

void showVersionScreen(platform::Screen& screen, const sys::Configuration& config) {
  platform::Attr frame = config.colour(sys::colour::CopyRight, sys::colour::Border);
  platform::Attr text = config.colour(sys::colour::CopyRight, sys::colour::Window);
  screen.drawFrame({kLeft, kTop, kRight, kBottom}, platform::kSingleFrame, frame);
  int width = kRight - kLeft - 1;
  screen.writeString(2, kTextColumn, titleRow(config.settings().versionText), text);
  for (int row = 3; row <= 6; ++row)
    screen.writeString(row, kTextColumn, std::string(std::size_t(width), ' '), text);
  std::string keys = config.prompt(sys::Prompt::PressF1ForHelpAltEToExit);
  keys.resize(std::size_t(width), ' ');
  screen.writeString(7, kTextColumn, keys, text);
}

}  // namespace shell
