#pragma once
// The program's version: a product version fixed at build time in place of
// a version resource, and a short report of the running executable.

#include <cstddef>

// The product version of the named file: only the running program carries
// one. False (an empty buffer) for any other file.
bool getProductVersion(const char* fileName, char* buffer, size_t size);

// "Executable name: ...", "Version: ..." (or that there is none), "Build
// time: ..." when the executable's status can be read, "NDEBUG is defined"
// last, one line each.
void buildVersionReport(char* buffer, size_t size);

// The running executable's path, empty when it cannot be found.
const char* runningExecutable();
