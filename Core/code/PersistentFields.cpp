// The persistent classes' field pass: the fields each class names are
// gathered in one list, then copied into a table of the class's own.

#include <new>
#include <vector>

#include "Core/code/Persistent.h"
#include "Core/code/StringTable.h"

namespace Persistent {

namespace {

std::vector<FieldRecord>& gathered() {
  static std::vector<FieldRecord> fields;
  return fields;
}

}  // namespace

bool addField(const char* name, int32_t first, int32_t second, int32_t third) {
  const char* pooled = name != nullptr ? StringTable::global().insert(name, true) : nullptr;
  if (pooled == nullptr) return false;
  gathered().push_back({pooled, {first, second, third}});
  return true;
}

void collectAllFields() {
  std::vector<FieldRecord>& fields = gathered();
  fields.clear();
  for (const AbstractTaggedClass* c = firstTaggedClass(); c != nullptr; c = c->getNext()) {
    auto* owner = const_cast<AbstractTaggedClass*>(c);
    const size_t first = fields.size();
    owner->collectFields();
    delete[] owner->fields_;
    owner->fields_ = nullptr;
    owner->fieldCount_ = 0;
    const size_t count = fields.size() - first;
    if (count == 0) continue;
    owner->fields_ = new (std::nothrow) FieldRecord[count];
    if (owner->fields_ == nullptr) continue;
    for (size_t i = 0; i < count; ++i) owner->fields_[i] = fields[first + i];
    owner->fieldCount_ = int32_t(count);
  }
}

}  // namespace Persistent
