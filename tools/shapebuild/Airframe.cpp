#include "tools/shapebuild/Airframe.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace shapebuild {

namespace {

constexpr float kMetresPerFoot = 0.3048f;
const char* const kNoseProp = "\"hide propc\"";  // a part name with a space, quoted

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char buffer[256];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buffer, sizeof(buffer), fmt, args);
  va_end(args);
  return buffer;
}

bool number(const std::string& word, float* out) {
  char* end = nullptr;
  *out = std::strtof(word.c_str(), &end);
  return end != word.c_str() && *end == '\0';
}

// The sizes of the aircraft's parts, in metres, from its span and length.
struct Layout {
  float span, length, width, height, chord, innerWidth;
  explicit Layout(const AirframeFigures& f)
      : span(f.spanFeet * kMetresPerFoot), length(f.lengthFeet * kMetresPerFoot) {
    width = std::max(0.9f, length * 0.11f);
    height = width * 1.1f;
    chord = std::max(1.2f, length * 0.17f);
    innerWidth = std::max(0.3f, span * 0.2f - width / 2);
  }
};

struct Lines {
  std::vector<std::string> out;
  void add(const std::string& line) { out.push_back(line); }
  void node(const std::string& name, const std::string& parent, float x, float y, float z) {
    add(format("node %s %s %g %g %g", name.c_str(), parent.c_str(), x, y, z));
  }
  void block(const char* kind, const std::string& object, const std::string& node,
             const char* material, float sx, float sy, float sz) {
    add(format("%s %s %s %s size %g %g %g", kind, object.c_str(), node.c_str(), material, sx, sy,
               sz));
  }
  // Keys of a node at the ends and the middle of a sequence: -angle, 0, +angle about an axis.
  void swing(const std::string& node, const char* sequence, int axis, float angle) {
    for (int i = 0; i < 3; ++i) {
      const float a = angle * float(i - 1);
      add(format("key %s %s %g rot %g %g %g", node.c_str(), sequence, i * 0.5f, axis == 0 ? a : 0,
                 axis == 1 ? a : 0, axis == 2 ? a : 0));
    }
  }
};

void wing(Lines& l, const Layout& s, const char* side, float sign) {
  const std::string p = std::string("A_") + side;
  const float outer = s.span * 0.25f, tip = s.span * 0.05f;
  l.node(p + "InnerWing", "A_MDMDFuse", sign * (s.width / 2 + s.innerWidth / 2), s.length * 0.05f,
         -s.height * 0.3f);
  l.block("box", p + "InnerWing", p + "InnerWing", "skin", s.innerWidth, s.chord, 0.25f);
  l.node(p + "Flaps", p + "InnerWing", 0, -s.chord * 0.55f, 0);
  l.block("box", p + "Flaps", p + "Flaps", "skin", s.innerWidth * 0.9f, s.chord * 0.2f, 0.1f);
  l.node(p + "OuterWing", p + "InnerWing", sign * (s.innerWidth / 2 + outer / 2), 0, 0);
  l.block("box", p + "OuterWing", p + "OuterWing", "skin", outer, s.chord * 0.85f, 0.2f);
  l.node(p + "Aileron", p + "OuterWing", 0, -s.chord * 0.5f, 0);
  l.block("box", p + "Aileron", p + "Aileron", "skin", outer * 0.8f, s.chord * 0.2f, 0.1f);
  l.node(p + "TipWing", p + "OuterWing", sign * (outer / 2 + tip / 2), 0, 0);
  l.block("box", p + "TipWing", p + "TipWing", "skin", tip, s.chord * 0.6f, 0.15f);
  l.node(p + "HorzStab", "A_MDFuseTail", sign * s.span * 0.09f, -s.length * 0.12f, 0);
  l.block("box", p + "HorzStab", p + "HorzStab", "skin", s.span * 0.16f, s.length * 0.08f, 0.12f);
  l.node(p + "Elevator", p + "HorzStab", 0, -s.length * 0.055f, 0);
  l.block("box", p + "Elevator", p + "Elevator", "skin", s.span * 0.15f, s.length * 0.03f, 0.08f);
}

// Engine `number` (1 to 3) on one side, or the nose engine when side is null.
void engine(Lines& l, const Layout& s, const char* side, float sign, int number) {
  if (side == nullptr) {
    l.node("A_MDEng", "A_MDFrontFuse", 0, s.length * 0.12f, 0);
    l.add(format("cylinder A_MDEng A_MDEng dark size %g %g", s.width * 0.5f, s.length * 0.1f));
    l.node(kNoseProp, "A_MDEng", 0, s.length * 0.06f, 0);
    l.block("box", kNoseProp, kNoseProp, "dark", std::min(3.4f, s.span * 0.28f), 0.1f, 0.25f);
    return;
  }
  // The right engine 1 is the part the damage tables call "Turret15RTEng1".
  const std::string eng = std::string(side) == "RT" && number == 1
                              ? std::string("A_Turret15RTEng1")
                              : format("A_%sEng%d", side, number);
  const std::string prop = format("A_%sProp%d", side, number);
  l.node(eng, "A_MDMDFuse", sign * (s.width / 2 + s.span * 0.11f * float(number)), s.length * 0.15f,
         -s.height * 0.2f);
  l.add(format("cylinder %s %s dark size %g %g", eng.c_str(), eng.c_str(), s.width * 0.35f,
               s.length * 0.2f));
  l.node(prop, eng, 0, s.length * 0.11f, 0);
  l.block("box", prop, prop, "dark", std::min(3.4f, s.span * 0.14f), 0.1f, 0.2f);
}

