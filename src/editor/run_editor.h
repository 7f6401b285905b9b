// Running the word processor: RunEditor opens the editor's window over the
// screen, edits a text until the student leaves, hands the text back to the
// caller and puts the screen back cell for cell.
//
//   std::string passage = ...;
//   editor::EditorRequest request;
//   request.title = " Proof Reading ";
//   request.bufferSize = passage.size() + 101;
//   request.proofMode = true;
//   request.text = &passage;
//   editor::EditorOutcome outcome = editor::RunEditor(session, request);
//   if (outcome.started && !outcome.abandoned) Compare(source, passage);
//
// Keys are read with the session's ReadKeyWithHelp, so F1 shows the help of
// the session's current help context, which the caller sets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "editor/editor_screen.h"
#include "editor/text_buffer.h"

namespace sys {
class Session;
}

namespace editor {

inline constexpr std::string_view kEditTitle = " Edit ";

struct EditorRequest {
  // The text area's corners; the frame and the three rows above the text are
  // kept inside the screen (so rows 3 to 24 become 5 to 24).
  EditorArea area{2, 3, 79, 24};
  std::string title{kEditTitle};  // centred on the frame's top line
  // The TextBuffer's size: the text holds at most one byte less.
  std::size_t bufferSize = kStandingBufferSize;
  // Proof reading: the file commands do nothing and Esc leaves at once.
  bool proofMode = false;
  // The caller's text, or none. The editor starts with it (up to its first
  // byte 0, cut to the buffer) and on leaving writes the edited text back,
  // without its trailing characters of code 32 or less. Ctrl-Break drops the
  // changes: the text handed back is the one handed over.
  std::string* text = nullptr;
  // Where names without a folder are read and saved (with a trailing "/");
  // empty: the current folder.
  std::string folder;
  // The main menu's word processor: a text left unsaved stays, with its
  // name and its Modified flag, for the next run (session.editor).
  bool keepsUnsaved = false;
};

struct EditorOutcome {
  bool started = false;  // false: the window could not be made, nothing changed
  bool abandoned = false;  // left with Ctrl-Break
};

EditorOutcome RunEditor(sys::Session& session, const EditorRequest& request);

// The main menu's rule for the editor's buffer: nothing when 15000 bytes or
// fewer are free, else the free bytes less 15000, at least 5000 and at most
// the standing size.
std::optional<std::size_t> EditorBufferSizeFor(std::uint64_t freeBytes);

// "Editor (Alt-F5)": free text and files, in the main menu's rectangle.
void RunEditorCommand(sys::Session& session);

}  // namespace editor
