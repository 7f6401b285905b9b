// The word processor library: the TextBuffer (text_buffer.h), word wrap and
// paragraph reformatting (text_layout.h), the editing commands and speed
// count (editor_state.h), the key table (editor_keys.h), the window with its
// status rows (editor_screen.h), file names (editor_files.h), RunEditor
// with the main menu's command (run_editor.h), and the text kept when the
// program ends unsaved (kept_text.h). Text files read by line are
// held by the text store of the system library (system/text_store.h).
#pragma once

#include "editor/kept_text.h"
#include "editor/run_editor.h"
