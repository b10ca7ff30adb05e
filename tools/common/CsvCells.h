#pragma once
// The cells of one line of the data tools' comma-separated sources, each
// without the blanks about it, and their numbers.

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace tools {

inline std::vector<std::string> csvCells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) {
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.erase(0, 1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t' || cell.back() == '\r'))
      cell.pop_back();
    cells.push_back(cell);
  }
  return cells;
}

// A cell that is a finite number and nothing else.
inline bool csvNumber(const std::string& text, double* out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && ptr == end && std::isfinite(*out);
}

}  // namespace tools
