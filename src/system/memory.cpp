#include "system/memory.h"

#include <cstdlib>
#include <new>

#include "system/session.h"

namespace sys {
namespace {

// The session that reports failures. Process-wide by nature: operator new has
// no other way to reach it.
struct Hook {
  Session* session = nullptr;
  bool reporting = false;  // a report is being made: a failure inside it throws
};
Hook& FailureHook() {
  static Hook h;
  return h;
}

void* Allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (void* p = std::malloc(bytes)) return p;
  Hook& h = FailureHook();
  if (h.session && !h.reporting) {
    h.reporting = true;
    h.session->memoryRequestFailed(bytes);
  }
  throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t bytes) noexcept { return std::malloc(bytes == 0 ? 1 : bytes); }

}  // namespace

void InstallMemoryFailureHook(Session* session) { FailureHook().session = session; }

bool TryGetMemory(std::size_t bytes, std::unique_ptr<std::uint8_t[]>& block) {
  // The nothrow form never reaches the hook: it answers null instead.
  block.reset(new (std::nothrow) std::uint8_t[bytes]);
  return block != nullptr;
}

}  // namespace sys

// The global allocation functions, replaced. Every program that links the
// system library gets these instead of the standard library's: the tutor, its
// test programs and benchmarks alike, because the linker takes the first
// definition it finds and this library comes before the C++ runtime. They
// allocate with malloc and free with free, as the standard ones do, so tools
// that watch malloc still see every block. The difference is a failed
// ordinary request while a Session is installed: it is reported in that
// session's message window with its size and ends the program (exit code
// 203) instead of throwing; without a session it throws std::bad_alloc as
// usual. The nothrow forms never report and answer null.
void* operator new(std::size_t bytes) { return sys::Allocate(bytes); }
void* operator new[](std::size_t bytes) { return sys::Allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return sys::AllocateOrNull(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return sys::AllocateOrNull(bytes);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
