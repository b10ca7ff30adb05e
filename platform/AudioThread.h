#pragma once
// A thread that acted on a sound device leaves that device's context
// current for itself alone; it lets go of it as it ends, so that the
// context goes with its device.

namespace plat {

void releaseAudioContext();

}  // namespace plat
