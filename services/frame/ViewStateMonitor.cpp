#include "services/frame/ViewStateMonitor.h"

#include <iostream>

MonoMonitor::MonoMonitor(std::ostream* log) : log_(log ? log : &std::cerr) {}

int MonoMonitor::close() {
  if (!log_) return -1;
  log_->flush();
  log_ = nullptr;
  return 1;
}

void MonoMonitor::clear() {
  if (log_) *log_ << "[monitor] clear\n";
}

void MonoMonitor::printAt(int32_t row, int32_t column, std::string_view text) {
  if (!log_ || row > 23 || column > 80) return;
  *log_ << "[monitor] " << row << ',' << column << ": " << text << '\n';
}
