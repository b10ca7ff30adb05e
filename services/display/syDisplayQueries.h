#pragma once
// The renderers and resolutions the display set-up found, for the shell's
// graphics screen, which loads them from the running program by name.

#include "Core/code/Point.h"

#define SY_EXPORT extern "C" __attribute__((visibility("default")))

SY_EXPORT int syGetNumRenderModes();
// 0 "Software", 1 "Glide", 2 "OpenGL", -1 any other name or a bad index.
SY_EXPORT int syGetDeviceType(int recordIndex);
// The record's number of resolutions, -1 for a bad index.
SY_EXPORT int syGetNumResolutions(int recordIndex);
// False when either index is out of range.
SY_EXPORT bool syGetResolution(int recordIndex, int resolutionIndex, Point2I* out);
