// The fixture's one group of state, with its owner.
//
//   group      written by
//   counter    low
//
#pragma once

struct Counter {
  int value = 0;
};
struct Session {
  Counter counter;
};
