#pragma once
// The shell library's one entry, looked up by name by the program.

struct TransData;

extern "C" bool ProcessShellLoop(TransData* data);

using ProcessShellLoopFn = bool (*)(TransData*);
inline constexpr const char kProcessShellLoopName[] = "ProcessShellLoop";
