// The small box at the top right that names the product and its version and
// tells which keys work during log-on. Drawn straight on the screen, not as a
// window: the windows created later cover it.
#pragma once

#include <string_view>

namespace platform {
class Screen;
}
namespace sys {
class Configuration;
}

namespace shell {

// The product title as the data image holds it: 13 characters.
inline constexpr std::string_view kProductTitle = "Fingerly     ";

// Drawn in the configuration's colours and texts.
void showVersionScreen(platform::Screen& screen, const sys::Configuration& config);

}  // namespace shell
