#include "config/program_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "system/configuration_block.h"
#include "system/memory.h"
#include "system/session.h"

namespace config {
namespace {

namespace dos = platform::dos;

// The first occurrence of the pattern in bytes, or npos.
std::size_t FirstOccurrence(std::span<const std::uint8_t> bytes,
                            std::span<const std::uint8_t> pattern) {
  auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  return found == bytes.end() ? std::string::npos : std::size_t(found - bytes.begin());
}

// Reads n bytes from offset into buffer; the count read, or -1 (code pending).
std::int64_t ReadAt(dos::File& file, std::int64_t offset, std::uint8_t* buffer, std::size_t n) {
  if (!file.seek(offset)) return -1;
  std::size_t got = file.read(buffer, n);
  if (dos::pending().ioResult != 0) return -1;
  return std::int64_t(got);
}

void FailWithErrno(dos::IoKind kind) { dos::pending().ioResult = dos::errnoToDos(errno, kind); }

// The whole file, or nothing (code pending).
bool ReadWhole(dos::File& file, std::vector<std::uint8_t>& contents) {
  std::int64_t size = file.size();
  if (size < 0 || !file.seek(0)) return false;
  contents.resize(std::size_t(size));
  return file.readExact(contents.data(), contents.size());
}

// The stamp the rule gives the new file; none when it stays as the write
// left it.
std::optional<dos::FileStamp> StampFor(const dos::FileStamp& old, const platform::Date& today,
                                       int mode) {
  if (mode == 0) return old;
  if (mode != 1) return std::nullopt;
  dos::FileStamp stamp = old;
  stamp.year = today.year;
  stamp.month = today.month;
  stamp.day = today.day;
  return stamp;
}

// The new program file beside the old one: written whole, flushed, given the
// old mode and its stamp, then put in place of the old one. Until then it
// has no name (or a temporary one), so a failure or a kill on the way leaves
// the old file untouched and nothing beside it.
bool ReplaceFile(const SaveRequest& request, const struct stat& old, const dos::FileStamp& oldStamp,
                 std::span<const std::uint8_t> contents) {
  auto observe = [&](SaveStep step) {
    if (request.observer) request.observer(step);
    return true;
  };
  dos::File file;
  const std::optional<dos::FileStamp> stamp = StampFor(oldStamp, request.today, request.stampMode);
  return file.createReplacement(request.path) && file.write(contents.data(), contents.size()) &&
         observe(SaveStep::Written) && file.commit() && observe(SaveStep::Flushed) &&
         file.setPermissions(old.st_mode) && observe(SaveStep::ModeGiven) &&
         (!stamp || file.setStamp(*stamp)) && observe(SaveStep::Stamped) && file.putInPlace() &&
         observe(SaveStep::Renamed) && file.close();
}

// Whether a whole block that the request takes for its own starts at `at`.
bool IsBlockAt(const SaveRequest& request, std::span<const std::uint8_t> contents,
               std::int64_t at) {
  if (std::uint64_t(at) + request.block.size() > contents.size()) return false;
  return !request.isBlock ||
         request.isBlock(contents.subspan(std::size_t(at), request.block.size()));
}

// Finds the block in the open file, searching on before every occurrence of
// the pattern that starts no block, and reads the whole file into contents.
// Nothing with the block's offset in `found`, else why there is none (a
// failure's code pending).
std::optional<SaveResult> FindBlock(dos::File& file, const SaveRequest& request,
                                    std::vector<std::uint8_t>& contents, std::int64_t& found) {
  std::int64_t skip = 0;
  bool read = false;
  for (;;) {
    found = FindPatternBackward(file, request.pattern, skip);
    if (found == 0) return SaveResult::NotFound;
    if (found <= kLastSearchErrorCode) {
      dos::pending().ioResult = int(found);
      return SaveResult::Failed;
    }
    if (!read && !ReadWhole(file, contents)) return SaveResult::Failed;
    read = true;
    if (IsBlockAt(request, contents, found)) return std::nullopt;
    // The next search ends just short of this occurrence's last byte.
    skip = std::int64_t(contents.size()) - found - std::int64_t(request.pattern.size()) + 1;
  }
}

}  // namespace

std::int64_t FindPatternBackward(dos::File& file, std::span<const std::uint8_t> pattern,
                                 std::int64_t skip) {
  const auto length = std::int64_t(pattern.size());
  if (length == 0 || length >= kSearchWindow) return 0;
  std::unique_ptr<std::uint8_t[]> buffer;
  if (!sys::TryGetMemory(std::size_t(kSearchWindow), buffer)) return kHeapOverflow;
  std::uint8_t* const buf = buffer.get();

  const std::int64_t size = file.size();
  if (size < 0) return dos::takeIoResult();
  const std::int64_t end = size - skip;  // where the searched part ends
  if (end < length) return 0;
  std::int64_t start = std::max<std::int64_t>(end - kSearchWindow, 0);
  std::int64_t n = ReadAt(file, start, buf, std::size_t(std::min(kSearchWindow, end - start)));
  if (n < 0) return dos::takeIoResult();
  if (auto at = FirstOccurrence({buf, std::size_t(n)}, pattern); at != std::string::npos)
    return start + std::int64_t(at);

  const std::int64_t step = kSearchWindow - length;
  while (start > 0) {
    // The window's first bytes go to the buffer's end, so that an occurrence
    // cut by the window boundary is still whole in the next window.
    std::copy(buf, buf + length, buf + step);
    // The next window ends where this one began: near the file's start it is
    // shorter, and the kept bytes are moved to follow it directly.
    const std::int64_t wanted = std::min(step, start);
    start -= wanted;
    n = ReadAt(file, start, buf, std::size_t(wanted));
    if (n < 0) return dos::takeIoResult();
    if (n < step) std::copy(buf + step, buf + step + length, buf + n);
    if (n > 0) {
      std::span<const std::uint8_t> window(buf, std::size_t(n + length));
      if (auto at = FirstOccurrence(window, pattern); at != std::string::npos)
        return start + std::int64_t(at);
    }
  }
  return 0;
}

SaveResult WriteBlockIntoProgramFile(const SaveRequest& request) {
  dos::File file;
  if (!file.open(request.path, dos::Access::Read)) return SaveResult::Failed;
  struct stat old {};
  if (::stat(request.path.c_str(), &old) != 0) {
    FailWithErrno(dos::IoKind::Open);
    return SaveResult::Failed;
  }
  const std::optional<dos::FileStamp> oldStamp = file.stamp();
  if (!oldStamp) return SaveResult::Failed;
  std::vector<std::uint8_t> contents;
  std::int64_t found = 0;
  if (std::optional<SaveResult> none = FindBlock(file, request, contents, found)) return *none;
  file.close();
  if (request.observer) request.observer(SaveStep::Searched);
  std::copy(request.block.begin(), request.block.end(), contents.begin() + found);
  return ReplaceFile(request, old, *oldStamp, contents) ? SaveResult::Saved : SaveResult::Failed;
}

std::string RunningProgramPath() {
  std::string path(PATH_MAX, '\0');
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || std::size_t(n) >= path.size()) return {};
  path.resize(std::size_t(n));
  return path;
}

void SaveToExecutable(sys::Session& session, const std::string& programPath) {
  session.config.storeWorkingColours();
  sys::MessageWindow& messages = session.messages;
  SaveRequest request;
  request.path = programPath;
  request.block = session.config.bytes();
  const sys::block::IdPattern pattern = sys::block::IdentificationPattern();
  request.pattern = pattern;
  request.isBlock = sys::block::HasBlockLayout;
  request.today = session.screen.clock().today();
  if (programPath.empty()) {
    dos::pending().ioResult = dos::code::FileNotFound;
    messages.offersExit = false;
    messages.show();
    return;
  }
  switch (WriteBlockIntoProgramFile(request)) {
    case SaveResult::Saved:
      messages.show();  // nothing pending: shows nothing
      break;
    case SaveResult::NotFound:
      messages.text = session.config.prompt(sys::Prompt::IdentificationNotFound);
      messages.fileName = programPath;
      messages.offersExit = false;
      messages.show();
      break;
    case SaveResult::Failed:
      messages.fileName = programPath;
      messages.offersExit = false;
      messages.show();
      break;
  }
}

}  // namespace config
