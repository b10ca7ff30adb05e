/*
 * Flattens a layout's fields into CSV columns, whose field pointers need the layout to outlive
 * them.
 */
#include "tools/tablec/TableColumns.h"

namespace tablec {

std::vector<Column> columnsOf(const TableLayout& layout) {
  std::vector<Column> columns;
  for (const TableField& field : layout.fields) {
    if (field.type == FieldType::Text || field.count == 1) {
      columns.push_back({field.name, &field, field.offset});
      continue;
    }
    const uint32_t size = fieldElementSize(field);
    for (uint32_t i = 0; i < field.count; ++i) {
      // With 2-byte elements and a field offset of 8, element 3 lands at 14.
      columns.push_back({std::string(field.name) + "[" + std::to_string(i) + "]", &field,
                         field.offset + i * size});
    }
  }
  return columns;
}

}  // namespace tablec
