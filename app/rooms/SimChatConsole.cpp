#include "app/rooms/SimChatConsole.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aircraft/display/PlaneDisplay.h"
#include "aircraft/entity/Aircraft.h"
#include "gfx/GFXFont.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSurface.h"
#include "net/chat/Chat.h"
#include "net/game/GameData.h"
#include "records/PilotManager.h"
#include "services/display/syDisplay.h"
#include "services/input/EventHandlers.h"
#include "services/input/InputCodes.h"
#include "services/input/PlayerActions.h"
#include "simview/objects/TDShapeObject.h"
#include "world/link/WorldNetLink.h"
#include "world/sky/SkyLighting.h"

namespace {

constexpr char kConsoleFont[] = "console.pft";
constexpr uint32_t kNameLabelToggle = io::gameEvent(act::kToggleNameLabels);  // default Shift and N
constexpr uint32_t kConsoleToggle = io::gameEvent(act::kToggleChatConsole);   // default Shift and C
constexpr uint8_t kFirstColour = 12;
constexpr uint8_t kDayColour = 16, kNightColour = 127;
constexpr int32_t kLabelSpacing = 20;
constexpr uint32_t kLabelFlag = 0x4;
constexpr uint32_t kCursorPeriod = 20, kCursorShown = 10;
constexpr int kHighestPilotId = 255;
constexpr char kPrompt[] = "ALL> ";

struct Console {
  GFXFont* font = nullptr;
  GFXFont* labelFont = nullptr;
  uint8_t colour = kFirstColour;
  uint32_t frame = 0;
  const SkyLighting* sky = nullptr;
  bool made = false;
};
Console console;

void setFontColour(GFXFont* font, int colour) {
  if (font) font->setForeColor(colour);
}

int toggleNameLabels(const InputEvent&) {
  gameData().consoleFlag = gameData().consoleFlag ? 0 : 1;
  return 1;
}

int toggleConsole(const InputEvent&) {
  updateConsoleColour();
  return 1;
}

int nearestColour(const GFXSurface& surface, int red, int green, int blue) {
  const GFXPalette* palette = surface.getPalette();
  return palette ? palette->findClosest(red, green, blue) : 0;
}

void drawRows(GFXSurface& surface, GFXFont& font, int screenWidth, int red) {
  if (Chat::logSize <= 0 || Chat::bufferSize <= 0) return;
  const int32_t saved = font.getForeColor();
  font.setForeColor(red);
  Chat::FillDisplayBuffer();
  const int rows = std::min(Chat::bufferSize, Chat::kLogLines);
  for (int r = 0; r < rows; ++r) {
    const char* row = Chat::displayBuffer[r];
    if (!row[0]) continue;
    const RectI box =
        chatRowRect(r, font.getHeight(), font.getWidth(), int(std::strlen(row)), screenWidth);
    surface.drawTextAligned(&font, &box, row);
  }
  font.setForeColor(saved);
}

void drawEntry(GFXSurface& surface, GFXFont& font, int screenWidth, int screenHeight, int red) {
  if (!Chat::isActive) return;
  char text[sizeof kPrompt + Chat::kEntrySize + 2];
  chatEntryText(Chat::entry, console.frame++, text, sizeof text);
  const int32_t saved = font.getForeColor();
  font.setForeColor(red);
  const RectI box = chatEntryRect(font.getHeight(), font.getWidth(), int(std::strlen(text)),
                                  screenWidth, screenHeight);
  surface.drawTextAligned(&font, &box, text);
  font.setForeColor(saved);
}

// Over every other player's aircraft on the screen, the pilot's name.
void drawNameLabels(GFXSurface& surface, int screenHeight) {
  if (isSinglePlayer() || !gameData().consoleFlag || !console.labelFont) return;
  GFXFont& font = *console.labelFont;
  font.setForeColor(nearestColour(surface, 179, 0, 0));
  for (int id = 1; id <= kHighestPilotId; ++id) {
    aircraft::Aircraft* flown = aircraft::Aircraft::findByPilotId(uint16_t(id));
    if (!flown || flown->isPlayerAircraft()) continue;
    const auto* shape = dynamic_cast<const TDShapeObject*>(flown->getPlaneObject());
    if (!shape || !shape->testFlag(TDShapeObject::kOnScreen)) continue;
    const KVShell::Pilot* pilot = gamePilotList.FindPilot(uint32_t(id));
    if (!pilot) continue;
    const TDRenderBounds& centre = shape->projectedCentre();
    const Point2I at(int32_t(centre.screenX), int32_t(centre.screenY));
    RectI box;
    if (nameLabelRect(at, int(strnlen(pilot->name, sizeof pilot->name)), font.getWidth(),
                      font.getHeight(), screenHeight, &box))
      surface.drawTextAligned(&font, &box, pilot->name);
  }
}

}  // namespace

