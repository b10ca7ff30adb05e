#pragma once
// The program's log of internal messages, warnings and fatal errors, kept in
// "assert.log" in the folder the program was started from. Each run begins
// its entries under one line of 72 '='. A fatal report shows a message box;
// Retry breaks into the debugger when one is attached and returns, anything
// else ends the process with exit code 1.
//
// format() doubles as the program's general formatter. It writes into one
// static buffer: main thread only, and the next call overwrites the text.

#include <cstdint>
#include <string>
#include <string_view>

// Thrown by a fatal report instead of ending the process, when asked for.
struct AssertException {
  char sourceFile[200];  // cut to fit, always terminated
  int32_t line;
  char message[200];
};

class AssertLog {
 public:
  enum Level : int { Message = 1, Warning = 2, Fatal = 3 };  // any other level is fatal too
  enum Flag : uint32_t {
    NoFile = 1,        // write nothing, and drop messages and warnings
    NoMessageBox = 2,  // a fatal report ends the process at once
    NoWarnings = 4,
    NoMessages = 8,
  };
  using FatalHook = void (*)(const char* prefix, const char* message);

  static void report(int level, const char* sourceFile, int line, const char* message);
  // printf rules into a static 1024-byte buffer; longer results are cut.
  static const char* format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

  static uint32_t setFlags(uint32_t flags);        // returns the flags stored
  static FatalHook setFatalHook(FatalHook hook);   // called before a fatal entry is written
  static void setThrowOnFatal(bool throwOnFatal);  // throw AssertException instead of ending

  static uint32_t messageCount();
  static uint32_t warningCount();
  static uint32_t fatalCount();
  static const std::string& logPath();  // empty when the start folder was unknown

  // Begins a new run's log in `folder`: flags, hook and counts back to 0 and
  // the header pending again. The program never calls it; tests do.
  static void restart(std::string_view folder);
};
