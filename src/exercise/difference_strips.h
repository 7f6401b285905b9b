// The difference strips of a word analysis: the source text, marker letters
// under every word judged wrong, and the typed text, word under word, one
// strip per display line. Building them is separate from showing them, so
// that the report printer can print the stored strips as well.
#pragma once

#include <string>
#include <vector>

#include "exercise/word_analysis.h"
#include "system/passage_result.h"
#include "terminal/cells.h"

namespace sys {
class Session;
}

namespace exercise {

// Columns a strip uses: the inner width of the exercise window.
inline constexpr int kStripColumns = 78;

struct StripColours {
  platform::Attr source = 0x07;  // source characters
  platform::Attr typed = 0x07;  // typed characters
  platform::Attr spell = 0x07;  // markers X, T and Y
  platform::Attr miss = 0x07;  // markers M and J
  platform::Attr extra = 0x07;  // markers E and S
};

// The strips of an analysis, from its entries and the two word lists it was
// made from. A line end in the text starts a new strip; so does a word that
// would reach the last column.
std::vector<sys::DifferenceStrip> BuildDifferenceStrips(const PassageAnalysis& analysis,
                                                        const WordList& source,
                                                        const WordList& typed,
                                                        const StripColours& colours);

// The characters of one strip row across the strip's columns; cells never
// written are blanks.
std::string StripRowText(const sys::DifferenceStrip& strip, int row);

// The colours of the strips as the session's colour table has them.
StripColours StripColoursOf(const sys::Session& session);

// The strip viewer: as many strips as the exercise window holds, paged one
// strip at a time with PgDn/Down and PgUp/Up until ESC; the continue prompt
// when they all fit. Nothing when no strip is stored.
void ShowDifferenceStrips(sys::Session& session);

}  // namespace exercise
