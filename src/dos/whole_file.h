// Whole files a user names: reading the start of one, and replacing one's
// contents so that it is never seen half written. Only regular files are
// read or replaced, never through a final symbolic link. Failures leave
// pending().ioResult as the other file operations do.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::dos {

struct FileStart {
  enum class Outcome {
    Read,  // bytes holds the file's first bytes
    NotOpened,  // the file cannot be opened (ioResult pending)
    NotRegular,  // a link, a directory, a device or a FIFO: nothing was read
    ReadFailed,  // reading or closing failed (ioResult pending); bytes holds what came
  };
  Outcome outcome = Outcome::NotOpened;
  std::string bytes;
};

// Reads at most maxBytes from the start of the file.
FileStart readFileStart(const std::string& path, std::size_t maxBytes);

enum class ReplaceOutcome {
  Written,
  NotRegular,  // the name is taken by something other than a regular file
  Failed,  // creating, writing, committing or renaming failed (ioResult pending)
};

// Makes `bytes` the file's whole contents: they are written to a new file
// beside it (File::createReplacement), committed, and renamed over the name.
// The old file stays as it was until the rename, and keeps its permission bits
// in the new one; a failed or killed write leaves no new file behind.
ReplaceOutcome replaceFile(const std::string& path, std::string_view bytes);

}  // namespace platform::dos
