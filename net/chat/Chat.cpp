#include "net/chat/Chat.h"

#include "gfx/GFXFont.h"
#include "net/game/NetGameQueries.h"
#include "net/game/NetGameWorld.h"
#include "net/messages/NetMsg.h"
#include "records/PilotManager.h"
#include "records/TransData.h"
#include "services/input/EventHandlers.h"
#include "services/input/InputCodes.h"
#include "services/input/RemapContexts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

char* Chat::log[kLogLines] = {};
int Chat::stringTypes[kLogLines] = {};
int Chat::logSize = 0;
int Chat::displayBufferEnd_Displacement = 0;
int Chat::bufferSize = kConsoleRows;
int Chat::bufferWidth = 0;
char Chat::displayBuffer[kLogLines][kRowBytes] = {};
char Chat::entry[kEntrySize] = {};
int Chat::cursorPos = 0;
bool Chat::isActive = false;
bool Chat::initialized = false;

Chat chat;

namespace {

constexpr uint32_t kInputContexts[] = {2, 3};  // the flight's keys, off while typing
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr char kFontFile[] = "chat.pft";

bool isControl(unsigned char c) { return c < 32 || c == 127; }

}  // namespace

Chat::Chat() = default;

Chat::~Chat() {
  delete font;
  delete secondFont;
}

void Chat::Initialize(int screenWidth) {
  closeEntry();
  ClearLog();  // the lines of the last flight are freed, not left behind
  bufferSize = kConsoleRows;
  delete chat.font;
  delete chat.secondFont;
  chat.font = GFXFont::loadResource(kFontFile);
  chat.secondFont = GFXFont::loadResource(kFontFile);
  bufferWidth = std::min(kMaxRowWidth, screenTextWidth(screenWidth));
  if (!isSinglePlayer()) {
    evRegisterHandler(kActivateEvent, Activate, 1);
    for (uint32_t id = kPageBackEvent; id <= kLineForwardEvent; ++id) {
      evRegisterHandler(id, Scroll, 1);
    }
  }
  initialized = true;
}

void Chat::Dispose() {
  // The flight is over: its keys no longer open or scroll the console.
  closeEntry();
  evUnregisterHandlerFunction(Activate);
  evUnregisterHandlerFunction(Scroll);
  delete chat.font;
  delete chat.secondFont;
  chat.font = nullptr;
  chat.secondFont = nullptr;
  ClearLog();  // so that no reader meets a line that has gone
}

void Chat::Add(const char* text, char colour) {
  char* copy = strdup(text ? text : "");
  if (!copy) return;
  if (logSize < kLogLines) {
    log[logSize] = copy;
    stringTypes[logSize] = colour;
    ++logSize;
  } else {
    std::free(log[0]);
    std::memmove(log, log + 1, sizeof log[0] * (kLogLines - 1));
    std::memmove(stringTypes, stringTypes + 1, sizeof stringTypes[0] * (kLogLines - 1));
    log[kLogLines - 1] = copy;
    stringTypes[kLogLines - 1] = colour;
  }
  if (displayBufferEnd_Displacement > 0) {
    ++displayBufferEnd_Displacement;
    if (logSize >= bufferSize) {
      displayBufferEnd_Displacement = std::min(displayBufferEnd_Displacement, logSize - bufferSize);
    }
  }
}

void Chat::ClearLog() {
  for (int i = 0; i < kLogLines; ++i) {
    std::free(log[i]);
    log[i] = nullptr;
    stringTypes[i] = 0;
  }
  logSize = 0;
  displayBufferEnd_Displacement = 0;
}

void Chat::Receive(const char* text, int senderId, char colour) {
  std::string clean;
  for (const char* c = text ? text : ""; *c && clean.size() < NetMsg::kMaxChatText; ++c) {
    if (!isControl(static_cast<unsigned char>(*c))) clean += *c;
  }
  if (senderId == 0) {
    Add(clean.c_str(), colour);
    return;
  }
  const KVShell::Pilot* pilot = TransData::current()->pilots.FindPilot(uint32_t(senderId));
  std::string line = pilot ? std::string(pilot->name) : std::string("UNKNOWN");
  line += "> ";
  line += clean;
  Add(line.c_str(), colour);
}

