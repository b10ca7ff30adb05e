#pragma once
// Our Glide board, emulated on OpenGL 3.3 with shaders. Not for use outside
// platform/glide: the program reaches it only through the 45 exported
// functions (Exports.cpp). The frame buffer is a pair of colour targets of
// the open resolution sharing one depth target; each swap shows the new
// front scaled into the window. Texture memory is an address space per
// unit; an indexed texture keeps its indices and is drawn from its colours
// in the unit's table, looked up again when it is drawn with another table.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Window.h"
#include "platform/glide/GlideApi.h"

namespace plat {
struct GLContext;
}

namespace glidelayer {

// What the board reports; tests may set another before the first query.
struct BoardSetup {
  int32_t type = 0;
  int32_t frameBufferMB = 8;
  int32_t textureUnits = 2;
  int32_t textureMB = 4;  // per unit
  int32_t sli = 0;
};
void setBoardSetup(const BoardSetup& setup);
const BoardSetup& boardSetup();

// The address of one of the 45 functions by name; null for any other name.
void* findEntry(const char* name);

struct BoardTexture {
  uint32_t name = 0;  // the GL texture (an indexed one's colours)
  uint32_t bytes = 0;
  int32_t format = 0;
  int32_t width = 0, height = 0, levels = 1;
  std::vector<uint8_t> indices;  // an indexed texture's levels as downloaded
  uint32_t coloursTable = 0;     // the table its colours come from (0: none yet)
};

struct Unit {
  std::map<uint32_t, BoardTexture> memory;  // by address
  BoardTexture* source = nullptr;
  uint32_t sourceAddress = 0;
  bool hasSource = false;
  // The palette table: its colours (red, green, blue, 255) and its number,
  // the same for the same colours.
  std::array<uint8_t, 256 * 4> table{};
  uint32_t tableNumber = 0;
  int32_t clampS = 0, clampT = 0;  // 0 wrap, 1 clamp
  int32_t filter = 1;              // 0 point, 1 bilinear
  int32_t rgbFunction = 1, rgbFactor = 0, alphaFunction = 1, alphaFactor = 0;
};

struct Combine {
  int32_t function = 1, factor = 0, local = 0, other = 0, invert = 0;
};

struct BoardState {
  bool initialised = false;
  bool open = false;
  plat::GLContext* context = nullptr;
  plat::WindowHandle window;  // the program's, whose picture shift the swap follows
  int32_t width = 0, height = 0;
  uint32_t framebuffers[2] = {0, 0};
  uint32_t colour[2] = {0, 0};
  uint32_t depth = 0;
  int32_t back = 0;
  uint32_t program = 0;  // the pipeline's first program, made with the board
  uint32_t presentProgram = 0;
  uint32_t vertexArray = 0, vertexBuffer = 0;
  float gamma = 1.0f;

  Combine colourCombine, alphaCombine;
  int32_t blend[4] = {4, 0, 4, 0};
  int32_t alphaTest = 7;
  bool chroma = false;
  uint32_t chromaKey = 0;
  uint32_t constant = 0;
  uint32_t fogColour = 0;
  int32_t fogMode = 0;
  int32_t cull = 0;
  int32_t depthFunction = 7;
  int32_t depthMode = 0;
  bool depthMask = false;
  bool colourMask = true, alphaMask = false;
  uint32_t hints = 0;
  Unit units[2];

  std::vector<uint16_t> lfb;  // the front buffer read, 5-6-5
};

BoardState& board();

// BoardWindow.cpp
bool openWindow(uint32_t window, int32_t resolution);
void closeWindow();
void swapBuffers(int32_t interval);
bool readFront();
void clearBuffers(uint32_t colour, uint8_t alpha, uint16_t depth);

// BoardTextures.cpp
uint32_t textureBytes(int32_t smallLod, int32_t largeLod, int32_t aspect, int32_t format);
void downloadMipMap(int32_t tmu, uint32_t address, const glide::GrTexInfo& info);
void downloadTable(int32_t tmu, const uint32_t* words);
void selectSource(int32_t tmu, uint32_t address);
// The unit's indexed source gets the colours of the unit's table, if it has others.
void colourSource(Unit& u);
void freeTextures();

// BoardDraw.cpp
enum class Primitive { Points, Lines, Fan, Triangles };
void draw(Primitive kind, const glide::GrVertex* const* vertices, int32_t count);
// Sends the triangles still waiting; whatever uses the context but the
// draws calls it first.
void flushDraws();
// After the context was used for anything but the draws: the state is sent
// whole with the next draw.
void forgetDrawState();
bool buildPrograms();
void freePrograms();

// Says once per distinct message that the board does not emulate a setting.
void unsupported(const char* what, int32_t value);

}  // namespace glidelayer
