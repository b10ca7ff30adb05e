#include "app/rooms/StartProgressBar.h"

#include "services/frame/MainLoopHooks.h"

ProgressBarRects startProgressBarRects(int percent) {
  ProgressBarRects rects;
  rects.track = RectI(70, 449, 570, 451);
  rects.bar = RectI(70, 446, (percent + 14) * 5, 454);
  return rects;
}

void drawStartProgressBar(int percent) {
  DisplayHooks& display = displayHooks();
  if (display.surfaceExists && !display.surfaceExists()) return;
  if (display.lockScreen) display.lockScreen();
  if (display.fillRect) {
    ProgressBarRects rects = startProgressBarRects(percent);
    display.fillRect(rects.track, kProgressColour);
    display.fillRect(rects.bar, kProgressColour);
  }
  if (display.unlockScreen) display.unlockScreen();
  if (display.finishFrame) display.finishFrame();
}
