// Every entry of the prompt table by name. The names come from the same lines
// as the shipped table (shipped_prompts.inc), so a misspelt name does not
// compile. Ask the configuration for the text as it stands now (a prompt may
// have been translated):
//
//   screen.write(session.config.prompt(sys::Prompt::ThanksForUsing));
//
// PromptNumber() gives an entry's number in the table (1 to kPromptCount),
// for the places that walk a run of entries (the month names, the menu).
#pragma once

#include <cstdint>

#include "system/shipped_tables.h"

namespace sys {

enum class Prompt : std::uint8_t {
#define FINGERLY_PROMPT(name, capacity, text) name,
#include "system/shipped_prompts.inc"
#undef FINGERLY_PROMPT
};

inline constexpr int kPromptCount = shipped::kPromptCount;
static_assert(int(Prompt::End) + 1 == kPromptCount, "one name per prompt entry");

constexpr int PromptNumber(Prompt p) { return int(p) + 1; }
constexpr Prompt PromptAt(int number) { return Prompt(number - 1); }

// The entry's text as shipped, before any translation.
constexpr std::string_view ShippedText(Prompt p) { return shipped::kPrompts[std::size_t(p)].text; }

}  // namespace sys
