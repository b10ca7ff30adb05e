#pragma once
// Texts by number: every text that the program shows to the player comes
// from the game's text table ("data\simstring.dat", TextsFormat.h), which
// is read on the first request and freed at exit. Message boxes take a text
// number and a caption number.

#include <cstdint>

#include "platform/Window.h"

// Copies text `number` into `buffer`, cut to `size` - 1 characters and
// terminated; returns the characters copied. A number the table lacks, or
// a table that cannot be read, gives an empty text and 0 (a missing table
// is tried again on the next request).
int loadSimString(uint32_t number, char* buffer, int size);
// Makes text `number` (at most 1,023 characters) the window's title; false
// when the window is gone.
bool setWindowSimString(plat::WindowHandle window, uint32_t number);
// Frees the table; the next request reads it again. Harmless twice.
void freeSimStrings();
bool simStringsLoaded();

// Message-box styles and answers, by the numbers the callers pass.
enum SimMessageBoxStyle : uint32_t {
  SIM_MB_OK = 0x00,
  SIM_MB_OKCANCEL = 0x01,
  SIM_MB_ABORTRETRYIGNORE = 0x02,
  SIM_MB_YESNOCANCEL = 0x03,
  SIM_MB_YESNO = 0x04,
  SIM_MB_RETRYCANCEL = 0x05,
  SIM_MB_ICONERROR = 0x10,
  SIM_MB_ICONQUESTION = 0x20,
  SIM_MB_ICONWARNING = 0x30,
  SIM_MB_ICONINFORMATION = 0x40
};
enum SimMessageBoxAnswer : int {
  SIM_IDOK = 1,
  SIM_IDCANCEL = 2,
  SIM_IDABORT = 3,
  SIM_IDRETRY = 4,
  SIM_IDIGNORE = 5,
  SIM_IDYES = 6,
  SIM_IDNO = 7
};

// The default caption of the program's message boxes.
constexpr uint32_t kDefaultCaptionText = 93;

// Shows a modal box with text `textNumber` under caption `captionNumber`
// (0: the default caption) and returns the answer.
int simMessageBox(uint32_t textNumber, uint32_t captionNumber, uint32_t style);

// Keeps the pair as the pending in-flight message, shown by the in-flight
// menus during the next simulation frame (caption 0: the default caption);
// returns 0. A later message replaces one not yet shown.
int sendSimMessageBox(uint32_t textNumber, uint32_t captionNumber);
// The pending pair (both 0 when none); true when one is pending.
bool getPendingSimMessage(uint32_t* textNumber, uint32_t* captionNumber);
void clearPendingSimMessage();

// The table's file, relative to the current folder (the game folder).
const char* simStringsFileName();
