#pragma once
// Where the running program lives.

#include <string>

namespace plat {

// The folder holding the running executable, without a trailing separator.
// Empty when it cannot be found.
std::string programFolder();

}  // namespace plat
