// Fuzz target: run journal text of any content. Each line is read as it
// stands and, with its check made right, as a record the check lets through,
// so that the reading of the fields is reached whatever the bytes. A record
// read from a line, written again, must read as the same record (but for a
// date the writer's digits cannot hold); read as a whole, in pieces or line
// by line, the text must give the same records and the same account of
// damage.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.h"

namespace {

void WrittenAgainTheSame(std::string_view line) {
  const std::optional<sys::JournalRun> run = sys::DecodeJournalLine(line);
  if (!run) return;
  const auto twoDigits = [](int part) { return part >= 0 && part <= 99; };
  if (run->year < 0 || run->year > 9999 || !twoDigits(run->month) || !twoDigits(run->day) ||
      !twoDigits(run->hour) || !twoDigits(run->minute) || !twoDigits(run->second))
    return;
  const std::string again = sys::EncodeJournalLine(*run);
  const std::optional<sys::JournalRun> reread =
      sys::DecodeJournalLine(std::string_view(again).substr(0, again.size() - 1));
  if (!reread || !(*reread == *run)) __builtin_trap();
}

std::string WithItsCheck(std::string_view body) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", unsigned(sys::Crc32(body)));
  return std::string(body) + ",\"check\":\"" + hex + "\"}";
}

std::vector<std::string> Kinds(std::string_view text, std::size_t piece,
                               sys::JournalReadSummary& summary) {
  std::vector<std::string> kinds;
  sys::JournalReader reader([&](const sys::JournalRun& run) { kinds.push_back(run.kind); });
  for (std::size_t at = 0; at < text.size(); at += piece) reader.feed(text.substr(at, piece));
  summary = reader.finish();
  return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string checked;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    WrittenAgainTheSame(line);
    // The line as a record body, in a buffer of its own size, so that a
    // read past the line's end is caught by the address checks.
    const std::string record = WithItsCheck(line);
    const std::vector<char> exact(record.begin(), record.end());
    WrittenAgainTheSame(std::string_view(exact.data(), exact.size()));
    checked += record;
    checked += '\n';
    at = end + 1;
  }
  for (std::string_view whole : {text, std::string_view(checked)}) {
    sys::JournalReadSummary all, pieces;
    const std::vector<std::string> kinds = Kinds(whole, whole.size() + 1, all);
    if (Kinds(whole, 7, pieces) != kinds) __builtin_trap();
    if (all.records != pieces.records || all.damaged != pieces.damaged ||
        all.firstDamagedLine != pieces.firstDamagedLine || all.tornTail != pieces.tornTail ||
        all.goodEnd != pieces.goodEnd)
      __builtin_trap();
    if (all.records != int(kinds.size()) || all.goodEnd > std::int64_t(whole.size()))
      __builtin_trap();
  }
  return 0;
}
