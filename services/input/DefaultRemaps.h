#pragma once
// The default remaps: the player map's defaults (contexts 1 to 4, 9 and 14)
// and the interface contexts of the menus and dialogs (5, 6, 8, 9, 10, 11).
// Building them again gives the same contexts, without duplicates.

#include <cstdint>

// The primary language id of the installation picks the zoom key of
// context 11: Y for German (7), W for French (12), Z otherwise.
void evBuildDefaultRemaps(uint32_t primaryLanguage = 0);

uint32_t evZoomKeyForLanguage(uint32_t primaryLanguage);
