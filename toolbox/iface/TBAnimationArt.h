#pragma once
// The art interfaces load by default: their animation file, shared by name.

#include "toolbox/iface/TBInterfaceArt.h"

// The animation of the file as an interface's art; null when it cannot be read.
TBInterfaceArt* TBLoadAnimationArt(const char* name);
