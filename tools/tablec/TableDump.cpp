// Table file to CSV.
#include <charconv>
#include <cmath>

#include "tools/tablec/TableColumns.h"
#include "tools/tablec/TableCsv.h"

namespace tablec {
namespace {

bool fail(std::string* error, std::string_view label, const std::string& what) {
  *error = std::string(label) + ": " + what;
  return false;
}

// One value as the compiler reads it back exactly; false for what it cannot hold.
bool formatCell(const Column& column, const uint8_t* record, std::string* out) {
  const uint8_t* at = record + column.offset;
  const TableField& field = *column.field;
  char buffer[32];
  switch (field.type) {
    case FieldType::Text: {
      // The scan is bounded by the field's size, so a text without a zero byte cannot lead it into
      // the next field.
      size_t length = 0;
      while (length < field.count && at[length] != 0) ++length;
      if (length == field.count) return false;  // not terminated
      const std::string_view text(reinterpret_cast<const char*>(at), length);
      // The CSV form has no quoting: a comma would split the cell and a line break would end the
      // row.
      if (text.find_first_of(",\r\n") != std::string_view::npos) return false;
      *out += text;
      return true;
    }
    case FieldType::F32: {
      const float value = getF32(at);
      if (!std::isfinite(value)) return false;
      // Without a format or precision, to_chars writes the shortest text that parses back to the
      // same float.
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
      out->append(buffer, result.ptr);
      return true;
    }
    case FieldType::U8: *out += std::to_string(getU8(at)); return true;
    // The cast restores the sign, so a stored 0xFF prints as -1.
    case FieldType::I8: *out += std::to_string(int8_t(getU8(at))); return true;
    case FieldType::U16: *out += std::to_string(getU16(at)); return true;
    case FieldType::I16: *out += std::to_string(int16_t(getU16(at))); return true;
    case FieldType::U32: *out += std::to_string(getU32(at)); return true;
    case FieldType::I32: *out += std::to_string(getI32(at)); return true;
  }
  return false;
}

}  // namespace

// Checks the file against the layout before reading any record, then writes the column names and
// one row per record. The text is built locally, so a bad value in a late record leaves the
// caller's string unchanged.
bool dumpCsv(const TableLayout& layout, const std::vector<uint8_t>& file, std::string_view label,
             std::string* out, std::string* error) {
  size_t start = 0;
  size_t count = 0;
  if (layout.header == TableHeader::Standard) {
    if (file.size() < kTableHeaderSize) return fail(error, label, "the header is cut short");
    // Read as a signed 16-bit number, so stored values from 0x8000 up come out negative and are
    // refused below.
    const int32_t headerCount = int16_t(getU16(file.data() + kTableCountOffset));
    const uint16_t length = getU16(file.data() + kTableLengthOffset);
    if (length != layout.recordLength) {
      return fail(error, label,
                  "records of " + std::to_string(length) + " bytes, not the layout's " +
                      std::to_string(layout.recordLength));
    }
    if (headerCount < 0) return fail(error, label, "a negative record count");
    start = kTableHeaderSize;
    count = size_t(headerCount);
    // The size must match exactly, which refuses both missing and surplus bytes and keeps the
    // record reads below inside the file. Three records of 12 bytes need the header plus 36 bytes.
    if (file.size() != start + count * layout.recordLength) {
      return fail(error, label, "the file's size does not match its record count");
    }
  } else {
    if (file.size() % layout.recordLength != 0) {
      return fail(error, label, "the file's size is not a whole number of records");
    }
    // Without a header the size is the only source of the count: 60 bytes of 12-byte records make
    // 5, and an empty file makes 0.
    count = file.size() / layout.recordLength;
  }
  const std::vector<Column> columns = columnsOf(layout);
  std::string text;
  for (size_t c = 0; c < columns.size(); ++c) text += (c ? "," : "") + columns[c].name;
  text += '\n';
  for (size_t r = 0; r < count; ++r) {
    const uint8_t* record = file.data() + start + r * layout.recordLength;
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c) text += ',';
      if (!formatCell(columns[c], record, &text)) {
        return fail(error, label,
                    "record " + std::to_string(r) + " column " + columns[c].name +
                        " holds a value a source cannot give");
      }
    }
    text += '\n';
  }
  *out = std::move(text);
  return true;
}

}  // namespace tablec
