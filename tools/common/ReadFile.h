#pragma once
// The data tools' reading of a whole input file.

#include <fstream>
#include <iterator>
#include <string>

namespace tools {

// The bytes of the file `name`; false when it cannot be read.
inline bool readFile(const std::string& name, std::string& out) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace tools
