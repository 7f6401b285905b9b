// Stacked windows: each displayed window keeps what it covers, so that taking
// it off the screen puts back exactly what was under it, and any window can be
// brought to the top with everything above and below staying correct.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal/screen.h"

namespace platform {

struct WindowSpec {
  Rect rect;  // outer corners, frame included
  bool framed = true;
  bool clearOnDisplay = true;
  Attr windowAttr = 0x07;  // the inside
  Attr frameAttr = 0x07;
  Attr headerAttr = 0x07;
  std::string header;
  FrameChars frame = kSingleFrame;
};

class WindowStack;

// A window made by a WindowStack. Plain handle: the stack owns the data.
class Window {
 public:
  const WindowSpec& spec() const { return spec_; }
  const Rect& rect() const { return spec_.rect; }
  // The inside: the rectangle within the frame (the whole rect when unframed).
  Rect inside() const;
  bool displayed() const { return displayed_; }
  void setHeader(std::string header) { spec_.header = std::move(header); }
  void setAttrs(Attr window, Attr frame, Attr header) {
    spec_.windowAttr = window;
    spec_.frameAttr = frame;
    spec_.headerAttr = header;
  }

 private:
  friend class WindowStack;
  explicit Window(WindowSpec spec) : spec_(std::move(spec)) {}
  WindowSpec spec_;
  SavedRect under_;
  bool displayed_ = false;
};

class WindowStack {
 public:
  explicit WindowStack(Screen& screen) : screen_(screen) {}

  // Null when the window spec is unusable (the rectangle leaves the screen, or a frame
  // has no room inside).
  Window* create(const WindowSpec& spec);
  // Saves what the window covers, draws it (frame, header, cleared inside as
  // asked) and makes it the current one; the text window becomes its inside.
  bool display(Window& window);
  // Takes the top window off the screen, putting back what was under it.
  bool eraseTop();
  // Takes any displayed window off, keeping the ones above it correct.
  bool erase(Window& window);
  // Raises a displayed window to the top; everything stays correct above and below.
  bool bringToTop(Window& window);
  // Gives a window new rows: it comes to the top, framed and cleared at its new place.
  bool moveTo(Window& window, int topRow, int bottomRow);
  // Takes the window off the screen when displayed, then forgets it.
  void dispose(Window& window);

  Window* top() const { return shown_.empty() ? nullptr : shown_.back(); }
  const std::vector<Window*>& shown() const { return shown_; }
  // Redraws a window's frame and header where it stands (after its header changed).
  void drawFrame(const Window& window);

 private:
  void draw(Window& window, bool clear);
  void lift(Window& window);
  void put(Window& window, const SavedRect& contents);
  // A window taken off with what it showed, to be put back as it was.
  struct Lifted {
    Window* window;
    SavedRect contents;
  };
  std::vector<Lifted> liftAbove(Window& window);
  void putBack(const std::vector<Lifted>& above);
  void makeCurrent(const Window& window);

  Screen& screen_;
  std::vector<std::unique_ptr<Window>> owned_;
  std::vector<Window*> shown_;  // bottom first
};

}  // namespace platform
