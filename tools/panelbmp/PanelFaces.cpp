#include "tools/panelbmp/PanelFaces.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "gfx/GFXBitmap.h"
#include "tools/panelbmp/DialCanvas.h"

namespace panelbmp {
namespace {

constexpr int kDial = 128;  // a dial face's side in texels
constexpr float kCentre = 64.0f;
constexpr float kDegree = 0.017453293f;
// The dials' parts, as radii in texels.
constexpr float kBezelInner = 60.5f, kBezelOuter = 64.0f;
constexpr float kMarkOuter = 59.0f, kMajorInner = 50.0f, kMinorInner = 54.5f;
constexpr float kNumberRadius = 40.0f, kWordOffset = 17.0f;
constexpr int kWordWidth = 50;  // the widest word between the numbers
// The numbers' em in texels: about 14 texels high, 9 or more pixels of an
// 800 x 600 screen on a dial some 88 pixels across.
constexpr int kNumberEm = 19, kWordEm = 11, kPlateEm = 11;
// Colours of the default palette: the face's near black, the bezel's grey,
// the red line, the amber of the sight's ring and of the attitude's aircraft.
constexpr uint8_t kFace = 29, kBezel = 37, kRed = 249, kAmber = 221;
constexpr uint32_t kTransparentBitmap = 1;  // colour 0 is not drawn

// One sweep: the needle's clockwise angle from twelve o'clock, in degrees,
// for a value of the dial. These match the needles' keys of cockpit.txt.
using Sweep = std::function<float(float)>;

// The units the nations' boost and manifold pressure gauges read in.
enum class Pressure { Ata, MillimetresOfMercury, PoundsBoost, InchesOfMercury };

// What each nation's panel writes: a title and a unit per dial, the flaps'
// two ends, the counters' and the lamps' words; metric or imperial scales
// and the engine speed the tachometer is drawn for.
struct Words {
  std::string airspeed, altitude, climb, rpm, temperature, fuel, flaps, compass, attitude;
  std::string speedUnit, altitudeUnit, rpmUnit;
  std::string flapsUp, flapsDown;
  std::string rounds, gear, stations, high;
  bool imperial = false;
  float ratedRpm = 2400;
  std::string manifoldUnit;  // also the gauge's name
  Pressure pressure = Pressure::Ata;
};

struct Nation {
  std::string code;
  Words words;
};

const std::vector<Nation>& nationTable() {
  static const std::vector<Nation> table = {
      {"it", {"VELOCITÀ",   "QUOTA",
              "SALITA",     "GIRI",
              "ACQUA °C",   "BENZINA",
              "FLAP",       "BUSSOLA",
              "ASSETTO",    "km/h x100",
              "x100 m",     "x100",
              "SU",         "GIÙ",
              "COLPI",      "CARR.",
              "BOMBE",      "10 km",
              false,        2400,
              "mm Hg x100", Pressure::MillimetresOfMercury}},
      {"de", {"FAHRT",   "HÖHE", "STEIGEN",  "DREHZAHL",   "KÜHLST. °C", "KRAFTSTOFF",
              "KLAPPEN", "KURS", "LAGE",     "km/h x100",  "x100 m",     "U/min x100",
              "EIN",     "AUS",  "MUNITION", "FW.",        "BOMBEN",     "10 km",
              false,     2400,   "ata",      Pressure::Ata}},
      {"fr", {"VITESSE",    "ALTITUDE",
              "MONTÉE",     "TOURS",
              "EAU °C",     "ESSENCE",
              "VOLETS",     "CAP",
              "ASSIETTE",   "km/h x100",
              "x100 m",     "t/min x100",
              "RENTR.",     "SORT.",
              "CARTOUCHES", "TRAIN",
              "BOMBES",     "10 km",
              false,        2400,
              "mm Hg x100", Pressure::MillimetresOfMercury}},
      {"gb", {"AIRSPEED",   "ALTITUDE",
              "CLIMB",      "R.P.M.",
              "COOLANT °C", "FUEL",
              "FLAPS",      "COMPASS",
              "HORIZON",    "MPH x100",
              "FT x100",    "x100",
              "UP",         "DOWN",
              "ROUNDS",     "U/C",
              "BOMBS",      "33000",
              true,         3000,
              "BOOST",      Pressure::PoundsBoost}},
      {"us", {"AIRSPEED",   "ALTITUDE",
              "CLIMB",      "TACH",
              "COOLANT °C", "FUEL",
              "FLAPS",      "COMPASS",
              "HORIZON",    "MPH x100",
              "FT x100",    "RPM x100",
              "UP",         "DOWN",
              "ROUNDS",     "GEAR",
              "BOMBS",      "33000",
              true,         3000,
              "IN. HG",     Pressure::InchesOfMercury}},
  };
  return table;
}

struct Fonts {
  std::string bold;
};

float px(float angle, float r) { return kCentre + r * std::sin(angle * kDegree); }
float py(float angle, float r) { return kCentre - r * std::cos(angle * kDegree); }

DialCanvas blankDial() {
  DialCanvas c(kDial, kDial, kFace);
  c.ring(kCentre, kCentre, kBezelInner, kBezelOuter, colourInk(kBezel));
  return c;
}

// Marks every `minor` from `from` to `to`, long ones every `major`, a number
// every `labelled` (the value times `shown`, rounded).
struct Scale {
  float from, to, minor, major, labelled, shown;
  float lastNumber = 1e9f;  // no number past this value
};

bool drawScale(DialCanvas& c, const Fonts& f, const Scale& s, const Sweep& sweep,
               bool numbers = true) {
  const int steps = int(std::lround((s.to - s.from) / s.minor));
  for (int i = 0; i <= steps; ++i) {
    const float v = s.from + float(i) * s.minor;
    const float a = sweep(v);
    const bool major = std::fabs(std::remainder(v, s.major)) < s.minor * 0.01f;
    const float inner = major ? kMajorInner : kMinorInner;
    c.line(px(a, kMarkOuter), py(a, kMarkOuter), px(a, inner), py(a, inner), major ? 3.0f : 1.6f,
           kWhite);
    const bool labelled = std::fabs(std::remainder(v, s.labelled)) < s.minor * 0.01f;
    if (numbers && labelled && v <= s.lastNumber) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", int(std::lround(std::fabs(v) * s.shown)));
      if (!c.text(f.bold, kNumberEm, text, px(a, kNumberRadius), py(a, kNumberRadius), kWhite))
        return false;
    }
  }
  return true;
}

bool words(DialCanvas& c, const Fonts& f, const std::string& above, const std::string& below) {
  return (above.empty() ||
          c.text(f.bold, kWordEm, above, kCentre, kCentre - kWordOffset, kWhite, kWordWidth)) &&
         (below.empty() ||
          c.text(f.bold, kWordEm, below, kCentre, kCentre + kWordOffset, kWhite, kWordWidth));
}

void hub(DialCanvas& c) { c.disc(kCentre, kCentre, 4.0f, colourInk(kBezel)); }

// The sweeps, shared with the needles' keys in cockpit.txt.
float airspeedAngle(float kmh) { return kmh / 700.0f * 330.0f; }
float altimeterAngle(float metres) { return metres / 1000.0f * 360.0f; }
float climbAngle(float degrees) { return 270.0f + 3.0f * degrees; }
float rpmAngle(float rpm, float rated) { return 225.0f + rpm / (1.2f * rated) * 270.0f; }
float quarterAngle(float percent) { return 240.0f + percent * 2.4f; }
float flapsAngle(float lowered) { return 270.0f - lowered * 90.0f; }
// Absolute pressure: 0 to 2 atmospheres over three quarters of the dial.
float manifoldAngle(float ata) { return 225.0f + ata / 2.0f * 270.0f; }

constexpr float kKmhPerMph = 1.609344f, kMetresPerFoot = 0.3048f;

bool airspeedDial(DialCanvas& c, const Fonts& f, const Words& w) {
  bool ok;
  if (w.imperial) {
    ok = drawScale(c, f, {0, 430, 10, 50, 100, 0.01f},
                   [](float mph) { return airspeedAngle(mph * kKmhPerMph); });
  } else {
    ok = drawScale(c, f, {0, 700, 10, 50, 100, 0.01f}, airspeedAngle);
  }
  ok = ok && words(c, f, w.speedUnit, w.airspeed);
  hub(c);
  return ok;
}

bool altimeterDial(DialCanvas& c, const Fonts& f, const Words& w) {
  bool ok;
  if (w.imperial) {
    // 3,000 ft would stand on the 0.
    ok = drawScale(c, f, {0, 3200, 100, 500, 500, 0.01f, 2500},
                   [](float ft) { return altimeterAngle(ft * kMetresPerFoot); });
  } else {
    ok = drawScale(c, f, {0, 900, 20, 100, 100, 0.01f}, altimeterAngle);
  }
  ok = ok && words(c, f, w.altitudeUnit, w.altitude);
  hub(c);
  return ok;
}

bool climbDial(DialCanvas& c, const Fonts& f, const Words& w) {
  bool ok = drawScale(c, f, {-50, 50, 5, 10, 20, 1}, climbAngle);
  ok = ok && words(c, f, "°", w.climb);
  hub(c);
  return ok;
}

bool rpmDial(DialCanvas& c, const Fonts& f, const Words& w) {
  const float rated = w.ratedRpm;
  const float top = std::floor(1.2f * rated / 100.0f) * 100.0f;
  bool ok = drawScale(c, f, {0, top, 100, 500, 500, 0.01f},
                      [rated](float rpm) { return rpmAngle(rpm, rated); });
  // The rated engine speed's red line.
  const float a = rpmAngle(rated, rated);
  c.line(px(a, kBezelInner), py(a, kBezelInner), px(a, kMajorInner - 2), py(a, kMajorInner - 2),
         3.0f, colourInk(kRed));
  ok = ok && words(c, f, w.rpmUnit, w.rpm);
  hub(c);
  return ok;
}

bool manifoldDial(DialCanvas& c, const Fonts& f, const Words& w) {
  constexpr float kMillimetresPerAta = 760.0f, kInchesPerAta = 29.92f, kPoundsPerAta = 14.696f;
  bool ok = true;
  switch (w.pressure) {
    case Pressure::Ata:
      ok = drawScale(c, f, {0, 2, 0.1f, 0.5f, 0.5f, 1}, manifoldAngle, false);
      for (const char* label : {"0", "0.5", "1", "1.5", "2"}) {
        const float a = manifoldAngle(std::stof(label));
        ok = ok &&
             c.text(f.bold, kNumberEm, label, px(a, kNumberRadius), py(a, kNumberRadius), kWhite);
      }
      break;
    case Pressure::MillimetresOfMercury:
      ok = drawScale(c, f, {0, 1500, 50, 100, 500, 0.01f},
                     [=](float mm) { return manifoldAngle(mm / kMillimetresPerAta); });
      break;
    case Pressure::PoundsBoost:
      // Boost over the sea-level atmosphere: the gauge's 0 is the outside air's.
      ok = drawScale(
          c, f, {-6, 14, 1, 2, 4, 1},
          [=](float lb) { return manifoldAngle((lb + kPoundsPerAta) / kPoundsPerAta); }, false);
      for (int lb : {-4, 0, 6, 12}) {
        const float a = manifoldAngle((float(lb) + kPoundsPerAta) / kPoundsPerAta);
        const std::string label = (lb > 0 ? "+" : "") + std::to_string(lb);
        ok = ok &&
             c.text(f.bold, kNumberEm, label, px(a, kNumberRadius), py(a, kNumberRadius), kWhite);
      }
      break;
    case Pressure::InchesOfMercury:
      ok = drawScale(c, f, {10, 55, 2.5f, 5, 10, 1},
                     [=](float inches) { return manifoldAngle(inches / kInchesPerAta); });
      break;
  }
  // The scale runs over the top, where the other dials write their unit: the
  // unit, which names the gauge, goes under the hub, clear of the scale's ends.
  ok = ok && c.text(f.bold, kWordEm, w.manifoldUnit, kCentre, kCentre + 12, kWhite, kWordWidth);
  hub(c);
  return ok;
}

bool temperatureDial(DialCanvas& c, const Fonts& f, const Words& w) {
  bool ok = drawScale(c, f, {0, 100, 10, 50, 50, 1}, quarterAngle);
  const float a = quarterAngle(100);
  c.line(px(a, kBezelInner), py(a, kBezelInner), px(a, kMajorInner - 2), py(a, kMajorInner - 2),
         3.0f, colourInk(kRed));
  ok = ok && words(c, f, w.temperature, "");
  hub(c);
  return ok;
}

bool fuelDial(DialCanvas& c, const Fonts& f, const Words& w) {
  bool ok = drawScale(c, f, {0, 100, 12.5f, 25, 25, 1}, quarterAngle, false);
  const char* quarters[] = {"0", "¼", "½", "¾", "1"};
  for (int i = 0; i < 5 && ok; ++i) {
    const float a = quarterAngle(25.0f * float(i));
    ok = c.text(f.bold, kNumberEm, quarters[i], px(a, kNumberRadius), py(a, kNumberRadius), kWhite);
  }
  const float a = quarterAngle(0);
  c.line(px(a, kBezelInner), py(a, kBezelInner), px(a, kMajorInner - 2), py(a, kMajorInner - 2),
         3.0f, colourInk(kRed));
  ok = ok && words(c, f, w.fuel, "");
  hub(c);
  return ok;
}

bool flapsDial(DialCanvas& c, const Fonts& f, const Words& w) {
  bool ok = drawScale(c, f, {0, 1, 0.25f, 0.5f, 2, 1}, flapsAngle, false);
  ok = ok && c.text(f.bold, kWordEm, w.flapsUp, px(flapsAngle(0), 34) + 6,
                    py(flapsAngle(0), 34) - 12, kWhite);
  ok = ok && c.text(f.bold, kWordEm, w.flapsDown, px(flapsAngle(1), 34) - 14,
                    py(flapsAngle(1), 34) - 4, kWhite);
  ok = ok && words(c, f, w.flaps, "");
  hub(c);
  return ok;
}

bool clockDial(DialCanvas& c, const Fonts& f, const Words&) {
  bool ok = drawScale(
      c, f, {0, 59, 1, 5, 15, 0}, [](float minute) { return minute * 6.0f; }, false);
  const char* hours[] = {"12", "3", "6", "9"};
  for (int i = 0; i < 4 && ok; ++i) {
    const float a = 90.0f * float(i);
    ok = c.text(f.bold, kNumberEm, hours[i], px(a, kNumberRadius), py(a, kNumberRadius), kWhite);
  }
  hub(c);
  return ok;
}

bool compassDial(DialCanvas& c, const Fonts& f, const Words& w) {
  bool ok = drawScale(
      c, f, {0, 350, 10, 30, 90, 0}, [](float heading) { return heading; }, false);
  const char* points[] = {"N", "E", "S", "W"};
  for (int i = 0; i < 4 && ok; ++i) {
    const float a = 90.0f * float(i);
    ok = c.text(f.bold, kNumberEm, points[i], px(a, kNumberRadius), py(a, kNumberRadius), kWhite);
  }
  ok = ok && words(c, f, "", w.compass);
  hub(c);
  return ok;
}

bool attitudeDial(DialCanvas& c, const Fonts& f, const Words& w) {
  // The bank marks over the top: 0, 10, 20, 30, 60 and 90 degrees each way.
  for (float bank : {-90.f, -60.f, -30.f, -20.f, -10.f, 0.f, 10.f, 20.f, 30.f, 60.f, 90.f}) {
    const bool major = std::fabs(bank) == 30 || std::fabs(bank) == 90 || bank == 0;
    c.line(px(bank, kMarkOuter), py(bank, kMarkOuter), px(bank, major ? kMajorInner : kMinorInner),
           py(bank, major ? kMajorInner : kMinorInner), major ? 3.0f : 1.6f, kWhite);
  }
  // The little aircraft the horizon bar moves behind: wings and a centre dot.
  const Ink amber = colourInk(kAmber);
  c.line(kCentre - 30, kCentre, kCentre - 10, kCentre, 3.0f, amber);
  c.line(kCentre + 10, kCentre, kCentre + 30, kCentre, 3.0f, amber);
  c.line(kCentre - 10, kCentre, kCentre - 4, kCentre + 6, 3.0f, amber);
  c.line(kCentre + 10, kCentre, kCentre + 4, kCentre + 6, 3.0f, amber);
  c.disc(kCentre, kCentre, 2.5f, amber);
  return words(c, f, "", w.attitude);
}

// The counters' plate: the title over two rows of three digit windows.
bool roundsPlate(DialCanvas& c, const Fonts& f, const Words& w) {
  bool ok = c.text(f.bold, kPlateEm, w.rounds, 64, 8, kWhite);
  ok = ok && c.text(f.bold, kPlateEm, "1", 10, 24, kWhite) &&
       c.text(f.bold, kPlateEm, "2", 10, 48, kWhite);
  return ok;
}

// The lamps' plate: a word under each of the four lamps (the gear, the two
// stations and the height over 10 km), a column of 64 texels each.
bool lampPlate(DialCanvas& c, const Fonts& f, const Words& w) {
  const std::string names[] = {w.gear, w.stations + " 1", w.stations + " 2", w.high};
  bool ok = true;
  for (int i = 0; i < 4 && ok; ++i)
    ok = c.text(f.bold, 14, names[i], 32.0f + 64.0f * float(i), 48, kWhite, 60);
  return ok;
}

bool sightRing(DialCanvas& c) {
  const Ink amber = colourInk(kAmber);
  c.ring(32, 32, 27, 29.5f, amber);
  c.disc(32, 32, 2.2f, amber);
  c.line(32 - 22, 32, 32 - 9, 32, 2.0f, amber);
  c.line(32 + 9, 32, 32 + 22, 32, 2.0f, amber);
  c.line(32, 32 + 9, 32, 32 + 22, 2.0f, amber);
  return true;
}

std::unique_ptr<GFXBitmap> bitmapOf(const DialCanvas& c, uint32_t flags = 0) {
  std::unique_ptr<GFXBitmap> b = c.bitmap();
  if (b) b->flags |= flags;
  return b;
}

}  // namespace

