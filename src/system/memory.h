// Memory requests. An ordinary request (operator new) that cannot be met is
// reported by the session's memory-failure hook, which ends the program with
// exit code 203; callers that can live without the memory use TryGetMemory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace sys {

class Session;

// Makes `session` the one that reports failed ordinary requests (null: none,
// a failed request then throws std::bad_alloc as usual).
void InstallMemoryFailureHook(Session* session);

// Requests `bytes` without the failure hook: false and an empty block when the
// memory cannot be had, and nothing is shown.
bool TryGetMemory(std::size_t bytes, std::unique_ptr<std::uint8_t[]>& block);

}  // namespace sys
