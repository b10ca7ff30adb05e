#pragma once
// Textures loaded by name: a bitmap and, when asked for, its alpha bitmap
// (the same name with the extension ".aph"), scaled on loading by the
// process-wide load scale. Nothing in the program loads its textures this
// way (the shapes' materials load their own); the clouds hold the scale at
// 1 while they load theirs.

#include <cstdint>

class GFXBitmap;

void setLoadScale(float scale);  // 1.0 until set
float getLoadScale();

// The bitmap of that name read through the resource streams, or null. With
// `alpha`, its alpha bitmap too (null when there is none), made the
// bitmap's size. With a load scale other than 1 whose scaled sides are both
// at least 16 pixels, the bitmap comes back stretched to the scaled size as
// an 8-bit bitmap.
GFXBitmap* loadTexture(const char* name, GFXBitmap** alpha);
// Deletes what `loadTexture` gave (either may be null).
void deleteTexturePair(GFXBitmap* bitmap, GFXBitmap* alpha);
// The image bytes of every bitmap `loadTexture` has given.
uint64_t loadedTextureBytes();
