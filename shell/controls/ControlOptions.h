#pragma once
// The fields of the shell's controls by name, for the text sources of
// interface files: "key=value" with a number (0x for hexadecimal), or a file
// name for "font".
//   lists:     hover select normal chosen over marked background growth
//              growable renderer (1 font, 2 bitmap, 0 text) font
//   rollovers: over press release; toggles: over on off;
//   repeat:    interval delay over press release repeat
//   thumbs and sliders: travel sound

#include <string>

class TBIButton;

// False when the control has no such field or the value is not a number.
bool KVSetControlOption(TBIButton& control, const std::string& key, const std::string& value);
