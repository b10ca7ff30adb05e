#pragma once
// The drawing table of a surface: 51 entries in a fixed order, one table per
// renderer. Every caller draws through it; every entry takes the surface
// first. Colours are 8-bit palette indices unless an entry says otherwise; a
// depth is the reciprocal depth q (larger is nearer), 1.0 for 2-D drawing.
// Rectangles have inclusive corners.

#include <cstddef>
#include <cstdint>

struct Point2I;
struct Point3F;
struct RectI;
class GFXSurface;
class GFXBitmap;
class GFXFont;
struct LightMap;

// The render state's modes: the values of setShadeSource, setFogSource,
// setFillMode and setAlphaSource. The shade and fog sources are distinct bits,
// so one pair of them is one number (their sum).
namespace gfxmode {
inline constexpr uint32_t kShadeNone = 1, kShadeConstant = 2, kShadePerVertex = 4;
inline constexpr uint32_t kFogNone = 8, kFogConstant = 16, kFogPerVertex = 32;
inline constexpr uint32_t kFillSolid = 0, kFillTextured = 1;
// A generated lit texture, drawn at once or as its light pass and its base pass.
inline constexpr uint32_t kFillLit = 2, kFillLightPass = 3, kFillBasePass = 4;
// Alpha: none, the constant alpha, the vertex colour's, the texture's, the
// palette's blend table (the fill colour's own alpha), the texture added or
// taken away (darkening).
inline constexpr uint32_t kAlphaOpaque = 0, kAlphaConstant = 1, kAlphaPerVertex = 2;
inline constexpr uint32_t kAlphaTexture = 3, kAlphaPaletteBlend = 4;
inline constexpr uint32_t kAlphaTextureAdd = 5, kAlphaTextureSubtract = 6;
}  // namespace gfxmode

// Draws the base picture of a generated lit texture into a bitmap.
using GFXTextureGenerator = void (*)(GFXBitmap* target, uint32_t key1, uint32_t key2);

struct GFXFunctionTable {
  // 2-D drawing.
  void (*clear)(GFXSurface*, uint8_t colour);                                             // 0
  void (*drawPoint)(GFXSurface*, const Point2I*, float depth, uint8_t colour);            // 1
  void (*drawLine)(GFXSurface*, const Point2I* from, const Point2I* to, uint8_t colour);  // 2
  void (*drawRect)(GFXSurface*, const RectI*, uint8_t colour);                            // 3
  void (*fillRect)(GFXSurface*, const RectI*, float depth, uint8_t colour);               // 4
  // mirror: bit 0 horizontal, bit 1 vertical.
  void (*drawBitmap)(GFXSurface*, GFXBitmap*, const Point2I* position, uint32_t mirror);  // 5
  void (*drawBitmapRegion)(GFXSurface*, GFXBitmap*, const RectI* source, const Point2I* position,
                           uint32_t mirror);  // 6
  void (*drawBitmapStretch)(GFXSurface*, GFXBitmap*, const Point2I* position, const Point2I* extent,
                            uint32_t mirror);                                             // 7
  void (*reserved8)(GFXSurface*);                                                         // 8
  int32_t (*drawText)(GFXSurface*, GFXFont*, const Point2I* position, const char* text);  // 9
  int32_t (*drawTextAligned)(GFXSurface*, GFXFont*, const RectI* box, const char* text);  // 10

  // 3-D polygons. Screen positions are x, y in pixels and q; the colour
  // record is fog, red, green, blue, alpha; the key names the edge to the
  // next vertex (0: not shared).
  void (*begin3D)(GFXSurface*);                                                            // 11
  void (*end3D)(GFXSurface*);                                                              // 12
  void (*addVertex)(GFXSurface*, const Point3F*, uint32_t key);                            // 13
  void (*addVertexTex)(GFXSurface*, const Point3F*, const float* uv, uint32_t key);        // 14
  void (*addVertexColor)(GFXSurface*, const Point3F*, const float* colour, uint32_t key);  // 15
  void (*addVertexFull)(GFXSurface*, const Point3F*, const float* uv, const float* colour,
                        uint32_t key);  // 16
  void (*drawPoly)(GFXSurface*);        // 17

