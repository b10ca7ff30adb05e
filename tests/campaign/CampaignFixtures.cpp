#include "tests/campaign/CampaignFixtures.h"

#include "Core/code/LittleEndian.h"

namespace campaigntest {

std::string landmarkFile(const std::vector<LandmarkSpec>& landmarks, int32_t count,
                         size_t cutLast) {
  std::string bytes(100 + landmarks.size() * 63, '\0');
  auto* at = reinterpret_cast<uint8_t*>(bytes.data());
  putU16(at + 20, uint16_t(count < 0 ? landmarks.size() : size_t(count)));
  for (size_t i = 0; i < landmarks.size(); ++i) {
    uint8_t* record = at + 100 + i * 63;
    const LandmarkSpec& spec = landmarks[i];
    putU32(record, spec.id);
    record[4] = spec.type;
    record[5] = 0xEE;
    record[6] = spec.side;
    putF32(record + 7, spec.x);
    putF32(record + 11, spec.y);
    putF32(record + 15, spec.altitudeFeet);
    putBytes(record + 23, spec.name.data(), spec.name.size() < 40 ? spec.name.size() : 40);
  }
  bytes.resize(bytes.size() - cutLast);
  return bytes;
}

std::string aircraftFile(size_t size) {
  std::string bytes(100 + 47 * 728, '\0');
  auto* at = reinterpret_cast<uint8_t*>(bytes.data());
  for (uint32_t t = 0; t < 47; ++t) {
    uint8_t* record = at + 100 + t * 728;
    putU32(record + 248, 0xAAAA0000 + t);
    putU32(record + 252, t % 4);
    putF32(record + 256, 100.0f + float(t));
    putF32(record + 268, 2000.0f + float(t));
  }
  if (size) bytes.resize(size);
  return bytes;
}

}  // namespace campaigntest
