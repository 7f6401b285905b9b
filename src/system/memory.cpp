#include "system/memory.h"

#include <cstdlib>
#include <new>

#include "system/session.h"

namespace sys {
namespace {

// The session that reports failures and whether the hook is switched on.
// Process-wide by nature: operator new has no other way to reach it.
struct Hook {
  Session* session = nullptr;
  bool switchedOff = false;
  bool reporting = false;
};
Hook& hook() {
  static Hook h;
  return h;
}

void* allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (void* p = std::malloc(bytes)) return p;
  Hook& h = hook();
  if (h.session && !h.switchedOff && !h.reporting) {
    h.reporting = true;
    h.session->memoryRequestFailed(bytes);
  }
  throw std::bad_alloc();
}

void* allocateOrNull(std::size_t bytes) noexcept {
  return std::malloc(bytes == 0 ? 1 : bytes);
}

}  // namespace

void installMemoryFailureHook(Session* session) { hook().session = session; }

bool TryGetMemory(std::size_t bytes, std::unique_ptr<std::uint8_t[]>& block) {
  Hook& h = hook();
  bool wasOff = h.switchedOff;
  h.switchedOff = true;
  block.reset(new (std::nothrow) std::uint8_t[bytes]);
  h.switchedOff = wasOff;
  return block != nullptr;
}

}  // namespace sys

// The program's own allocation functions, so that the failure hook learns the
// size of the request that failed.
void* operator new(std::size_t bytes) { return sys::allocate(bytes); }
void* operator new[](std::size_t bytes) { return sys::allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return sys::allocateOrNull(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return sys::allocateOrNull(bytes);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
