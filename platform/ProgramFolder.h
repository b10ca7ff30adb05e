#pragma once
// Where the running program lives.

#include <string>

namespace plat {

// The folder holding the running executable, without a trailing separator.
// Empty when it cannot be found.
std::string programFolder();

// The full path of the executable or shared library that holds `address`
// (code or data of it). Empty when it cannot be found.
std::string moduleFileOf(const void* address);

}  // namespace plat