  // Render state.
  void (*setShadeSource)(GFXSurface*, uint32_t source);  // 18: gfxmode::kShade*
  void (*setFogSource)(GFXSurface*, uint32_t source);    // 19: gfxmode::kFog*
  void (*setAlphaSource)(GFXSurface*, uint32_t mode);    // 20: gfxmode::kAlpha*
  void (*setFillColor)(GFXSurface*, const float* rgb);   // 21
  void (*setFillColorIndex)(GFXSurface*, uint8_t index, uint32_t paletteId);  // 22
  void (*setFogColor)(GFXSurface*, const float* rgb);                         // 23
  void (*setFogColorIndex)(GFXSurface*, uint8_t index);                       // 24
  void (*setShadeColor)(GFXSurface*, const float* rgb);                       // 25
  void (*setShadeLevel)(GFXSurface*, float level);                            // 26
  void (*setFogLevel)(GFXSurface*, float level);                              // 27
  void (*setConstantAlpha)(GFXSurface*, float alpha);                         // 28
  void (*setTransparency)(GFXSurface*, uint8_t on);                           // 29
  void (*setTexture)(GFXSurface*, GFXBitmap*);                                // 30
  void (*setFillMode)(GFXSurface*, uint32_t mode);                            // 31: gfxmode::kFill*
  void (*setTextureOption)(GFXSurface*, uint8_t option);                      // 32

  // Lit textures and light maps.
  void (*createLitTexture)(GFXSurface*, int32_t fullWidth, uint32_t key1, uint32_t key2,
                           int32_t fullHeight, int32_t offsetX, int32_t offsetY, int32_t lightShift,
                           LightMap*, GFXBitmap* source, int32_t detail);  // 33
  void (*createGeneratedTexture)(GFXSurface*, GFXTextureGenerator, uint32_t key1, uint32_t key2,
                                 int32_t width, int32_t height, int32_t lightShift,
                                 LightMap*);                          // 34
  bool (*findLitTexture)(GFXSurface*, uint32_t key1, uint32_t key2);  // 35
  LightMap* (*allocLightMap)(GFXSurface*, int32_t cells);             // 36
  LightMap* (*getLightMap)(GFXSurface*);                              // 37
  void (*setLightMap)(GFXSurface*, int32_t lightShift, LightMap*);    // 38
  void (*setLitTextureSource)(GFXSurface*, GFXBitmap*);               // 39
  void (*setLitTextureDetail)(GFXSurface*, int32_t level);            // 40
  void (*setLitTextureSize)(GFXSurface*, int32_t size);               // 41
  void (*flushTextureCache)(GFXSurface*);                             // 42

  void (*setZMode)(GFXSurface*, int32_t mode);                 // 43: 0 immediate, 1..4 sorted
  void (*clearZBuffer)(GFXSurface*);                           // 44
  void (*setTextureWrap)(GFXSurface*, uint8_t on);             // 45
  void (*downloadTexture)(GFXSurface*, GFXBitmap*, uint32_t);  // 46
  void (*enableTextureOption)(GFXSurface*, uint8_t on);        // 47
  void (*setDepthRange)(GFXSurface*, float nearDistance, float farDistance);  // 48
  uint32_t (*getFogSource)(GFXSurface*);                                      // 49
  float (*getFogLevel)(GFXSurface*);                                          // 50
};

// Entry numbers, for code that names an entry by its place in the table.
namespace gfxentry {
inline constexpr int kCount = 51;
inline constexpr int kDrawBitmapRegion = 6;
inline constexpr int kDrawText = 9;
inline constexpr int kSetZMode = 43;
inline constexpr int kGetFogLevel = 50;
}  // namespace gfxentry

static_assert(sizeof(GFXFunctionTable) == gfxentry::kCount * sizeof(void (*)()),
              "the drawing table has 51 entries");
static_assert(offsetof(GFXFunctionTable, drawBitmapRegion) ==
              gfxentry::kDrawBitmapRegion * sizeof(void (*)()));
static_assert(offsetof(GFXFunctionTable, drawText) == gfxentry::kDrawText * sizeof(void (*)()));
static_assert(offsetof(GFXFunctionTable, setZMode) == gfxentry::kSetZMode * sizeof(void (*)()));
static_assert(offsetof(GFXFunctionTable, getFogLevel) ==
              gfxentry::kGetFogLevel * sizeof(void (*)()));
