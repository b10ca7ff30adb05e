#include "services/frame/FrameDisplay.h"

namespace {

FrameDisplay noDisplay;
FrameDisplay* installed = &noDisplay;

}  // namespace

FrameDisplay& frameDisplay() { return *installed; }
void setFrameDisplay(FrameDisplay* display) { installed = display ? display : &noDisplay; }
