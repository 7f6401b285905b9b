#include "config/dialog_window.h"

#include "system/colour_slots.h"
#include "system/session.h"

namespace config {

platform::Window* OpenDialogWindow(sys::Session& session, platform::Rect rect, sys::Prompt title) {
  using namespace sys::colour;
  const sys::Configuration& config = session.config;
  platform::WindowSpec spec;
  spec.rect = rect;
  spec.windowAttr = config.colour(ConfigurationTables, Window);
  spec.frameAttr = config.colour(ConfigurationTables, Border);
  spec.headerAttr = config.colour(ConfigurationTables, Title);
  spec.header = config.prompt(title);
  platform::Window* window = session.windows.create(spec);
  if (window) session.windows.display(*window);
  return window;
}

}  // namespace config
