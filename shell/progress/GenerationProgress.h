#pragma once
// The progress popup of a campaign's generation ("LoadMiss.tbi"): a caption
// and two bar images that grow to 48 pixels as the work of the caption's
// range is done. The drawing lies behind LoadMissView, so the logic stands
// apart from the screens.

#include <cstdint>

namespace progress {

inline constexpr int kBarPixels = 48;
inline constexpr const char kLoadMissInterface[] = "LoadMiss.tbi";
inline constexpr int kLowerBar = 9465;
inline constexpr int kCaption = 9466;
inline constexpr int kUpperBar = 9467;
// The least time between two drawings of a bar that is still growing.
inline constexpr int32_t kBarRedrawMs = 100;

// What the popup's window does: show the interface, set the caption, set
// both bars' widths from their left edges, redraw the dirty parts, close.
class LoadMissView {
 public:
  virtual ~LoadMissView() = default;
  virtual bool Open(const char* interfaceName) = 0;  // false when it cannot be shown
  virtual void Close() = 0;
  virtual void SetCaption(const char* text) = 0;
  virtual void SetBarWidth(int pixels) = 0;
};

// The bar's width for `value` of `range`: value x 48 / range, never past
// 48 pixels; `current` when the range is 0.
int BarWidth(uint32_t value, uint32_t range, int current);

class GenerationProgress {
 public:
  // The view the popup draws through; null draws nothing.
  void SetView(LoadMissView* view) { view_ = view; }
  void Show();
  void Close();
  bool IsShown() const { return shown_; }
  // A new caption and range; the bar starts over. The value returned is
  // handed back to Step, which ignores it. A step draws only when it
  // changes the bar's width: a full bar at once, a growing one when
  // kBarRedrawMs have passed since the bar was last drawn.
  int SetCaption(const char* text, uint32_t range);
  bool Step(int handle, uint32_t value);
  int Width() const { return width_; }
  uint32_t Range() const { return range_; }

 private:
  LoadMissView* view_ = nullptr;
  uint32_t range_ = 0;
  int width_ = 0;
  uint32_t drawnAt_ = 0;  // the tick of the bar's last drawing
  bool shown_ = false;
};

GenerationProgress& loadMissProgress();  // the shell's one popup

}  // namespace progress
