#include "shell/controls/ControlOptions.h"

#include <cstdint>
#include <cstdlib>

#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroStringList.h"

namespace {

bool number(const std::string& text, int64_t* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  *out = std::strtoll(text.c_str(), &end, 0);
  return *end == '\0';
}

template <class T>
bool set(T& field, int64_t v) {
  field = T(v);
  return true;
}

bool listOption(KelvaroStringList& l, const std::string& key, const std::string& value) {
  if (key == "font") {
    const std::string name = value;  // SetTextRenderer replaces the list's copy
    l.SetTextRenderer(l.GetTextRendererKind(), name.c_str());
    return true;
  }
  int64_t v = 0;
  if (!number(value, &v)) return false;
  if (key == "hover") return set(l.hoverSound, v);
  if (key == "select") return set(l.selectSound, v);
  if (key == "normal") return set(l.normalColour, v);
  if (key == "chosen") return set(l.selectedColour, v);
  if (key == "over") return set(l.hoverColour, v);
  if (key == "marked") return set(l.markedColour, v);
  if (key == "background") return set(l.backgroundColour, v);
  if (key == "growth") return set(l.growthStep, v);
  if (key == "growable") return set(l.growable, v != 0);
  if (key == "renderer") {
    const std::string name = l.rendererName;
    l.SetTextRenderer(uint32_t(v), name.c_str());
    return true;
  }
  return false;
}

}  // namespace

bool KVSetControlOption(TBIButton& control, const std::string& key, const std::string& value) {
  if (auto* list = dynamic_cast<KelvaroStringList*>(&control)) return listOption(*list, key, value);
  int64_t v = 0;
  if (!number(value, &v)) return false;
  if (auto* r = dynamic_cast<KVRollover*>(&control)) {
    if (key == "over") return set(r->overSound, v);
    if (key == "press") return set(r->pressSound, v);
    if (key == "release") return set(r->releaseSound, v);
  } else if (auto* t = dynamic_cast<KVRolloverToggle*>(&control)) {
    if (key == "over") return set(t->overSound, v);
    if (key == "on") return set(t->onSound, v);
    if (key == "off") return set(t->offSound, v);
  } else if (auto* p = dynamic_cast<KVRollRepeat*>(&control)) {
    if (key == "interval") return set(p->interval, v);
    if (key == "delay") return set(p->firstDelay, v);
    if (key == "over") return set(p->overSound, v);
    if (key == "press") return set(p->pressSound, v);
    if (key == "release") return set(p->releaseSound, v);
    if (key == "repeat") return set(p->repeatSound, v);
  } else if (auto* th = dynamic_cast<KVScrollThumb*>(&control)) {
    if (key == "travel") return set(th->travel, v);
    if (key == "sound") return set(th->sound, v);
  } else if (auto* s = dynamic_cast<KVSlider*>(&control)) {
    if (key == "travel") return set(s->travel, v);
    if (key == "sound") return set(s->sound, v);
  }
  return false;
}
