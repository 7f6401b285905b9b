// The layout rules of word wrap and paragraph reformatting, over plain text
// and over the TextBuffer.
//
// A line is normalised before it is split: leading and trailing blanks go,
// and a blank that follows another goes unless the character two places
// before it is a full stop, so words are parted by one blank and a full stop
// may be followed by two. It is then split at the right margin: the first part
// is the longest run of whole words that fits (the first margin's worth of
// characters when the first word alone is longer), the overflow is the rest
// without its leading blanks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "editor/text_buffer.h"

namespace editor {

std::string NormaliseLine(std::string_view line);

struct SplitLine {
  std::string first;
  std::string overflow;
};
// Splits a normalised line at the margin (the longest line kept, >= 1).
SplitLine SplitAtMargin(std::string_view line, int rightMargin);

// The outcome of wrapping the cursor's line after a character was typed
// beyond the margin.
struct WrapResult {
  bool done = false;  // false: the text would not fit, nothing changed
  std::size_t cursor = 0;  // where the cursor goes on the next line
};
// Wraps the line holding `cursor`, which stands behind the character just
// typed: the line is normalised and split, the first part stays, the overflow
// goes to the next line (a new one when this is the last line or the next one
// is empty, else in front of the next line's text with one blank). The cursor
// keeps its place among the characters that followed it, on the next line.
// A line that fits the margin once normalised is not broken; only a blank
// typed at its end moves the cursor on to the next line.
WrapResult WrapTypedLine(TextBuffer& buffer, std::size_t cursor, int rightMargin);

// Reformats the paragraph from the line holding `offset`: short lines are
// joined to the next (with one blank) while the next is not empty, every line
// is normalised and split, overflow runs on into the following line, until an
// empty line or the end of the text. The whole paragraph is replaced in one
// move. Returns the offset behind the paragraph's last word, or kNoPosition when the
// result would not fit in the buffer (nothing changed then).
std::size_t ReformatParagraph(TextBuffer& buffer, std::size_t offset, int rightMargin);

}  // namespace editor
