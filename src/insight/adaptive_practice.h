// "Adaptive Practice": endless drill lines written for the student. The keys
// in play come in one at a time in the layout's course order (key_schedule.h),
// each line is made of words of the layout's language that use only them,
// the focus key the most (adaptive_line.h), and every line typed goes into
// the journal as a practice run (never into the student file), from which
// the keys reached are read back the next time.
//
// Above the line: the keys in play with a bar each for speed and accuracy
// toward the target, the focus key marked and the next key to come; between
// lines the keyboard picture shows the same in the colours of the heat map.
#pragma once

#include <string>
#include <vector>

#include "insight/key_schedule.h"
#include "system/session.h"

namespace insight {

// The four rows above the line, each `width` characters: the keys in play
// two columns apart and the next key, a speed bar under each key and the
// target speed, an accuracy bar and the target accuracy, and a mark under
// the focus key with its name (60 keys' columns and the texts fit 78).
std::vector<std::string> AdaptiveHeaderRows(const KeyPlan& plan, const KeyTarget& target,
                                            int width);

// A bar's character for a share of the target: '-' none typed, then light,
// medium and dark shade, and a full block at the target.
char BarOf(double share, bool typed);

// The heat-map step of a key in play: 0 (its own colour) at the target,
// else 4 down to 1 as it comes nearer.
int AdaptiveStep(const KeyStanding& key);

void RunAdaptivePractice(sys::Session& session);

}  // namespace insight
