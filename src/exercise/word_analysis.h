// The word analysis of a passage: both texts are cut into words
// (word_lists.h), the two word sequences are aligned on words that occur once
// in each, and every difference between those anchors is classified and
// counted (word_alignment.h). Plain functions over plain values; the passage
// runner and `fingerly --compare` use them.
#pragma once

#include "exercise/word_alignment.h"
#include "exercise/word_lists.h"
