#pragma once
// The developer's text monitor. It once wrote to a second, monochrome screen;
// here it writes the same calls as lines of a log (standard error unless
// another stream is given), so a developer can still follow them.

#include <cstdint>
#include <iosfwd>
#include <string_view>

class MonoMonitor {
 public:
  explicit MonoMonitor(std::ostream* log = nullptr);  // null: standard error

  // 1 when the monitor was open, -1 when it was already closed; closed after.
  int close();
  // Writes a clear mark.
  void clear();
  // Writes "row,column: text" when row <= 23 and column <= 80; else nothing.
  void printAt(int32_t row, int32_t column, std::string_view text);

  bool isOpen() const { return log_ != nullptr; }

 private:
  std::ostream* log_;
};
