#include "Core/code/AssertLog.h"

#include "platform/DebugBreak.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct LogState {
  AssertLog::FatalHook fatalHook = nullptr;
  uint32_t flags = 0;
  bool headerPending = true;
  std::string path;
  uint32_t messages = 0;
  uint32_t warnings = 0;
  uint32_t fatals = 0;
  bool throwOnFatal = false;

  explicit LogState(std::string_view folder) {
    if (!folder.empty()) path = std::string(folder) + "/assert.log";
  }
};

LogState& state() {
  // Built during static initialisation (below), so that the folder is the
  // one the program was started from, even if it later changes folder.
  static LogState log(plat::currentFolder());
  return log;
}
[[maybe_unused]] const LogState& builtAtStartUp = state();

void append(const char* prefix, const char* message) {
  LogState& log = state();
  if ((log.flags & AssertLog::NoFile) || log.path.empty()) return;
  plat::File file;
  if (!file.open(log.path, plat::FileAccess::ReadWrite, plat::FileCreate::OpenAlways)) return;
  if (!file.seek(0, plat::SeekFrom::End)) return;
  std::string entry;
  if (log.headerPending) {
    entry.assign(72, '=');
    entry += "\r\n";
    log.headerPending = false;
  }
  if (prefix) entry += prefix;
  entry += message;
  entry += "\r\n";
  file.write(entry.data(), entry.size());
}

void copyCut(char* to, size_t size, const char* from) {
  std::snprintf(to, size, "%s", from ? from : "");
}

[[noreturn]] void endProcess() {
  std::fflush(nullptr);
  // No static destructors: the report may come from any thread, mid-way.
  std::_Exit(1);
}

}  // namespace

void AssertLog::report(int level, const char* sourceFile, int line, const char* message) {
  LogState& log = state();
  if (!message) message = "";
  if (!sourceFile) sourceFile = "";
  // The prefixes are formatted into buffers of their own: the message is
  // often the text of format()'s buffer.
  char prefix[512];
  if (level == Message) {
    if (log.flags & (NoFile | NoMessages)) return;
    ++log.messages;
    append(nullptr, message);
    return;
  }
  if (level == Warning) {
    if (log.flags & (NoFile | NoWarnings)) return;
    ++log.warnings;
    std::snprintf(prefix, sizeof prefix, "WARNING: %s @ %d\r\n  ", sourceFile, line);
    append(prefix, message);
    return;
  }

  ++log.fatals;
  std::snprintf(prefix, sizeof prefix, "FATAL:   %s @ %d\r\n", sourceFile, line);
  if (log.fatalHook) log.fatalHook(prefix, message);
  append(prefix, message);
  if (log.throwOnFatal) {
    AssertException error;
    copyCut(error.sourceFile, sizeof error.sourceFile, sourceFile);
    error.line = line;
    copyCut(error.message, sizeof error.message, message);
    throw error;
  }
  if (!(log.flags & NoMessageBox)) {
    char caption[512];
    std::snprintf(caption, sizeof caption, "FATAL:   %s @ %d\n\nRetry to Break", sourceFile, line);
    const plat::MessageBoxAnswer answer = plat::showMessageBox(
        message, caption, plat::MessageBoxButtons::RetryCancel, plat::MessageBoxIcon::Error);
    // Retry carries on only into a debugger: without one (or without a
    // display, where the box answers Retry by itself) the process ends.
    if (answer == plat::MessageBoxAnswer::Retry && plat::debuggerPresent()) {
      plat::debugBreak();
      return;
    }
  }
  endProcess();
}

const char* AssertLog::format(const char* fmt, ...) {
  static char buffer[1024];
  va_list args;
  va_start(args, fmt);
  const int written = std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  if (written < 0) buffer[0] = '\0';
  return buffer;
}

uint32_t AssertLog::setFlags(uint32_t flags) { return state().flags = flags; }

AssertLog::FatalHook AssertLog::setFatalHook(FatalHook hook) { return state().fatalHook = hook; }

void AssertLog::setThrowOnFatal(bool throwOnFatal) { state().throwOnFatal = throwOnFatal; }

uint32_t AssertLog::messageCount() { return state().messages; }
uint32_t AssertLog::warningCount() { return state().warnings; }
uint32_t AssertLog::fatalCount() { return state().fatals; }
const std::string& AssertLog::logPath() { return state().path; }

void AssertLog::restart(std::string_view folder) { state() = LogState(folder); }