std::vector<std::string> propellers(int engines) {
  std::vector<std::string> out;
  if (engines % 2 == 1) out.push_back(kNoseProp);
  const int pairs = engines / 2;
  for (int n = 1; n <= pairs; ++n) {
    out.push_back(format("A_LTProp%d", n));
    out.push_back(format("A_RTProp%d", n));
  }
  return out;
}

void sequences(Lines& l, const AirframeFigures& f) {
  // Their order gives the indices the display object plays.
  l.add("sequence rudder once 1");       // 0
  l.add("sequence aileron_b once 1");    // 1
  l.add("sequence aileron_a once 1");    // 2
  l.add("sequence elevator_a once 1");   // 3
  l.add("sequence elevator_b once 1");   // 4
  l.add("sequence prop_idle cyclic 4");  // 5 to 8: faster and faster
  l.add("sequence prop_slow cyclic 0.4");
  l.add("sequence prop_cruise cyclic 0.15");
  l.add("sequence prop_full cyclic 0.08");
  l.add("sequence gear_b once 2");  // 9
  l.add("sequence gear_a once 2");  // 10
  l.swing("A_MDRud", "rudder", 2, 25);
  l.swing("A_LTAileron", "aileron_b", 0, 20);
  l.swing("A_RTAileron", "aileron_a", 0, 20);
  l.swing("A_LTElevator", "elevator_a", 0, 20);
  l.swing("A_RTElevator", "elevator_b", 0, 20);
  for (const std::string& prop : propellers(f.engines)) {
    for (const char* q : {"prop_idle", "prop_slow", "prop_cruise", "prop_full"}) {
      for (int quarter = 0; quarter < 4; ++quarter)
        l.add(format("key %s %s %g rot 0 %d 0", prop.c_str(), q, quarter * 0.25f, quarter * 90));
    }
  }
  if (f.gear == "none") return;
  const float fold = f.gear == "retract" ? 90.0f : 0.0f;  // fixed gear keeps its place
  l.add(format("key Hide_RTGear gear_b 0 rot 0 0 0"));
  l.add(format("key Hide_RTGear gear_b 1 rot 0 %g 0", -fold));
  l.add(format("key Hide_LTGear gear_a 0 rot 0 0 0"));
  l.add(format("key Hide_LTGear gear_a 1 rot 0 %g 0", fold));
}

void mounts(Lines& l, const Layout& s, const char* kind, int count, float z) {
  if (count <= 0) return;
  l.node(format("dummy_R_C%s00", kind), "root", 0, s.length * 0.1f, z);
  for (int c = 0; c < count && c < 16; ++c) {
    const float x =
        (float(c) - float(count - 1) / 2) * std::min(0.6f, s.span * 0.3f / float(count));
    l.node(format("dummy_R_%s00%02d", kind, c), "root", x, s.length * 0.35f, z);
  }
}

}  // namespace

bool parseAirframe(const std::vector<std::string>& words, AirframeFigures* f, std::string* why) {
  if (words.empty()) {
    *why = "missing file name";
    return false;
  }
  f->file = words[0];
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& key = words[i];
    if (key == "hull") {
      f->hull = true;
      continue;
    }
    if (i + 1 >= words.size()) {
      *why = "\"" + key + "\" needs a value";
      return false;
    }
    const std::string& value = words[++i];
    float v = 0;
    if (key == "gear" && (value == "fixed" || value == "retract" || value == "none")) {
      f->gear = value;
    } else if (!number(value, &v)) {
      *why = "\"" + key + " " + value + "\" is not understood";
      return false;
    } else if (key == "span" && v > 0) {
      f->spanFeet = v;
    } else if (key == "length" && v > 0) {
      f->lengthFeet = v;
    } else if (key == "engines" && (v == 1 || v == 2 || v == 3 || v == 4 || v == 6)) {
      f->engines = int(v);
    } else if (key == "floats" && (v == 0 || v == 1 || v == 2)) {
      f->floats = int(v);
    } else if (key == "guns" && v >= 0 && v <= 16) {
      f->guns = int(v);
    } else if (key == "bombs" && v >= 0 && v <= 16) {
      f->bombs = int(v);
    } else if (key == "colour" && v >= 0 && v <= 255) {
      f->colour = int(v);
    } else {
      *why = "\"" + key + " " + value + "\" is not understood";
      return false;
    }
  }
  if (f->spanFeet <= 0 || f->lengthFeet <= 0) {
    *why = "an airframe needs its span and length";
    return false;
  }
  return true;
}

