#pragma once
// Persistent objects: a class writes its data behind a small typed header,
// and the loader creates an object of the right class from that header.
//
// An object is one block (tag, size word, data, padding): the class's own
// four-character tag, or "PERS" followed by the class's name; then a u32
// version and the class's data. "DICT" refers back to an object read before
// in the same dictionary scope.
//
// Every persistent class registers one static descriptor with its name and
// tag; the names are data of the file format, not the compiler's type names.

#include <cstdint>
#include <new>

class StreamIO;

namespace Persistent {

class AbstractClass;

// Error codes of load and store; a class's read and write may add their own.
enum Error : int32_t {
  Ok = 0,
  BlockNotStarted = 1,
  UnknownClass = 2,
  ReadError = 3,
  WriteError = 4,
  NameTooLong = 6,
  BadReference = 7,
};

constexpr uint32_t kMaxNameLength = 128;

class Base {
 public:
  virtual ~Base();

  // One object read from the stream, or null with the error (0 for an
  // empty or ended stream). The stream is left at the end of the block.
  // An object found through a "DICT" reference is the one loaded before:
  // it has one owner.
  static Base* load(StreamIO& stream, int32_t* error);
  int32_t store(StreamIO& stream, uint32_t untaggedVersion = 0);

  static Base* fileLoad(const char* fileName, int32_t* error);
  // Writes a new file in place of the old one only when the whole object
  // was written: a failed store leaves the old file.
  int32_t fileStore(const char* fileName, uint32_t untaggedVersion = 0);
};

class VersionedBase : public Base {
 public:
  virtual int32_t read(StreamIO& stream, uint32_t version, uint32_t untaggedVersion);
  virtual int32_t write(StreamIO& stream, uint32_t version, uint32_t untaggedVersion);
  virtual uint32_t getVersion();
  virtual uint32_t readVersion(StreamIO& stream, int32_t* error);
  virtual int32_t writeVersion(StreamIO& stream);
  virtual const AbstractClass* getPersistentClass() const;
};

class AbstractClass {
 public:
  virtual ~AbstractClass();
  virtual VersionedBase* create() const = 0;
  virtual void dump() const = 0;
  virtual void collectFields() = 0;
  const char* getName() const { return name_; }

 protected:
  const char* name_ = "";
};

// A field named by a class in the field pass: its pooled name (the
// interned string table's copy) and three values of the class's own meaning.
struct FieldRecord {
  const char* name = nullptr;
  int32_t values[3] = {};
};

class AbstractTaggedClass : public AbstractClass {
 public:
  // A name longer than 128 characters is not registered: no file could
  // name it.
  AbstractTaggedClass(const char* name, uint32_t id);
  ~AbstractTaggedClass() override;
  AbstractTaggedClass(const AbstractTaggedClass&) = delete;
  AbstractTaggedClass& operator=(const AbstractTaggedClass&) = delete;

  void dump() const override;
  void collectFields() override {}
  uint32_t getId() const { return id_; }
  uint32_t getSecondId() const { return secondId_; }
  bool isRegistered() const { return registered_; }
  const AbstractTaggedClass* getNext() const { return next_; }
  // The fields the last field pass gathered for the class (null and 0 for
  // none).
  const FieldRecord* getFields() const { return fields_; }
  int32_t getFieldCount() const { return fieldCount_; }

 private:
  friend const AbstractTaggedClass* firstTaggedClass();
  friend void collectAllFields();
  void registerClass();

  FieldRecord* fields_ = nullptr;
  int32_t fieldCount_ = 0;

  AbstractTaggedClass* next_ = nullptr;
  uint32_t id_ = 0;
  uint32_t secondId_ = 0;
  bool registered_ = false;
};

// The static descriptor of T: `static Persistent::TaggedClass<T> descriptor{"QZ::Shape",
// makeTag("PERS")};` and T::getPersistentClass returns it.
template <typename T>
class TaggedClass : public AbstractTaggedClass {
 public:
  TaggedClass(const char* name, uint32_t id) : AbstractTaggedClass(name, id) {}
  VersionedBase* create() const override { return new (std::nothrow) T(); }
};

// A class recognised from its data, stored without a block. None is
// registered in the program.
class AbstractUntaggedClass : public AbstractClass {
 public:
  using Probe = bool (*)(StreamIO& stream);
  AbstractUntaggedClass(const char* name, uint32_t version, Probe probe);
  ~AbstractUntaggedClass() override;
  AbstractUntaggedClass(const AbstractUntaggedClass&) = delete;
  AbstractUntaggedClass& operator=(const AbstractUntaggedClass&) = delete;

  void dump() const override;
  void collectFields() override {}
  uint32_t getVersion() const { return version_; }
  bool probe(StreamIO& stream) const { return probe_(stream); }
  const AbstractUntaggedClass* getNext() const { return next_; }

 private:
  friend const AbstractUntaggedClass* firstUntaggedClass();
  AbstractUntaggedClass* next_ = nullptr;
  uint32_t version_;
  Probe probe_;
};

template <typename T>
class UntaggedClass : public AbstractUntaggedClass {
 public:
  UntaggedClass(const char* name, uint32_t version, Probe probe)
      : AbstractUntaggedClass(name, version, probe) {}
  VersionedBase* create() const override { return new (std::nothrow) T(); }
};

const AbstractTaggedClass* firstTaggedClass();
const AbstractUntaggedClass* firstUntaggedClass();

// The name with a leading "class " removed.
const char* stripClassPrefix(const char* name);

VersionedBase* createByName(const char* name);  // ignores case
VersionedBase* createById(uint32_t id);
const AbstractTaggedClass* findClassById(uint32_t id);
const char* getClassName(uint32_t id);
bool findClassByName(const char* name, uint32_t* id, const char** foundName);  // exact case
VersionedBase* createUntagged(StreamIO& stream, uint32_t* version);
const char* findUntaggedClass(const char* name, uint32_t version);
void dumpClasses();
void dumpUntaggedClasses();

// The field pass: every tagged class's collectFields may name fields with
// addField, and each class then holds a table of the fields it named (a new
// pass replaces it). No class of the program names any, and nothing runs
// the pass.
void collectAllFields();
// One field of the class whose collectFields runs; false for a null name.
bool addField(const char* name, int32_t first, int32_t second, int32_t third);

// Between these two, an object stored or loaded a second time is a "DICT"
// reference to the first.
void beginDictionary();
void endDictionary();
bool dictionaryOpen();

}  // namespace Persistent
