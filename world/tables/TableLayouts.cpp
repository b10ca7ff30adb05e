// The one list of table layouts. A new table file is one header in layouts/
// declaring its fields and one line here.
#include "world/tables/TableLayout.h"
#include "world/tables/layouts/AircraftLayouts.h"
#include "world/tables/layouts/FlightModelLayouts.h"
#include "world/tables/layouts/LandmarkLayouts.h"
#include "world/tables/layouts/ObjectTypeLayout.h"
#include "world/tables/layouts/WeaponLayouts.h"

namespace {

constexpr const TableLayout* kLayouts[] = {
    &kObjectTypeLayout, &kLandmarkLayout,    &kObjectSetLayout,   &kAircraftSpecsLayout,
    &kDamageLayout,     &kFlightModelLayout, &kCoefficientLayout, &kWeaponLayout,
    &kArmamentLayout,   &kAiTableLayout,
};

}  // namespace

uint32_t fieldElementSize(const TableField& field) {
  switch (field.type) {
    case FieldType::U8:
    case FieldType::I8:
    case FieldType::Text: return 1;
    case FieldType::U16:
    case FieldType::I16: return 2;
    case FieldType::U32:
    case FieldType::I32:
    case FieldType::F32: return 4;
  }
  return 0;
}

std::span<const TableLayout* const> tableLayouts() { return kLayouts; }

const TableLayout* findTableLayout(std::string_view name) {
  for (const TableLayout* layout : kLayouts) {
    if (name == layout->name) return layout;
  }
  return nullptr;
}
