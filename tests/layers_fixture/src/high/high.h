/*
 * Reads the session's counter value and sets it to 1.
 */
#pragma once
#include "low/low.h"
#include "low/state.h"

inline int Read(const Session& session) { return session.counter.value; }
inline void Write(Session& session) { session.counter.value = 1; }
