#include "shell/strings/ShellLog.h"

#include "toolbox/files/TBFile.h"

namespace shell {

namespace {
TBFile& logFile() {
  static TBFile file;
  return file;
}
}  // namespace

bool OpenShellLog() {
  if (logFile().IsOpen()) return true;
  return logFile().Open("ShellLog.txt", "wt");
}

void CloseShellLog() {
  if (logFile().IsOpen()) logFile().Close();
}

bool ShellLogIsOpen() { return logFile().IsOpen(); }

}  // namespace shell
