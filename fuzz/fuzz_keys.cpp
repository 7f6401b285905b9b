// Fuzz target: the key decoder fed any bytes from the terminal, in any pieces.
// The first byte chooses the dialect and whether the kitty protocol is on, the
// second how the rest is cut into pieces. Fed in pieces or all at once the
// decoder must make the same events, and once the wait has run out nothing may
// still be waiting.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

namespace {

using platform::DecodedEvent;
using platform::KeyDecoder;

void Append(std::vector<DecodedEvent>& to, const std::vector<DecodedEvent>& events) {
  to.insert(to.end(), events.begin(), events.end());
}

KeyDecoder MakeDecoder(std::uint8_t choice) {
  KeyDecoder decoder((choice & 1) ? platform::TerminalDialect::Rxvt
                                  : platform::TerminalDialect::Standard);
  decoder.setKittyActive((choice & 2) != 0);
  return decoder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  const std::size_t piece = 1 + data[1] % 16;
  std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  KeyDecoder whole = MakeDecoder(choice);
  std::vector<DecodedEvent> wholeEvents = whole.feed(bytes);
  Append(wholeEvents, whole.expire());
  if (whole.waiting()) __builtin_trap();
  if (!whole.expire().empty()) __builtin_trap();

  KeyDecoder pieces = MakeDecoder(choice);
  std::vector<DecodedEvent> pieceEvents;
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    Append(pieceEvents, pieces.feed(bytes.substr(at, piece)));
  Append(pieceEvents, pieces.expire());
  if (pieces.waiting()) __builtin_trap();

  if (pieceEvents != wholeEvents) __builtin_trap();
  return 0;
}
