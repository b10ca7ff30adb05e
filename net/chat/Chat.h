#pragma once
// The one chat log of the program: up to 100 lines with a colour each,
// shared by the shell's lobby (through the program's exports) and the
// flight, where a console shows the last lines and an entry line takes
// what the player types. Lines typed here go to everybody as chat messages.
// The state is static and exported by name.

#include <cstdint>
#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"

struct InputEvent;
class GFXFont;

class Chat {
 public:
  static constexpr int kLogLines = 100;
  static constexpr int kRowBytes = 81;
  static constexpr int kEntrySize = 80;
  static constexpr int kConsoleRows = 6;
  static constexpr int kMaxRowWidth = 80;

  // Game events bound in a network game.
  static constexpr uint32_t kActivateEvent =
      io::gameEvent(act::kChatActivate);  // default Backspace
  static constexpr uint32_t kPageBackEvent = io::gameEvent(act::kChatScrollPageBack);
  static constexpr uint32_t kPageForwardEvent = io::gameEvent(act::kChatScrollPageForward);
  static constexpr uint32_t kLineBackEvent = io::gameEvent(act::kChatScrollLineBack);
  static constexpr uint32_t kLineForwardEvent = io::gameEvent(act::kChatScrollLineForward);
  static constexpr uint32_t kTextEntryContext = 9;

  Chat();
  ~Chat();

  // Entering the simulation: the log emptied, the fonts loaded, the row
  // width taken from the screen's width in pixels.
  static void Initialize(int screenWidth);
  static void Dispose();  // the fonts and the lines go; the log is empty after it
  static void Add(const char* text, char colour);
  static void ClearLog();
  // A received line: control characters are dropped and the text is cut at
  // 113 characters; sender 0 is logged as it stands, any other with the
  // pilot's name (or "UNKNOWN") before it.
  static void Receive(const char* text, int senderId, char colour);
  static void Send(const char* text, char colour, bool flag);
  static int Scroll(const InputEvent& event);
  static void FillDisplayBuffer();
  static int Activate(const InputEvent& event);
  static bool HandleEscKey();
  static int HandleInput(const InputEvent& event);
  static int screenTextWidth(int pixels);   // 0 without the chat font
  static int screenTextHeight(int pixels);  // 0 without the chat font

  static char* log[kLogLines];
  static int stringTypes[kLogLines];
  static int logSize;
  static int displayBufferEnd_Displacement;
  static int bufferSize;
  static int bufferWidth;
  static char displayBuffer[kLogLines][kRowBytes];
  static char entry[kEntrySize];
  static int cursorPos;
  static bool isActive;
  static bool initialized;

  GFXFont* font = nullptr;
  GFXFont* secondFont = nullptr;

 private:
  static void closeEntry();
  static void clampScroll();
};

extern Chat chat;  // the fonts of the log
