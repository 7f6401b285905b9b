// The word processor library. Text files themselves are held by the text
// store of the system library (system/text_store.h).
#pragma once
