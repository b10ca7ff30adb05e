#pragma once
// The in-flight status line: one message at a time from a queue of text
// numbers, each shown for five seconds and faded out over its last 1.75
// seconds, and the pause text while the game is paused. This is the line's
// timeline and its drawing on a surface; SimOverlay.h holds the flight's one
// line and its hooks.

#include <cstddef>
#include <cstdint>
#include <deque>

class GFXFont;
class GFXSurface;

class SimOverlayLine {
 public:
  static constexpr float kShowSeconds = 5.0f;
  static constexpr uint32_t kPauseText = 1024;
  static constexpr int kTextSize = 1024;
  // Looks up a text by number into a buffer of `size`; as loadSimString.
  using TextLookup = int (*)(uint32_t number, char* buffer, int size);

  explicit SimOverlayLine(TextLookup lookup);

  void queue(uint32_t number) { queue_.push_back(number); }
  // Ends the current message on the next frame; this one follows it.
  void showNow(uint32_t number);
  // Takes the messages that `stale` names off the queue, and ends the one
  // shown on the next frame when it is one of them.
  void withdraw(bool (*stale)(uint32_t number));
  // One frame of the timeline; true when the line went empty (what was
  // drawn under it must be drawn again).
  bool advance(float frameSeconds, bool paused);

  bool hasText() const { return hasText_; }
  const char* text() const { return text_; }
  bool showingPause() const { return pauseShown_; }
  float remaining() const { return remaining_; }
  size_t queued() const { return queue_.size(); }
  // The text's colour: full until 1.75 s remain, then a step darker every
  // quarter second. `lastLine`: the view that puts the line at the bottom,
  // which has colours of its own.
  uint8_t colour(bool lastLine) const;

  // What drawLine shows beside the message.
  struct Extras {
    bool frameRate = false;
    float framesPerSecond = 0.0f;
    bool netSilent = false;  // a network game has heard no acknowledgement for long
  };
  // Draws the line on a locked surface: the message centred, then the
  // frame rate and the network warning at the left.
  void draw(GFXSurface& surface, GFXFont& font, bool lastLine, const Extras& extras) const;
  // The line's top: 1, or the last text line of the screen.
  static int32_t top(int32_t screenHeight, const GFXFont& font, bool lastLine);

 private:
  TextLookup lookup_;
  std::deque<uint32_t> queue_;
  char text_[kTextSize] = {};
  uint32_t number_ = 0;  // the text shown
  bool hasText_ = false;
  bool pauseShown_ = false;
  float remaining_ = 0.0f;
};
