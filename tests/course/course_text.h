// Small course texts for the tests: lines joined with CR LF.
#pragma once

#include <initializer_list>
#include <string>

#include "system/text_store.h"

namespace testsupport {

inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

inline sys::StoredText Text(std::initializer_list<std::string> lines) {
  return sys::MakeStoredText(Lines(lines));
}

}  // namespace testsupport
