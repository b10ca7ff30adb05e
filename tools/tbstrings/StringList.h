#pragma once
// The text source of a string table: one string a line as "NUMBER TEXT"
// (the text runs to the end of the line; "\n" and "\\" are a line break and
// a backslash), '#' at the start of a line for a comment, blank lines
// skipped. Numbers 1 to 65535, each once.

#include <string>
#include <vector>

#include "toolbox/strings/TBStringChunk.h"

bool parseStringList(const std::string& text, std::vector<TBStringEntry>* entries,
                     std::string* error);
