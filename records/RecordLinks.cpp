#include "records/RecordLinks.h"

#include "Core/code/ResourceStream.h"
#include "records/TransData.h"

namespace records {
namespace {

RecordLinks links;

TransData& ownTransData() {
  static TransData block;
  return block;
}

}  // namespace

void setRecordLinks(const RecordLinks& newLinks) {
  if (newLinks.randomInt) links.randomInt = newLinks.randomInt;
  if (newLinks.latLongToWorld) links.latLongToWorld = newLinks.latLongToWorld;
  if (newLinks.localPilot) links.localPilot = newLinks.localPilot;
  if (newLinks.playerLimit) links.playerLimit = newLinks.playerLimit;
  if (newLinks.dataRoot) links.dataRoot = newLinks.dataRoot;
  if (newLinks.transData) links.transData = newLinks.transData;
  if (newLinks.simString) links.simString = newLinks.simString;
}

void resetRecordLinks() { links = RecordLinks(); }

int randomInt(int lower, int upper) {
  return links.randomInt ? links.randomInt(lower, upper) : lower;
}

Point3F latLongToWorld(uint32_t theatre, float latitude, float longitude) {
  if (links.latLongToWorld) return links.latLongToWorld(theatre, latitude, longitude);
  return Point3F(0.0f, 0.0f, 0.0f);
}

const KVShell::Pilot* localPilot() { return links.localPilot ? links.localPilot() : nullptr; }

TransData* transData() { return links.transData ? links.transData() : &ownTransData(); }

int simString(uint32_t number, char* buffer, int size) {
  if (links.simString) return links.simString(number, buffer, size);
  if (buffer && size > 0) buffer[0] = '\0';
  return 0;
}

uint32_t playerLimit() { return links.playerLimit ? links.playerLimit() : 0; }

std::string dataRoot() {
  return links.dataRoot ? links.dataRoot() : std::string(ResourceStream::getHDPath());
}

}  // namespace records
