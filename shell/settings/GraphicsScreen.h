#pragma once
// The Graphics screen ("Graphics.tbi", screen 7): the render device and
// resolution of the next flight and the slider's setting, written into the
// program's preferences when applied.

#include <cstdint>

struct Point2I;

namespace shell {

class ProgInterface;

inline constexpr char kGraphicsFile[] = "Graphics.tbi";

// What the program's display set-up found, asked by the screen. Each
// device is one of its render modes.
struct DisplayQueries {
  int (*numRenderModes)();
  int (*deviceType)(int mode);  // 0 software, 1 Glide, 2 OpenGL, -1 other
  int (*numResolutions)(int mode);
  bool (*resolution)(int mode, int index, Point2I* out);
};
// The program's own queries unless a test gives others; null restores them.
void SetDisplayQueries(const DisplayQueries* queries);

int32_t GraphicsSetup(ProgInterface* iface, const char* name);
uint32_t GraphicsHandler(uint32_t id, uint32_t events);
// Writes the choices into the preferences and saves them (only when
// something changed); false when the file could not be written.
bool GraphicsApply();

// The slider's percent for the field-of-view preference (degrees) and back.
int32_t SliderPercentOf(uint32_t preference);
uint32_t PreferenceOfSliderPercent(int32_t percent);

void InstallGraphicsScreen();

}  // namespace shell