void Chat::Send(const char* text, char colour, bool flag) {
  if (netGameWorld().isObserving()) return;
  const KVShell::Pilot* player = TransData::current()->pilots.GetPlayerPilot();
  if (!player) return;
  char line[256];
  if (!flag) {
    NetMsg::Chat::sendIt(text, colour, int(player->id));
    std::snprintf(line, sizeof line, "%s> %s", player->name, text);
  } else {
    std::snprintf(line, sizeof line, "(%s)> %s", player->name, text);
    NetMsg::Chat::sendIt(line, 1, 0);
  }
  Add(line, colour);
}

void Chat::clampScroll() {
  const int highest = logSize > bufferSize ? logSize - bufferSize : 0;
  displayBufferEnd_Displacement = std::clamp(displayBufferEnd_Displacement, 0, highest);
}

int Chat::Scroll(const InputEvent& event) {
  switch (event.code) {
    case kPageBackEvent: displayBufferEnd_Displacement += bufferSize; break;
    case kPageForwardEvent: displayBufferEnd_Displacement -= bufferSize; break;
    case kLineBackEvent: displayBufferEnd_Displacement += 1; break;
    case kLineForwardEvent: displayBufferEnd_Displacement -= 1; break;
    default: return 0;
  }
  clampScroll();
  return 1;
}

// Rows fill from the lowest upwards, newest line first; a long line takes
// several rows with its last piece lowest. A row width of one character or
// less (a wide font on a narrow screen, or no font) leaves every row empty.
void Chat::FillDisplayBuffer() {
  if (!initialized) return;
  const int rows = std::clamp(bufferSize, 0, kLogLines);
  for (int r = 0; r < rows; ++r) std::memset(displayBuffer[r], 0, kRowBytes - 1);
  const int width = std::min(bufferWidth, kMaxRowWidth + 1) - 1;
  if (width <= 0) return;
  int row = rows - 1;
  for (int line = logSize - displayBufferEnd_Displacement - 1; line >= 0 && row >= 0; --line) {
    const char* text = log[line] ? log[line] : "";
    const int length = int(std::strlen(text));
    for (int piece = length > 0 ? (length - 1) / width : 0; piece >= 0 && row >= 0; --piece) {
      const int start = piece * width;
      const int count = std::min(width, length - start);
      if (count > 0) std::memcpy(displayBuffer[row], text + start, size_t(count));
      displayBuffer[row][std::max(count, 0)] = '\0';
      --row;
    }
  }
}

int Chat::Activate(const InputEvent&) {
  evActivateContext(kTextEntryContext);
  for (uint32_t context : kInputContexts) evDeactivateContext(context);
  evRegisterHandler(io::kTypedKey, HandleInput, 1);
  evSetChatEntryActive(true);
  isActive = true;
  return 1;
}

void Chat::closeEntry() {
  std::memset(entry, 0, sizeof entry);
  cursorPos = 0;
  if (!isActive) return;
  isActive = false;
  evUnregisterHandler(io::kTypedKey);
  evSetChatEntryActive(false);
  evDeactivateContext(kTextEntryContext);
  for (uint32_t context : kInputContexts) evActivateContext(context);
}

bool Chat::HandleEscKey() {
  if (!isActive) return false;
  closeEntry();
  return true;
}

int Chat::HandleInput(const InputEvent& event) {
  const int key = int(event.key);
  const unsigned char character = static_cast<unsigned char>(event.character & 0xFF);
  if (key == kKeyBackspace) {
    if (cursorPos > 0) entry[--cursorPos] = '\0';
  } else if (key == kKeyEnter) {
    Send(entry, 1, false);
    closeEntry();
  } else if (key == kKeyEscape) {
    closeEntry();
  } else if (character > 31 && character != 127 && cursorPos < kEntrySize - 1) {
    entry[cursorPos++] = char(character);
    entry[cursorPos] = '\0';
  }
  return 1;
}

int Chat::screenTextWidth(int pixels) {
  if (!chat.font) return 0;
  return pixels / (chat.font->getWidth() + 1);
}

int Chat::screenTextHeight(int pixels) {
  if (!chat.font) return 0;
  return pixels / (chat.font->getHeight() + 1);
}
