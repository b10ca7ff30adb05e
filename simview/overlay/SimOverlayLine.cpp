#include "simview/overlay/SimOverlayLine.h"

#include <algorithm>
#include <cstdio>

#include "Core/code/Rect.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXSurface.h"

namespace {

constexpr int kFadeSteps = 7;
// Index 6 is the full colour; the text steps down the table as it fades.
constexpr uint8_t kFade[kFadeSteps] = {0x1C, 0x1B, 0x1A, 0x19, 0x18, 0x17, 0x11};
constexpr uint8_t kFadeLastLine[kFadeSteps] = {0xE4, 0xE3, 0xE2, 0xE1, 0xE0, 0xDF, 0xAF};
constexpr float kStepsPerSecond = 4.0f;
constexpr uint8_t kBoxColour = 0;
constexpr uint8_t kWarningColour = 255;
constexpr int32_t kFrameRateLeft = 1, kFrameRateRight = 70, kNetRight = 100;
constexpr int32_t kBottomMargin = 4;

}  // namespace

SimOverlayLine::SimOverlayLine(TextLookup lookup) : lookup_(lookup) {}

void SimOverlayLine::showNow(uint32_t number) {
  remaining_ = 0.0f;
  queue_.push_front(number);
}

void SimOverlayLine::withdraw(bool (*stale)(uint32_t number)) {
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), stale), queue_.end());
  if (hasText_ && !pauseShown_ && stale(number_)) remaining_ = 0.0f;
}

bool SimOverlayLine::advance(float frameSeconds, bool paused) {
  if (paused) {
    lookup_(kPauseText, text_, kTextSize);
    hasText_ = true;
    pauseShown_ = true;
    remaining_ = kShowSeconds;
    return false;
  }
  if (pauseShown_) {
    // The pause text goes, and the line stays empty for this frame.
    pauseShown_ = false;
    hasText_ = false;
    return true;
  }
  if (!hasText_) {
    if (queue_.empty()) return false;
    // A number without a text shows an empty line for its five seconds.
    text_[0] = '\0';
    number_ = queue_.front();
    lookup_(number_, text_, kTextSize);
    queue_.pop_front();
    hasText_ = true;
    remaining_ = kShowSeconds;
    return false;
  }
  remaining_ -= frameSeconds;
  if (remaining_ > 0.0f) return false;
  hasText_ = false;
  return true;
}

uint8_t SimOverlayLine::colour(bool lastLine) const {
  const uint8_t* fade = lastLine ? kFadeLastLine : kFade;
  const float steps = remaining_ * kStepsPerSecond;
  if (pauseShown_ || steps >= float(kFadeSteps)) return fade[kFadeSteps - 1];
  const int step = int(steps);
  return fade[step < 0 ? 0 : step];
}

int32_t SimOverlayLine::top(int32_t screenHeight, const GFXFont& font, bool lastLine) {
  return lastLine ? screenHeight - kBottomMargin - font.getHeight() : 1;
}

void SimOverlayLine::draw(GFXSurface& surface, GFXFont& font, bool lastLine,
                          const Extras& extras) const {
  const int32_t y = top(surface.getHeight(), font, lastLine);
  const int32_t height = font.getHeight();
  if (hasText_) {
    // The colour goes to the font before the text is drawn in it.
    font.setForeColor(colour(lastLine));
    const Point2I at((surface.getWidth() - font.getStringWidth(text_)) / 2, y);
    surface.drawText(&font, &at, text_);
  }
  if (!extras.frameRate && !extras.netSilent) return;
  const int32_t saved = font.getForeColor();
  font.setForeColor(kWarningColour);
  if (extras.frameRate) {
    char line[32];
    std::snprintf(line, sizeof line, "%02.2f FPS", double(extras.framesPerSecond));
    const RectI box(kFrameRateLeft, y, kFrameRateRight, y + height);
    surface.fillRect(&box, kBoxColour);
    const Point2I at(kFrameRateLeft, y);
    surface.drawText(&font, &at, line);
  }
  if (extras.netSilent) {
    const RectI box(kFrameRateRight, y, kNetRight, y + height);
    surface.fillRect(&box, kBoxColour);
    const Point2I at(kFrameRateRight, y);
    surface.drawText(&font, &at, "NET");
  }
  font.setForeColor(saved);
}
