#include "gfx/glide/GlideBinding.h"

#include "platform/DynamicLibrary.h"

namespace glide {

namespace {
BoardEntries entries;
plat::DynamicLibrary* library = nullptr;
bool bound = false;

void* librarySymbol(void* context, const char* name) {
  return plat::findDynamicSymbol(static_cast<plat::DynamicLibrary*>(context), name);
}

bool lookUpAll(EntryLookup lookup, void* context) {
  BoardEntries found;
  bool complete = true;
#define ULMARA_GLIDE_LOOKUP(name, result, arguments)                            \
  if (complete) {                                                               \
    found.name = reinterpret_cast<result(*) arguments>(lookup(context, #name)); \
    complete = found.name != nullptr;                                           \
  }
  ULMARA_GLIDE_ENTRIES(ULMARA_GLIDE_LOOKUP)
#undef ULMARA_GLIDE_LOOKUP
  if (!complete) return false;
  entries = found;
  return true;
}
}  // namespace

bool bindGlideLibrary(const char* path) {
  if (bound) return true;
  library = plat::loadDynamicLibrary(path);
  if (library == nullptr) return false;
  if (!lookUpAll(librarySymbol, library)) {
    // Nothing of a partial library stays loaded.
    plat::freeDynamicLibrary(library);
    library = nullptr;
    return false;
  }
  bound = true;
  return true;
}

bool bindGlideEntries(EntryLookup lookup, void* context) {
  if (bound) unloadGlideLibrary();
  bound = lookUpAll(lookup, context);
  return bound;
}

void unloadGlideLibrary() {
  if (!bound) return;
  if (entries.grGlideShutdown != nullptr) entries.grGlideShutdown();
  entries = BoardEntries{};
  bound = false;
  if (library != nullptr) plat::freeDynamicLibrary(library);
  library = nullptr;
}

bool glideBound() { return bound; }

const BoardEntries& board() { return entries; }

}  // namespace glide