std::vector<std::string> airframeLines(const AirframeFigures& f) {
  const Layout s(f);
  Lines l;
  l.add("shape " + f.file);
  l.add(format("material skin colour %d flat", f.colour));
  l.add("material glass colour 61 flat");
  l.add("material dark colour 13 flat");
  l.add("material pilot colour 125 flat");
  l.node("root", "-", 0, 0, 0);
  l.node("A_MDMDFuse", "root", 0, 0, 0);
  l.block("box", "A_MDMDFuse", "A_MDMDFuse", "skin", s.width, s.length * 0.4f,
          f.hull ? s.height * 1.5f : s.height);
  l.node("A_MDFrontFuse", "A_MDMDFuse", 0, s.length * 0.3f, 0);
  l.block("box", "A_MDFrontFuse", "A_MDFrontFuse", "skin", s.width * 0.9f, s.length * 0.2f,
          s.height * 0.9f);
  l.node("A_Cockpit01", "A_MDFrontFuse", 0, -s.length * 0.15f, s.height * 0.6f);
  l.block("prism", "A_Cockpit01", "A_Cockpit01", "glass", s.width * 0.7f, s.length * 0.12f,
          s.height * 0.4f);
  l.node("A_Pilot01", "A_Cockpit01", 0, 0, -s.height * 0.05f);
  l.block("box", "A_Pilot01", "A_Pilot01", "pilot", 0.4f, 0.4f, 0.5f);
  l.node("A_MDFuseTail", "A_MDMDFuse", 0, -s.length * 0.3f, s.height * 0.05f);
  l.block("box", "A_MDFuseTail", "A_MDFuseTail", "skin", s.width * 0.6f, s.length * 0.2f,
          s.height * 0.6f);
  l.node("A_MDVertStab", "A_MDFuseTail", 0, -s.length * 0.12f, s.height * 0.5f);
  l.block("wedge", "A_MDVertStab", "A_MDVertStab", "skin", 0.15f, s.length * 0.1f,
          std::max(1.0f, s.span * 0.1f));
  l.node("A_MDRud", "A_MDVertStab", 0, -s.length * 0.065f, 0);
  l.block("box", "A_MDRud", "A_MDRud", "skin", 0.1f, s.length * 0.03f,
          std::max(0.9f, s.span * 0.09f));
  wing(l, s, "LT", -1);
  wing(l, s, "RT", 1);
  if (f.engines % 2 == 1) engine(l, s, nullptr, 0, 0);
  for (int n = 1; n <= f.engines / 2; ++n) {
    engine(l, s, "LT", -1, n);
    engine(l, s, "RT", 1, n);
  }
  if (f.gear != "none") {
    for (const auto& [name, sign] :
         {std::pair{"Hide_LTGear", -1.0f}, std::pair{"Hide_RTGear", 1.0f}}) {
      l.node(name, "A_MDMDFuse", sign * s.width * 1.2f, s.length * 0.12f, -s.height * 0.6f);
      l.block("box", name, name, "dark", 0.2f, 0.5f, s.height * 0.9f);
    }
    l.node("A_RearWheel", "A_MDFuseTail", 0, -s.length * 0.1f, -s.height * 0.4f);
    l.block("box", "A_RearWheel", "A_RearWheel", "dark", 0.12f, 0.25f, 0.3f);
  }
  if (f.floats == 1) {
    l.node("A_MDFloat", "A_MDMDFuse", 0, s.length * 0.05f, -s.height * 1.5f);
    l.block("box", "A_MDFloat", "A_MDFloat", "skin", s.width * 0.8f, s.length * 0.6f,
            s.width * 0.7f);
  }
  if (f.floats == 2) {
    // Floats under the wings; a flying boat's steady its wing tips.
    const float x = f.hull ? s.span * 0.4f : s.span * 0.12f;
    const float size = f.hull ? 0.5f : 1.0f;
    for (const auto& [name, sign] : {std::pair{"A_LTFloat", -1.0f}, std::pair{"A_RTFloat", 1.0f}}) {
      l.node(name, "A_MDMDFuse", sign * x, s.length * 0.1f, -s.height * (f.hull ? 0.8f : 1.6f));
      l.block("box", name, name, "skin", s.width * 0.6f * size, s.length * 0.55f * size,
              s.width * 0.6f * size);
    }
  }
  mounts(l, s, "Gun", f.guns, s.height * 0.3f);
  mounts(l, s, "Bomb", f.bombs, -s.height * 0.6f);
  sequences(l, f);
  return l.out;
}

}  // namespace shapebuild
