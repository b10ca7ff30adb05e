#include "records/RecordLinks.h"

#include "Core/code/ResourceStream.h"
#include "app/frame/GameGlobals.h"

namespace records {
namespace {

RecordLinks links;

// u x (upper - lower + 1) + lower, truncated toward zero, with u in [0, 1).
int defaultRandomInt(int lower, int upper) {
  double u = gameGlobals().random();
  return int(u * (double(upper) - double(lower) + 1.0) + double(lower));
}

}  // namespace

void setRecordLinks(const RecordLinks& newLinks) {
  if (newLinks.randomInt) links.randomInt = newLinks.randomInt;
  if (newLinks.latLongToWorld) links.latLongToWorld = newLinks.latLongToWorld;
  if (newLinks.localPilot) links.localPilot = newLinks.localPilot;
  if (newLinks.playerLimit) links.playerLimit = newLinks.playerLimit;
  if (newLinks.dataRoot) links.dataRoot = newLinks.dataRoot;
}

void resetRecordLinks() { links = RecordLinks(); }

int randomInt(int lower, int upper) {
  return links.randomInt ? links.randomInt(lower, upper) : defaultRandomInt(lower, upper);
}

Point3F latLongToWorld(uint32_t theatre, float latitude, float longitude) {
  if (links.latLongToWorld) return links.latLongToWorld(theatre, latitude, longitude);
  return Point3F(0.0f, 0.0f, 0.0f);
}

const KVShell::Pilot* localPilot() {
  return links.localPilot ? links.localPilot() : gameGlobals().getLocalPilot();
}

uint32_t playerLimit() { return links.playerLimit ? links.playerLimit() : 0; }

std::string dataRoot() {
  return links.dataRoot ? links.dataRoot() : std::string(ResourceStream::getHDPath());
}

}  // namespace records
