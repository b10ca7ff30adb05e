#pragma once
// The CSV columns of a layout: one per field, one per element of an array
// field ("NAME[0]", "NAME[1]", ...).

#include <cstdint>
#include <string>
#include <vector>

#include "world/tables/TableLayout.h"

namespace tablec {

struct Column {
  std::string name;
  const TableField* field;
  uint32_t offset;  // of this element in the record
};

std::vector<Column> columnsOf(const TableLayout& layout);

}  // namespace tablec
