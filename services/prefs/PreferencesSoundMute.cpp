#include "services/prefs/PreferencesSoundMute.h"

#include <utility>

namespace {
bool muted = false;
SoundMuteHandler handler;
}  // namespace

void setSoundMuted(bool newMuted) {
  muted = newMuted;
  if (handler) handler(newMuted);
}

bool isSoundMuted() { return muted; }

void setSoundMuteHandler(SoundMuteHandler newHandler) { handler = std::move(newHandler); }
