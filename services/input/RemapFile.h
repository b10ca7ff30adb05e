#pragma once
// The remap contexts on disk ("EVRemap.dat" in the data root): the tag
// "RMAP", then for each active and then each defined context its id, its
// entry count and its 20-byte entries, then a 0. Loading replaces every
// context with the file's, all defined (inactive); a bad file changes nothing.

bool evSaveRemaps(const char* path);
bool evLoadRemaps(const char* path);
