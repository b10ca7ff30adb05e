#pragma once
// The Glide renderer's table of board functions, looked up in the layer's
// library all or nothing. Every call to the board anywhere in the renderer
// goes through glide::board().

#include "platform/glide/GlideApi.h"

namespace glide {

struct BoardEntries {
#define ULMARA_GLIDE_POINTER(name, result, arguments) result(*name) arguments = nullptr;
  ULMARA_GLIDE_ENTRIES(ULMARA_GLIDE_POINTER)
#undef ULMARA_GLIDE_POINTER
};

// Answers the address of a function by name, null when there is none.
using EntryLookup = void* (*)(void* context, const char* name);

// Loads the library (a bare name is looked for beside the program) and
// looks up every function. When the library or one function is missing,
// the library is freed again and the table left empty: false.
bool bindGlideLibrary(const char* path = kLibraryName);
// The same look-ups through `lookup` with no library (tests' recording
// board). False, with the table empty, when one function is missing.
bool bindGlideEntries(EntryLookup lookup, void* context);
// Shuts the board down when it was bound, frees the library and empties the
// table; a second call does nothing.
void unloadGlideLibrary();
bool glideBound();

const BoardEntries& board();

}  // namespace glide
