#pragma once
// A kind of resource file, chosen by the file name's extension: it loads the
// file's object from a stream and destroys it again. Each type is a static
// object that links itself into one global list; a later registration of the
// same extension wins.

#include <cstdint>

class StreamIO;

class ResourceType {
 public:
  static constexpr uint32_t kDefaultPurgeDelayMs = 300000;

  explicit ResourceType(const char* extension);  // such as ".dat"
  virtual ~ResourceType();
  ResourceType(const ResourceType&) = delete;
  ResourceType& operator=(const ResourceType&) = delete;

  // The object of `size` bytes at the stream's position, or null.
  virtual void* load(StreamIO& stream, uint32_t size) = 0;
  virtual void destroy(void* object) = 0;

  uint32_t getKey() const { return key_; }
  uint32_t getPurgeDelay() const { return purgeDelay_; }
  ResourceType* getNext() const { return next_; }

  // The up to four characters after the last '.', in lower case, in bytes 0
  // to 3; unused bytes 0xFF. 0xFFFFFFFF without an extension.
  static uint32_t keyFromName(const char* name);
  static ResourceType* find(uint32_t key);
  static ResourceType* first();

 private:
  uint32_t key_;
  uint32_t purgeDelay_ = kDefaultPurgeDelayMs;
  ResourceType* next_ = nullptr;
};

// The object of the raw types: the file's bytes.
struct RawData {
  uint32_t owned = 0;  // 1 when the bytes were allocated for the record
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

// ".dat": a raw-data record whose bytes are freed with it.
class ResourceTypeRawData : public ResourceType {
 public:
  explicit ResourceTypeRawData(const char* extension) : ResourceType(extension) {}
  void* load(StreamIO& stream, uint32_t size) override;
  void destroy(void* object) override;
};

// ".sdt": the same record, never freed.
class ResourceTypeStaticRawData : public ResourceTypeRawData {
 public:
  explicit ResourceTypeStaticRawData(const char* extension) : ResourceTypeRawData(extension) {}
  void destroy(void*) override {}
};
