// A path shown in a room narrower than it: its end (the file name) is what
// tells it apart, so its start gives way to "..." rather than its end being
// cut off at the window's edge.
//
//   platform::shortenedPath("/home/ann/class/students/SMITH1.FGR", 24)
//     == ".../students/SMITH1.FGR"
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The path as it is when it fits in `width` columns; else "..." and as much
// of its end as fits, from a '/' when the end holds one, so that no folder's
// name is shown cut. Never wider than `width`.
inline std::string shortenedPath(std::string_view path, std::size_t width) {
  constexpr std::string_view kCut = "...";
  if (path.size() <= width) return std::string(path);
  if (width <= kCut.size()) return std::string(path.substr(path.size() - width));
  std::string_view end = path.substr(path.size() - (width - kCut.size()));
  const std::size_t slash = end.find('/');
  if (slash != std::string_view::npos && slash + 1 < end.size()) end.remove_prefix(slash);
  return std::string(kCut).append(end);
}

}  // namespace platform
