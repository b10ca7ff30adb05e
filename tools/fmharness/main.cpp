// fmharness: flies the aircraft types through the game's flight model and
// compares them with their historical figures; derives and tunes the
// aircraft table sources from those figures.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Core/code/ResourceStream.h"
#include "aircraft/fm/FMAircraft.h"
#include "tools/fmharness/Derive.h"
#include "tools/fmharness/Figures.h"
#include "tools/fmharness/Trials.h"
#include "tools/fmharness/Tune.h"

namespace {

using fmharness::Figure;
using fmharness::Trials;
using fmharness::TypeFigures;

void printHelp() {
  std::puts(
      "usage: fmharness --figures FIGURES.csv --data GAMEDATA (--all | --type N) [--ai-table]\n"
      "                 [--gate-top-speed]\n"
      "       fmharness --figures FIGURES.csv --shapes SHAPES.txt --tune OUTFOLDER\n"
      "                 [--type N]\n"
      "\n"
      "Flies each type (or type N) from the game's tables \"FMUlmara.dat\" and\n"
      "\"CTable.dat\" in GAMEDATA through the game's flight model, over flat ground\n"
      "without wind, at loaded weight, gear up, default preferences and seeded\n"
      "random draws, and prints one table: type, trial, figure, measured, error %,\n"
      "pass. Top speed is flown level at the figure's height at full throttle;\n"
      "climb is the best initial rate, or the time to the figure's height; then\n"
      "stall speed, roll rate at full aileron and the g of a full pull. A range\n"
      "passes within 5 % of the range; \"?\" prints \"no figure\".\n"
      "--ai-table prints instead, per type, the maximum speed in four height\n"
      "bands (0, 8000, 16000, 24000 ft), the stall speed and the climb pitch\n"
      "in each band.\n"
      "--tune derives the three table sources (acspecs.csv, fmparams.csv,\n"
      "ctable.csv) from the figures, tunes the drag of every type by flying it,\n"
      "and writes them into OUTFOLDER; the same figures give the same files.\n"
      "Each type's shape is the airframe of its row in SHAPES.txt (the shape\n"
      "tool's aircraft list).\n"
      "--gate-top-speed: only the top speeds (and any NaN) decide the exit\n"
      "status; the climbs are printed as ever.\n"
      "Exit status: 0 all within tolerance, 1 a type out of tolerance or a NaN,\n"
      "2 bad usage or unreadable input.");
}

struct Options {
  std::string figures, data, tuneFolder, shapes;
  int type = -1;
  bool all = false, aiTable = false;
  bool gateTopSpeed = false;  // only top speeds and NaN decide the exit status
};

bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--figures" && hasValue) {
      o->figures = argv[++i];
    } else if (a == "--data" && hasValue) {
      o->data = argv[++i];
    } else if (a == "--shapes" && hasValue) {
      o->shapes = argv[++i];
    } else if (a == "--tune" && hasValue) {
      o->tuneFolder = argv[++i];
    } else if (a == "--type" && hasValue) {
      o->type = std::atoi(argv[++i]);
    } else if (a == "--all") {
      o->all = true;
    } else if (a == "--gate-top-speed") {
      o->gateTopSpeed = true;
    } else if (a == "--ai-table") {
      o->aiTable = true;
    } else {
      return false;
    }
  }
  if (o->figures.empty()) return false;
  if (!o->tuneFolder.empty()) return !o->shapes.empty();
  return !o->data.empty() && (o->all || o->type >= 0);
}

std::unique_ptr<aircraft::FMAircraft> gameAircraft(const void* context) {
  return aircraft::FMAircraft::create(*static_cast<const int*>(context), 0);
}

struct Row {
  int type;
  const char* trial;
  const Figure* figure;
  float measured;
  bool counts;  // decides the exit status
};

bool printRow(const Row& r, bool flown) {
  char figure[32] = "no figure";
  if (r.figure->known) {
    if (r.figure->low == r.figure->high) {
      std::snprintf(figure, sizeof figure, "%.6g", r.figure->low);
    } else {
      std::snprintf(figure, sizeof figure, "%.6g-%.6g", r.figure->low, r.figure->high);
    }
  }
  if (!flown) {
    std::printf("%-4d %-14s %-14s %10.1f %8s %s\n", r.type, r.trial, figure, r.measured, "unsteady",
                "FAIL");
    return !r.counts;
  }
  if (!r.figure->known) {
    std::printf("%-4d %-14s %-14s %10.1f %8s %s\n", r.type, r.trial, figure, r.measured, "", "-");
    return true;
  }
  const bool pass = r.figure->accepts(r.measured, 0.05f);
  std::printf("%-4d %-14s %-14s %10.1f %7.1f%% %s\n", r.type, r.trial, figure, r.measured,
              100.0f * r.figure->error(r.measured), pass ? "pass" : "FAIL");
  return pass || !r.counts;
}

