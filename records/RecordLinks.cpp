#include "records/RecordLinks.h"

#include <random>

namespace records {
namespace {

RecordLinks links;

int defaultRandomInt(int lower, int upper) {
  static std::minstd_rand generator(1);
  if (upper <= lower) return lower;
  return std::uniform_int_distribution<int>(lower, upper)(generator);
}

}  // namespace

void setRecordLinks(const RecordLinks& newLinks) { links = newLinks; }

int randomInt(int lower, int upper) {
  return links.randomInt ? links.randomInt(lower, upper) : defaultRandomInt(lower, upper);
}

Point3F latLongToWorld(uint32_t theatre, float latitude, float longitude) {
  if (links.latLongToWorld) return links.latLongToWorld(theatre, latitude, longitude);
  return Point3F(0.0f, 0.0f, 0.0f);
}

const KVShell::Pilot* localPilot() { return links.localPilot ? links.localPilot() : nullptr; }

uint32_t playerLimit() { return links.playerLimit ? links.playerLimit() : 0; }

std::string dataRoot() { return links.dataRoot ? links.dataRoot() : std::string(".\\"); }

}  // namespace records
