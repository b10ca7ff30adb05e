#pragma once
// The table compiler's two directions: CSV source to table file, and table
// file back to CSV. A source has a header row of the layout's column names
// (in any order), one row per record and `#` comment lines. Errors name the
// file, line and column; on an error nothing is produced.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/tables/TableLayout.h"

namespace tablec {

// The source `csv` (named `label` in errors) as the bytes of a table file.
bool compileCsv(const TableLayout& layout, std::string_view csv, std::string_view label,
                std::vector<uint8_t>* out, std::string* error);

// A table file's bytes as CSV: the columns in the layout's order, numbers
// in their shortest exact form, lines ending in "\n".
bool dumpCsv(const TableLayout& layout, const std::vector<uint8_t>& file, std::string_view label,
             std::string* out, std::string* error);

}  // namespace tablec