bool flyType(const TypeFigures& t, bool gateTopSpeed) {
  const Trials trials(gameAircraft, &t.type);
  const float altitude = t.topAltitude.known ? t.topAltitude.middle() : 0.0f;
  const float top = t.topSpeed.middle();
  bool ok = true;
  fmharness::seedDraws();
  const auto speed = trials.topSpeed(altitude, top);
  ok &= printRow({t.type, "top speed mph", &t.topSpeed, speed.value, true}, speed.ok);
  float climbMph = 0.6f * top;
  fmharness::seedDraws();
  const auto climb = trials.initialClimb(top, &climbMph);
  if (t.climb.known || !(t.climbHeight.known && t.climbMinutes.known)) {
    ok &= printRow({t.type, "climb ft/min", &t.climb, climb.value, !gateTopSpeed}, climb.ok);
  } else {
    fmharness::seedDraws();
    const auto time = trials.timeToHeight(t.climbHeight.middle(), climbMph);
    ok &= printRow({t.type, "climb min", &t.climbMinutes, time.value, !gateTopSpeed}, time.ok);
  }
  fmharness::seedDraws();
  const auto stall = trials.stallSpeed(top);
  printRow({t.type, "stall mph", &t.stall, stall.value, false}, stall.ok);
  const Figure none;
  const auto roll = trials.rollRate(0.6f * top);
  printRow({t.type, "roll deg/s", &none, roll.value, false}, roll.ok);
  const auto pull = trials.fullPull(0.6f * top);
  printRow({t.type, "full pull g", &t.gLimit, pull.value, false}, pull.ok);
  if (trials.sawNaN()) {
    std::printf("%-4d NaN in a sub-step\n", t.type);
    ok = false;
  }
  return ok;
}

void printAiRow(const TypeFigures& t) {
  const Trials trials(gameAircraft, &t.type);
  const float top = t.topSpeed.middle();
  constexpr float kBands[] = {0.0f, 8000.0f, 16000.0f, 24000.0f};
  std::printf("%-4d", t.type);
  // A trial that does not settle prints "-".
  for (float band : kBands) {
    fmharness::seedDraws();
    const auto speed = trials.topSpeed(band, top);
    speed.ok ? std::printf(" %7.1f", speed.value) : std::printf(" %7s", "-");
  }
  fmharness::seedDraws();
  std::printf(" %7.1f", trials.stallSpeed(top).value);
  for (float band : kBands) {
    float climbMph = 0.6f * top, pitch = 0.0f;
    fmharness::seedDraws();
    // The lowest band's climb starts clear of the ground.
    const auto climb = trials.initialClimb(top, &climbMph, std::max(band, 1000.0f), &pitch);
    climb.ok ? std::printf(" %6.2f", pitch) : std::printf(" %6s", "-");
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, &o)) {
    printHelp();
    return 2;
  }
  std::vector<TypeFigures> figures;
  std::string error;
  if (!fmharness::readFigures(o.figures, &figures, &error)) {
    std::fprintf(stderr, "fmharness: %s\n", error.c_str());
    return 2;
  }
  if (o.type >= int(figures.size())) {
    std::fprintf(stderr, "fmharness: no type %d\n", o.type);
    return 2;
  }
  if (!o.tuneFolder.empty()) {
    if (!fmharness::readShapeNames(o.shapes, &figures, &error)) {
      std::fprintf(stderr, "fmharness: %s\n", error.c_str());
      return 2;
    }
    std::vector<fmharness::TypeModel> models;
    for (const TypeFigures& t : figures) {
      models.push_back(fmharness::deriveModel(t));
      if (o.type < 0 || o.type == t.type) fmharness::tuneModel(t, &models.back());
      std::fprintf(stderr, "tuned %d %s\n", t.type, t.name.c_str());
    }
    if (!fmharness::writeSources(o.tuneFolder, figures, models, &error)) {
      std::fprintf(stderr, "fmharness: %s\n", error.c_str());
      return 2;
    }
    return 0;
  }
  if (chdir(o.data.c_str()) != 0) {
    std::fprintf(stderr, "fmharness: no folder %s\n", o.data.c_str());
    return 2;
  }
  ResourceStream::resetLookup();
  bool ok = true;
  if (o.aiTable) {
    std::printf("type maximum mph: 0 ft 8000ft 16000ft 24000ft  stall  climb pitch by band\n");
  } else {
    std::printf("type trial          figure           measured   error  pass\n");
  }
  for (const TypeFigures& t : figures) {
    if (!o.all && t.type != o.type) continue;
    if (o.aiTable) {
      printAiRow(t);
    } else {
      ok &= flyType(t, o.gateTopSpeed);
    }
  }
  return ok ? 0 : 1;
}
