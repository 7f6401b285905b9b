// A prompt looked up by a misspelt name must not compile. The check builds
// this file twice: with FINGERLY_SPELLED_RIGHT it must compile, without it it
// must fail, naming the misspelt entry.
#include "system/configuration.h"

const std::string& farewell(const sys::Configuration& config) {
#ifdef FINGERLY_SPELLED_RIGHT
  return config.prompt(sys::Prompt::ThanksForUsing);
#else
  return config.prompt(sys::Prompt::ThanksForUsin);
#endif
}
