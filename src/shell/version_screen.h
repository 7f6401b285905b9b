// The small box at the top right that names the product and its version and
// tells which keys work during log-on. Drawn straight on the screen, not as a
// window: the windows created later cover it.
#pragma once

#include <string_view>

namespace sys {
class Session;
}

namespace shell {

// The product title as the data image holds it: 13 characters.
inline constexpr std::string_view kProductTitle = "Fingerly     ";

void showVersionScreen(const sys::Session& session);

}  // namespace shell
