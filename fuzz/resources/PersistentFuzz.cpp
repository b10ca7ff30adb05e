// Feeds any bytes to the persistent object reader: objects one after another
// until the stream ends or an object is refused, inside a dictionary scope
// when the first byte is odd.
#include "Core/code/AssertLog.h"
#include "Core/code/MemRWStream.h"
#include "Core/code/Persistent.h"
#include "Core/code/StreamIO.h"

#include <cstdint>
#include <set>
#include <vector>

namespace {

// A class that reads a counted list, as the real ones do.
class ListObject : public Persistent::VersionedBase {
 public:
  static Persistent::TaggedClass<ListObject> descriptor;
  const Persistent::AbstractClass* getPersistentClass() const override { return &descriptor; }
  int32_t read(StreamIO& s, uint32_t, uint32_t) override {
    uint32_t count = 0;
    if (!s.readU32(&count) || count > 4096) return Persistent::ReadError;
    values.resize(count);
    for (uint32_t& v : values) {
      if (!s.readU32(&v)) return Persistent::ReadError;
    }
    char text[256];
    return s.readString(text) ? Persistent::Ok : Persistent::ReadError;
  }
  std::vector<uint32_t> values;
};
Persistent::TaggedClass<ListObject> ListObject::descriptor{"Fuzz::List", makeTag("PERS")};

class WordObject : public Persistent::VersionedBase {
 public:
  static Persistent::TaggedClass<WordObject> descriptor;
  const Persistent::AbstractClass* getPersistentClass() const override { return &descriptor; }
  int32_t read(StreamIO& s, uint32_t, uint32_t) override {
    return s.readU32(&value) ? Persistent::Ok : Persistent::ReadError;
  }
  uint32_t value = 0;
};
Persistent::TaggedClass<WordObject> WordObject::descriptor{"WordObject", makeTag("WORD")};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AssertLog::setFlags(AssertLog::NoFile);
  if (size == 0) return 0;
  const bool scoped = (data[0] & 1) != 0;
  MemRWStream stream(uint32_t(size - 1), const_cast<uint8_t*>(data + 1));
  if (scoped) Persistent::beginDictionary();
  std::set<Persistent::Base*> loaded;  // a reference gives an object twice
  for (int i = 0; i < 64; ++i) {
    int32_t error = 0;
    const uint32_t before = stream.getPosition();
    Persistent::Base* object = Persistent::Base::load(stream, &error);
    if (object == nullptr) {
      if (error == 0) break;
    } else {
      loaded.insert(object);
    }
    if (stream.getPosition() <= before) break;
  }
  if (scoped) Persistent::endDictionary();
  for (Persistent::Base* object : loaded) delete object;
  return 0;
}
