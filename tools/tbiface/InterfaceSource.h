#pragma once
// The text source of an interface file: one "animation NAME" line and one
// line per button,
//   button TYPE ID X Y WIDTH HEIGHT [key=value ...] [reverse]
// with TYPE a number or one of user, push, animating, toggle, edit,
// autorepeat, rollover, and the keys seq, flags, cursor, tab, offset (X,Y),
// style, text and back (numbers, 0x for hexadecimal). '#' starts a comment.

#include <memory>
#include <string>
#include <vector>

#include "toolbox/iface/TBIButton.h"
#include "toolbox/iface/TBInterface.h"

struct InterfaceSource {
  std::string animation;
  std::vector<std::unique_ptr<TBIButton>> buttons;
};

// The buttons are made by the interface's own button classes. False with a
// message naming the line on a fault.
bool parseInterfaceSource(const std::string& text, TBInterface& maker, InterfaceSource& out,
                          std::string& error);
