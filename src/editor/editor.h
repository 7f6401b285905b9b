// The text store and editor library. So far: the text file store, which
// holds text files of up to 65520 bytes by line in memory (text_store.h); the
// course text lives in its slot 1.
#pragma once

#include "editor/text_store.h"
