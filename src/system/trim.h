// The one trimming rule of the system: names, headings and the pieces of dot
// commands lose their leading and trailing characters of code 0 to 32
// (blanks, tabs, line ends and other control characters).
//
//   std::string name = std::string(sys::TrimControls(header.givenName));
//
// The result is a view into the argument: keep the argument alive while the
// view is used, or copy it into a string.
#pragma once

#include <string_view>

namespace sys {

constexpr bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

constexpr std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && IsControlOrBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsControlOrBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace sys
