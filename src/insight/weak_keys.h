// "Weak Keys": the on-screen keyboard coloured by each key's error rate over
// the journal, with the legend of the scale and the five weakest and five
// slowest keys listed in the exercise window; for the current course or for
// all courses.
#pragma once

#include <string>
#include <vector>

#include "insight/key_analysis.h"

namespace sys {
class Session;
}

namespace insight {

// The lines of the lists under the legend: weakest keys on the left, slowest
// on the right, each line `width` characters.
std::vector<std::string> WeakKeyLines(const KeyTable& table, int width);

// Shows the heat map until a key other than the scope keys (C: this course,
// A: all courses, Tab: the other one) is pressed; the keyboard is drawn as
// before afterwards.
void ShowWeakKeys(sys::Session& session);

// Colours every key of the picture by its step on the scale.
void PaintHeat(const sys::Session& session, const KeyTable& table);

}  // namespace insight
