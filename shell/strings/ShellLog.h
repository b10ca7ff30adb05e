#pragma once
// The shell's log: "ShellLog.txt" in the current folder, made empty at the
// start of every visit. Nothing is written to it.

namespace shell {

bool OpenShellLog();  // true when open (already, or now)
void CloseShellLog();
bool ShellLogIsOpen();

}  // namespace shell
