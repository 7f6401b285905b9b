#include "editor/kept_text.h"

#include "dos/dos.h"
#include "dos/whole_file.h"
#include "editor/editor_files.h"
#include "editor/text_buffer.h"
#include "system/session.h"

namespace editor {

namespace {

constexpr std::string_view kKeptExtension = ".FGK";

std::optional<std::string> NonEmpty(std::optional<std::string> text) {
  if (text && text->empty()) return std::nullopt;
  return text;
}

}  // namespace

std::string KeptTextPath(const sys::Session& session) {
  std::string name = session.student.fileName;
  if (name.empty()) return {};
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return session.dirs.student + name + std::string(kKeptExtension);
}

std::optional<std::string> TextToKeep(const sys::Session& session) {
  // The editor runs on top of a passage when the passage is proof-read: its
  // text is the newer one. One with nothing to keep (a proof-read passage not
  // changed yet, a passage not begun) leaves the word processor's text to be
  // kept, which the word processor holds while it runs.
  for (const auto* inHand : {&session.editor.textInHand, &session.exercise.textInHand}) {
    if (!*inHand) continue;
    if (std::optional<std::string> text = NonEmpty((*inHand)())) return text;
  }
  if (session.editor.modified) return NonEmpty(session.editor.unsavedText);
  return std::nullopt;
}

void KeepUnsavedText(sys::Session& session) {
  const std::string path = KeptTextPath(session);
  if (path.empty() || session.student.readOnly) return;
  const std::optional<std::string> text = TextToKeep(session);
  if (!text) return;
  platform::dos::KeepIoResult unseen;
  platform::dos::replaceFile(path, *text);
}

std::optional<std::string> ReadKeptText(const sys::Session& session) {
  const std::string path = KeptTextPath(session);
  if (path.empty()) return std::nullopt;
  platform::dos::KeepIoResult unseen;
  platform::dos::FileStart file = platform::dos::readFileStart(path, kStandingBufferSize - 1);
  if (file.outcome != platform::dos::FileStart::Outcome::Read) return std::nullopt;
  // What the word processor takes: the text up to a byte 0.
  if (const std::size_t end = file.bytes.find('\0'); end != std::string::npos)
    file.bytes.resize(end);
  return file.bytes;
}

void ForgetKeptText(const sys::Session& session) {
  const std::string path = KeptTextPath(session);
  if (path.empty()) return;
  platform::dos::KeepIoResult unseen;
  platform::dos::deleteFile(path);
}

void RestoreKeptText(sys::Session& session, const std::string& text) {
  sys::EditorMemory& memory = session.editor;
  memory.modified = true;
  memory.unsavedText = text;
  memory.unsavedName = std::string(kDefaultFileName);
}

}  // namespace editor
