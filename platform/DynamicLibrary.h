#pragma once
// Shared libraries loaded at run time: load by path, look up by name, free.

#include <string>

namespace plat {

struct DynamicLibrary;  // opaque handle

// Loads the library at `path` (resolved like every other path; a bare name is
// looked for beside the program, then in the current folder, then where the
// system looks). Returns null on failure; dynamicLibraryError() then says why.
DynamicLibrary* loadDynamicLibrary(const char* path);

// Looks up an exported symbol by its unmangled name; null when absent.
void* findDynamicSymbol(DynamicLibrary* lib, const char* name);

void freeDynamicLibrary(DynamicLibrary* lib);

// The text of the last load or look-up failure on this thread.
std::string dynamicLibraryError();

}  // namespace plat
