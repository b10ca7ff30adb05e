/*
 * Turns CSV text into the bytes of a table file. The layout is flattened to columns, the first row
 * that is neither blank nor a comment fixes which column each cell position feeds, and each later
 * row appends a zeroed record that its cells are written into. The bytes gather in a local vector
 * that replaces the caller's output only at the end, so a failure leaves that output as it was.
 */
#include "tools/tablec/TableCsv.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "tools/tablec/TableColumns.h"

namespace tablec {
namespace {

// Line and column count from 1, and the column is the cell's position in its row, not a character
// offset.
struct Place {
  std::string_view label;
  size_t line;
  size_t column;
};

bool fail(std::string* error, const Place& at, const std::string& what) {
  *error = std::string(at.label) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
           ": " + what;
  return false;
}

// Quotes have no meaning here, so a cell cannot contain a comma. Empty cells are kept: "a,,b,"
// gives four. The views point into the caller's line.
std::vector<std::string_view> splitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return cells;
    start = comma + 1;
  }
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Both ends are inclusive, and 64 bits hold the u32 maximum as well as negative limits.
struct IntRange {
  int64_t low, high;
};

IntRange rangeOf(FieldType type) {
  switch (type) {
    case FieldType::U8: return {0, 255};
    case FieldType::I8: return {-128, 127};
    case FieldType::U16: return {0, 65535};
    case FieldType::I16: return {-32768, 32767};
    case FieldType::U32: return {0, 4294967295LL};
    // Serves I32; putCell deals with F32 and Text before it asks for a range.
    default: return {-2147483648LL, 2147483647LL};
  }
}

const char* typeName(FieldType type) {
  // Indexed by the enumerator's value, so the names must stay in FieldType's order.
  static constexpr const char* kNames[] = {"u8", "i8", "u16", "i16", "u32", "i32", "f32", "text"};
  return kNames[int(type)];
}

// Writes one cell's value into the record at the column's place.
bool putCell(const Column& column, std::string_view cell, uint8_t* record, const Place& at,
             std::string* error) {
  const TableField& field = *column.field;
  uint8_t* to = record + column.offset;
  if (field.type == FieldType::Text) {
    // A text must be shorter than its field so that a zero byte remains after it: a count of 8
    // takes at most 7 bytes. That zero comes from the record's zero fill, not from the copy.
    if (cell.size() >= field.count) {
      return fail(error, at,
                  "\"" + std::string(cell) + "\" is longer than the " +
                      std::to_string(field.count - 1) + " characters of column " + column.name);
    }
    std::memcpy(to, cell.data(), cell.size());
    return true;
  }
  const char* first = cell.data();
  const char* last = cell.data() + cell.size();
  if (field.type == FieldType::F32) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(first, last, value);
    // The end test refuses trailing characters, as in "1.5x". from_chars also accepts "inf" and
    // "nan", which the finite test turns away.
    if (cell.empty() || ec != std::errc() || end != last || !std::isfinite(value)) {
      return fail(error, at,
                  "\"" + std::string(cell) + "\" is not a number for column " + column.name);
    }
    putF32(to, value);
    return true;
  }
  int64_t value = 0;
  // Parsing in 64 bits lets 300 in a u8 column reach the range check and get its clearer message.
  const auto [end, ec] = std::from_chars(first, last, value);
  const IntRange range = rangeOf(field.type);
  if (cell.empty() || ec != std::errc() || end != last) {
    return fail(error, at,
                "\"" + std::string(cell) + "\" is not a whole number for column " + column.name);
  }
  if (value < range.low || value > range.high) {
    return fail(error, at,
                std::string(cell) + " is outside " + typeName(field.type) + " (" +
                    std::to_string(range.low) + " to " + std::to_string(range.high) +
                    ") in column " + column.name);
  }
  // Signed and unsigned types share a case because the casts keep the low bits: -1 in an i16
  // column is stored as 0xFFFF.
  switch (fieldElementSize(field)) {
    case 1: putU8(to, uint8_t(value)); break;
    case 2: putU16(to, uint16_t(value)); break;
    default: putU32(to, uint32_t(value)); break;
  }
  return true;
}

// The source's header row: for each cell, its column; every required column present once.
bool mapHeader(const std::vector<Column>& columns, const std::vector<std::string_view>& cells,
               const Place& at, std::vector<const Column*>* order, std::string* error) {
  std::vector<bool> seen(columns.size(), false);
  for (size_t c = 0; c < cells.size(); ++c) {
    const std::string_view name = trimmed(cells[c]);
    const Place here{at.label, at.line, c + 1};
    size_t k = 0;
    while (k < columns.size() && columns[k].name != name) ++k;
    if (k == columns.size()) return fail(error, here, "unknown column " + std::string(name));
    if (seen[k]) return fail(error, here, "column " + std::string(name) + " given twice");
    seen[k] = true;
    order->push_back(&columns[k]);
  }
  for (size_t k = 0; k < columns.size(); ++k) {
    // An optional column may be left out, and its bytes then stay 0 in each record.
    if (!seen[k] && !columns[k].field->optional) {
      return fail(error, at, "missing column " + columns[k].name);
    }
  }
  return true;
}

}  // namespace

bool compileCsv(const TableLayout& layout, std::string_view csv, std::string_view label,
                std::vector<uint8_t>* out, std::string* error) {
  const std::vector<Column> columns = columnsOf(layout);
  const size_t headerSize = layout.header == TableHeader::Standard ? kTableHeaderSize : 0;
  std::vector<uint8_t> bytes(headerSize, 0);
  std::vector<const Column*> order;
  bool haveHeader = false;
  uint32_t records = 0;
  size_t lineNumber = 0;
  for (size_t start = 0; start < csv.size();) {
    size_t end = csv.find('\n', start);
    if (end == std::string_view::npos) end = csv.size();
    std::string_view line = csv.substr(start, end - start);
    // Steps over the newline. At the end of the text this passes csv.size(), which ends the loop
    // without counting an extra line.
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trimmed(line).empty() || trimmed(line).front() == '#') continue;
    const std::vector<std::string_view> cells = splitCells(line);
    const Place at{label, lineNumber, 1};
    if (!haveHeader) {
      if (!mapHeader(columns, cells, at, &order, error)) return false;
      haveHeader = true;
      continue;
    }
    if (cells.size() != order.size()) {
      return fail(error, at,
                  "the row has " + std::to_string(cells.size()) + " values for " +
                      std::to_string(order.size()) + " columns");
    }
    // Counted before the check, so exactly maxRecords records are accepted.
    if (++records > layout.maxRecords) {
      return fail(error, at, "more than " + std::to_string(layout.maxRecords) + " records");
    }
    const size_t base = bytes.size();
    bytes.resize(base + layout.recordLength, 0);
    for (size_t c = 0; c < cells.size(); ++c) {
      const Place here{label, lineNumber, c + 1};
      // The record's address is taken after the resize, which may have moved the bytes.
      if (!putCell(*order[c], trimmed(cells[c]), bytes.data() + base, here, error)) return false;
    }
  }
  if (!haveHeader) return fail(error, Place{label, lineNumber, 1}, "no header row");
  if (headerSize != 0) {
    // The header is filled last because the count is known only once all rows are read.
    putU16(bytes.data() + kTableCountOffset, uint16_t(records));
    putU16(bytes.data() + kTableLengthOffset, layout.recordLength);
  }
  *out = std::move(bytes);
  return true;
}

}  // namespace tablec
