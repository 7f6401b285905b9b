#include "dos/prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

void prefaultForWriting(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
  // The whole pages inside the span, found by offsets from its start so that
  // the pointer handed on is derived from the one given.
  char* const start = static_cast<char*>(data);
  const std::size_t misalignment = std::uintptr_t(start) % page;
  const std::size_t lead = misalignment == 0 ? 0 : page - misalignment;
  if (bytes <= lead) return;
  const std::size_t whole = (bytes - lead) / page * page;
  // The pages stay as they are (populating writes nothing), so an error
  // (an old kernel) leaves only the faults that would have been taken.
  if (whole > 0) ::madvise(start + lead, whole, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace platform
