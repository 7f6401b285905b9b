// The session's text file store: loading into a slot with the failures shown
// in the message window.
#include "dos/dos.h"
#include "system/session.h"
#include "system/text_store.h"

namespace sys {

namespace {

// The message reaches the window in one of two ways: as its own text when the file is too large,
// or as a pending DOS error code. Either has to be in place before show() runs.
void ReportLoadFailure(sys::Session& session, const TextFileRead& read,
                       const std::string& fileName) {
  auto& window = session.messages;
  window.fileName = fileName;
  window.offersExit = false;
  if (read.outcome == TextFileRead::Outcome::TooLarge) {
    window.text = std::string(kTextFileTooLarge);
  } else if (read.outcome == TextFileRead::Outcome::NotRegular) {
    platform::dos::pending().ioResult = platform::dos::code::NotRegularFile;
  } else {
    using platform::dos::IoKind;
    // The same errno is translated with its phase, so a failure while reading is kept apart from
    // one while finding or opening.
    platform::dos::pending().ioResult =
        platform::dos::errnoToDos(read.error, read.duringRead ? IoKind::Read : IoKind::Open);
  }
  window.show();
}

}  // namespace

bool LoadTextFile(sys::Session& session, int slot, const std::string& fileName) {
  auto* entry = session.textStore.entry(slot);
  // A slot outside 1..4 gives false without a message.
  if (!entry) return false;
  // Emptied before the read, so a failed load leaves the slot empty, never holding the former
  // text.
  entry->reset();
  TextFileRead read = ReadTextFile(fileName);
  if (read.outcome != TextFileRead::Outcome::Loaded) {
    ReportLoadFailure(session, read, fileName);
    return false;
  }
  *entry = std::move(read.text);
  return true;
}

// An empty or invalid slot reads like a missing line.
bool GetStoredLine(const sys::Session& session, int slot, int n, std::string& line) {
  const sys::StoredText* text = session.textStore.get(slot);
  return text && GetStoredLine(*text, n, line);
}

std::string StoredLineText(const sys::Session& session, int slot, int n) {
  const sys::StoredText* text = session.textStore.get(slot);
  return text ? StoredLineText(*text, n) : std::string();
}

void ReleaseTextFile(sys::Session& session, int slot) {
  if (auto* entry = session.textStore.entry(slot)) entry->reset();
}

}  // namespace sys
