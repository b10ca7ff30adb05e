#pragma once
// The shell's code names its screens' controls by the ids of the interface
// sources in data/shell. This check finds an id the code uses that the
// interface it belongs to does not have, so that renumbering a control in one
// place and not the other fails the build instead of a screen going dead.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kviface {

// The ids of the buttons and text controls of one interface source.
std::set<uint32_t> controlIds(const std::string& sourceText);

struct Interface {
  std::string name;
  std::set<uint32_t> ids;
};

// Every whole-number literal of `codeText` that lies within an interface's
// range of ids (its lowest to its highest) and is not one of its controls,
// as "FILE:LINE: ID is not a control of NAME". Comments and strings are not
// code; a line whose comment says "not a control" is passed over (a range's
// end as the screen's layout gives it, past its last control).
std::vector<std::string> strayControlIds(const std::vector<Interface>& interfaces,
                                         const std::string& codeName, const std::string& codeText);

}  // namespace kviface
