// The printed error report of a passage run: "Display (Alt-F9)" offers to
// print, and while the printer is open the difference strips and the
// classification lines go to it as they are shown.
#pragma once

#include <span>
#include <string>

namespace sys {
class Session;
}

namespace exercise {

// While the printer is open: every stored strip from the first, as its three
// rows across the strip columns (cells never written as blanks) and an empty
// line.
void PrintStoredStrips(sys::Session& session);

// While the printer is open: the classification screen's lines.
void PrintClassification(sys::Session& session, std::span<const std::string> lines);

// "Display (Alt-F9)" for a passage whose classification is stored: the offer
// to print, the strips, the classification screen, and the printer closed
// again (a failure reported).
void DisplayPassageReport(sys::Session& session);

}  // namespace exercise
