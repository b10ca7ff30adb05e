#pragma once
// The source of the shell's text table as it stands in data/shell/strings.txt:
// lines of "number<TAB>text", comments after '#'.

namespace shell {

extern const char* const kShellStringSource;

}  // namespace shell