const std::vector<std::string>& nations() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> out;
    for (const Nation& n : nationTable()) out.push_back(n.code);
    return out;
  }();
  return codes;
}

std::vector<Picture> drawPanels(const std::string& fontFolder) {
  const Fonts f{fontFolder + "/DejaVuSans-Bold.ttf"};
  std::vector<Picture> out;
  using Draw = bool (*)(DialCanvas&, const Fonts&, const Words&);
  const std::pair<const char*, Draw> dials[] = {
      {"asi", airspeedDial},    {"alt", altimeterDial}, {"vsi", climbDial},    {"rpm", rpmDial},
      {"tmp", temperatureDial}, {"fuel", fuelDial},     {"flap", flapsDial},   {"clk", clockDial},
      {"cmp", compassDial},     {"att", attitudeDial},  {"map", manifoldDial},
  };
  for (const Nation& n : nationTable()) {
    for (const auto& [name, draw] : dials) {
      DialCanvas c = blankDial();
      if (!draw(c, f, n.words)) return {};
      // Round: the panel shows past the bezel.
      c.clear([](float x, float y) {
        return (x - kCentre) * (x - kCentre) + (y - kCentre) * (y - kCentre) >
               kBezelOuter * kBezelOuter;
      });
      out.push_back({"ck_" + n.code + "_" + name + ".bmp", bitmapOf(c, kTransparentBitmap)});
    }
    DialCanvas rounds(128, 64, kFace);
    if (!roundsPlate(rounds, f, n.words)) return {};
    out.push_back({"ck_" + n.code + "_ammo.bmp", bitmapOf(rounds)});
    DialCanvas lamps(256, 64, kFace);
    if (!lampPlate(lamps, f, n.words)) return {};
    out.push_back({"ck_" + n.code + "_lamp.bmp", bitmapOf(lamps)});
  }
  for (int d = 0; d < 10; ++d) {
    DialCanvas c(32, 32, kFace);
    if (!c.text(f.bold, 28, std::to_string(d), 16, 16, kWhite)) return {};
    out.push_back({"ck_dig" + std::to_string(d) + ".bmp", bitmapOf(c)});
  }
  DialCanvas sight(64, 64, 0);
  sightRing(sight);
  out.push_back({"ck_sight.bmp", bitmapOf(sight, kTransparentBitmap)});
  return out;
}

}  // namespace panelbmp
