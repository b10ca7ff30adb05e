#include "app/rooms/StartProgressBar.h"

#include "services/frame/FrameDisplay.h"

ProgressBarRects startProgressBarRects(int percent) {
  ProgressBarRects rects;
  rects.track = RectI(70, 449, 570, 451);
  rects.bar = RectI(70, 446, (percent + 14) * 5, 454);
  return rects;
}

void drawStartProgressBar(int percent) {
  FrameDisplay& display = frameDisplay();
  if (!display.surfaceExists()) return;
  display.lockScreen();
  ProgressBarRects rects = startProgressBarRects(percent);
  display.fillRect(rects.track, kProgressColour);
  display.fillRect(rects.bar, kProgressColour);
  display.unlockScreen();
  display.finishFrame();
}
