#include "world/damage/DamageStateBlob.h"

#include <cstring>

std::unique_ptr<DamageStateBlob> DamageStateBlob::make(uint32_t size) {
  auto blob = std::make_unique<DamageStateBlob>();
  blob->size = size;
  if (size != 0) blob->bytes = std::make_unique<uint8_t[]>(size);
  return blob;
}

std::unique_ptr<DamageStateBlob> DamageStateBlob::ofFloat(float value) {
  auto blob = make(sizeof value);
  std::memcpy(blob->bytes.get(), &value, sizeof value);
  return blob;
}

bool DamageStateBlob::readFloat(float& out) const {
  if (size != sizeof out || !bytes) return false;
  std::memcpy(&out, bytes.get(), sizeof out);
  return true;
}

void DamageStateBlob::writeTo(std::vector<uint8_t>& out) const {
  const auto* sizeBytes = reinterpret_cast<const uint8_t*>(&size);
  out.insert(out.end(), sizeBytes, sizeBytes + sizeof size);
  if (size != 0) out.insert(out.end(), bytes.get(), bytes.get() + size);
}

std::unique_ptr<DamageStateBlob> DamageStateBlob::readFrom(const uint8_t* in, size_t available,
                                                           size_t& used) {
  used = 0;
  uint32_t size = 0;
  if (available < sizeof size) return nullptr;
  std::memcpy(&size, in, sizeof size);
  if (size > available - sizeof size) return nullptr;
  auto blob = make(size);
  if (size != 0) std::memcpy(blob->bytes.get(), in + sizeof size, size);
  used = sizeof size + size;
  return blob;
}