RectI chatRowRect(int row, int fontHeight, int charWidth, int length, int screenWidth) {
  const int width = std::min(screenWidth - 1, charWidth * length);
  return RectI(1, fontHeight * row + 1, width, fontHeight * (row + 1) + fontHeight);
}

RectI chatEntryRect(int fontHeight, int charWidth, int length, int screenWidth, int screenHeight) {
  const int width = std::min(screenWidth - 1, charWidth * length);
  return RectI(1, screenHeight - 2 * fontHeight - 1, width, screenHeight - 1);
}

void chatEntryText(const char* entry, uint32_t frame, char* out, size_t size) {
  const bool cursor = frame % kCursorPeriod < kCursorShown;
  std::snprintf(out, size, "%s%s%s", kPrompt, entry ? entry : "", cursor ? "|" : "");
}

bool nameLabelRect(const Point2I& at, int nameLength, int charWidth, int fontHeight,
                   int screenHeight, RectI* out) {
  const int halfWidth = charWidth * nameLength / 2;
  RectI box(at.x - halfWidth, at.y - fontHeight / 2, at.x + halfWidth, at.y + fontHeight / 2);
  if (box.x1 - box.x0 <= 2 || box.y1 - box.y0 <= 2) return false;
  const int raise = int(std::trunc(1.5f * float(fontHeight) * float(screenHeight) / 480.0f));
  box.y0 -= raise;
  *out = box;
  return true;
}

uint8_t consoleColourFor(float skyLevel) { return skyLevel < 0.5f ? kDayColour : kNightColour; }

void createChatConsole(const SkyLighting* sky) {
  destroyChatConsole();
  console = Console{};
  console.sky = sky;
  console.font = GFXFont::loadResource(kConsoleFont);
  console.labelFont = GFXFont::loadResource(kConsoleFont);
  if (console.labelFont) {
    console.labelFont->spacing = kLabelSpacing;
    console.labelFont->flags |= kLabelFlag;
  }
  evRegisterHandler(kNameLabelToggle, toggleNameLabels, 1);
  evRegisterHandler(kConsoleToggle, toggleConsole, 1);
  console.made = true;
}

void destroyChatConsole() {
  if (!console.made) return;
  evUnregisterHandler(kNameLabelToggle);
  evUnregisterHandler(kConsoleToggle);
  delete console.font;
  delete console.labelFont;
  console = Console{};
}

void updateConsoleColour() {
  if (!console.made) return;
  const uint8_t colour = consoleColourFor(console.sky ? console.sky->getSkyLevel() : 1.0f);
  if (colour == console.colour) return;
  console.colour = colour;
  setFontColour(chat.font, colour);
  setFontColour(chat.secondFont, colour);
  setFontColour(console.font, colour);
  setFontColour(console.labelFont, colour);
}

void drawChatConsole() {
  if (!console.made) return;
  updateConsoleColour();
  GFXSurface* surface = syGetGfxSurface();
  if (!surface || !chat.font) return;
  const int width = syGetScreenWidth(), height = syGetScreenHeight();
  const bool locked = surface->isLocked();
  if (!locked) surface->lock();
  const bool sceneMode = syGetSceneDrawMode();
  sySetSceneDrawMode(false);
  // Plain text: no blending, solid fill, no fog, no shading, opaque.
  surface->setAlphaSource(gfxmode::kAlphaOpaque);
  surface->setFillMode(gfxmode::kFillSolid);
  surface->setFogSource(gfxmode::kFogNone);
  surface->setShadeSource(gfxmode::kShadeNone);
  surface->setTransparency(0);
  const int red = nearestColour(*surface, 255, 0, 0);
  drawRows(*surface, *chat.font, width, red);
  drawEntry(*surface, *chat.font, width, height, red);
  drawNameLabels(*surface, height);
  sySetSceneDrawMode(sceneMode);
  if (!locked) surface->unlock();
}
