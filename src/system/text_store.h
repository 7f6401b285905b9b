// The text file store: whole text files of up to 65520 bytes held in numbered
// slots for reading by line. A line is found through the table of line starts,
// so fetching one never reads the file again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "system/text_slots.h"

namespace sys {

class Session;

inline constexpr std::size_t kMaxTextFileSize = 65520;
// A stored line is at most this long; a longer one reads as absent.
inline constexpr std::size_t kMaxStoredLineLength = 254;

inline constexpr std::string_view kTextFileTooLarge = "Text file > 65520 bytes, cannot open";

// --- Over plain data.

// Builds the store record of a file's bytes (at most 65520 of them): trims the
// trailing LF, form feed, CR and end-of-file marks and finds the line starts.
sys::StoredText MakeStoredText(std::string bytes);

// False when n is outside 1..lineCount or the line is longer than 254
// characters; `line` is set only on true.
bool GetStoredLine(const sys::StoredText& text, int n, std::string& line);
// The line, or the empty string where GetStoredLine gives false.
std::string StoredLineText(const sys::StoredText& text, int n);

// Reading a file into a record, without reporting anything.
struct TextFileRead {
  // NotRegular: a link, FIFO or device where the file should be; never opened.
  enum class Outcome { Loaded, NotFound, TooLarge, NotRegular, ReadFailed };
  Outcome outcome = Outcome::ReadFailed;
  int error = 0;  // errno of a failed lookup, open or read
  bool duringRead = false;  // the error came from reading, not from finding or opening
  sys::StoredText text;
};
TextFileRead ReadTextFile(const std::string& path);

// --- The session's store; failures are shown once in the message window,
// naming the file, without the offer to leave the program.

bool LoadTextFile(sys::Session& session, int slot, const std::string& fileName);
bool GetStoredLine(const sys::Session& session, int slot, int n, std::string& line);
std::string StoredLineText(const sys::Session& session, int slot, int n);
void ReleaseTextFile(sys::Session& session, int slot);

}  // namespace sys
