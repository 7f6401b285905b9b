// Saving the configuration block into the program file: the block is found in
// the file by its identification pattern, searching backwards from the file's
// end, and the file is rewritten with the block's current bytes there.
//
// A running executable cannot be written in place, so the new contents go to a
// new file in the same folder (without a name where the file system allows;
// written, flushed, given the old file's mode and stamp) that then takes its
// place. Whatever step fails, the old file stays as it was and the step's DOS
// code is left pending; a save killed on the way leaves at most a temporary
// name that the next start removes (platform::dos::removeLeftTemporaries).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "dos/clock.h"
#include "dos/dos.h"

namespace sys {
class Session;
}

namespace config {

// The window the search reads the file in.
inline constexpr std::int64_t kSearchWindow = 4096;
// Results 1 to this are error codes, never offsets: the block lies far beyond
// the first bytes of a program file.
inline constexpr std::int64_t kLastSearchErrorCode = 203;
inline constexpr int kHeapOverflow = 203;

// Searches an open file backwards in windows of kSearchWindow bytes for the
// pattern, leaving `skip` bytes at the file's end unsearched. Returns the
// offset of the occurrence nearest the file's end, 0 when there is none, the
// DOS code of a failed read, or 203 when no buffer can be had.
std::int64_t FindPatternBackward(platform::dos::File& file, std::span<const std::uint8_t> pattern,
                                 std::int64_t skip = 0);

// What happens to the program file's stamp after a save. 0: the stamp found at
// opening is put back; 1: it keeps its time of day and takes today's date;
// anything else: it stays as the write left it.
inline constexpr int kExeStampMode = 1;

// The steps of a save, in order, for an observer (tests stop a save there).
enum class SaveStep { Searched, Written, Flushed, ModeGiven, Stamped, Renamed };

struct SaveRequest {
  std::string path;  // the program file
  std::span<const std::uint8_t> block;  // the bytes to write at the pattern
  std::span<const std::uint8_t> pattern;  // the identification pattern
  platform::Date today;
  int stampMode = kExeStampMode;
  // Tells the block's own bytes (as many as the block, from a found pattern)
  // from bytes that only begin like it; an occurrence it refuses is passed
  // over and the search goes on towards the file's start. None: every
  // occurrence with a whole block after it is taken.
  std::function<bool(std::span<const std::uint8_t>)> isBlock;
  std::function<void(SaveStep)> observer;
};

enum class SaveResult {
  Saved,
  NotFound,  // no identification pattern with a whole block after it; nothing written
  Failed,  // a step failed; its code is pending (pending().ioResult)
};

// Writes the block into the program file as described above.
SaveResult WriteBlockIntoProgramFile(const SaveRequest& request);

// The file of the running program (/proc/self/exe); empty when it cannot be
// told. Asked once at start: after a save has put a new file at that name the
// process names its old, deleted file.
std::string RunningProgramPath();

// "Save to Fingerly": the working colours into the block (colour screens), the
// block into the running program's file; silent on success, otherwise the
// message window names the file and the failure.
void SaveToExecutable(sys::Session& session, const std::string& programPath);

}  // namespace config
