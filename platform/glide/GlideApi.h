#pragma once
// The board interface the Glide renderer draws through: the 45 functions of
// our own Glide 2 layer (platform/glide), exported by their plain names from
// a shared library beside the program, and the records they pass. The
// renderer never links the layer: it looks every function up at run time.
// Numbers passed as int32_t are the layer's codes (combine functions,
// factors, blend factors, compare functions ...), each named where it is used.

#include <cstdint>

namespace glide {

// The library the renderer loads, beside the program.
inline constexpr const char* kLibraryName = "libulmara_glide.so";

// One vertex as the board takes it. x and y are screen pixels (only their
// value modulo 4096 counts), oow is 1/w; per texture unit s/w, t/w in the
// unit's texture space (256 across the texture's longer side) and its 1/w.
struct GrVertex {
  float x, y, z;
  float r, g, b;  // 0..255
  float ooz;
  float a;  // 0..255
  float oow;
  struct {
    float sow, tow, oow;
  } tmuvtx[2];
};

// A texture as sources and downloads describe it. LODs: 0 is 256 texels
// on the longer side, 8 is 1. Aspects: 0 is 8:1 wide, 3 square, 6 1:8 tall.
struct GrTexInfo {
  int32_t smallLod;
  int32_t largeLod;
  int32_t aspectRatio;
  int32_t format;
  const void* data;  // downloads: level largeLod first, the others after it
};

inline constexpr int32_t kFormatP8 = 5;
inline constexpr int32_t kFormatArgb4444 = 12;
inline constexpr int32_t kFormatAp88 = 14;

struct GrLfbInfo {
  int32_t size;  // set by the caller
  void* lfbPtr;
  uint32_t strideInBytes;
  int32_t writeMode;
  int32_t origin;
};

struct GrBoardConfig {
  int32_t type;       // 0 Voodoo Graphics, 1 SST-96, 2 AT3D
  int32_t fbRam;      // frame-buffer memory in MB
  int32_t nTexelfx;   // texture units
  int32_t sliDetect;  // 1: a scan-line-interleaved pair
  int32_t tmuRam[3];  // MB per texture unit
};

struct GrHwConfiguration {
  int32_t numBoards;
  GrBoardConfig boards[4];
};

// The 45 functions: name, result, arguments.
#define ULMARA_GLIDE_ENTRIES(X)                                                                  \
  X(grAlphaBlendFunction, void,                                                                  \
    (int32_t rgbSource, int32_t rgbDestination, int32_t alphaSource, int32_t alphaDestination))  \
  X(grAlphaCombine, void,                                                                        \
    (int32_t function, int32_t factor, int32_t local, int32_t other, int32_t invert))            \
  X(grAlphaTestFunction, void, (int32_t function))                                               \
  X(grBufferClear, void, (uint32_t colour, uint8_t alpha, uint16_t depth))                       \
  X(grBufferSwap, void, (int32_t interval))                                                      \
  X(grChromakeyMode, void, (int32_t mode))                                                       \
  X(grChromakeyValue, void, (uint32_t colour))                                                   \
  X(grColorCombine, void,                                                                        \
    (int32_t function, int32_t factor, int32_t local, int32_t other, int32_t invert))            \
  X(grColorMask, void, (int32_t rgb, int32_t alpha))                                             \
  X(grConstantColorValue, void, (uint32_t colour))                                               \
  X(grCullMode, void, (int32_t mode))                                                            \
  X(grDepthBufferFunction, void, (int32_t function))                                             \
  X(grDepthBufferMode, void, (int32_t mode))                                                     \
  X(grDepthMask, void, (int32_t on))                                                             \
  X(grDrawLine, void, (const glide::GrVertex* a, const glide::GrVertex* b))                      \
  X(grDrawPoint, void, (const glide::GrVertex* a))                                               \
  X(grDrawPolygonVertexList, void, (int32_t count, const glide::GrVertex* vertices))             \
  X(grDrawTriangle, void,                                                                        \
    (const glide::GrVertex* a, const glide::GrVertex* b, const glide::GrVertex* c))              \
  X(grFogColorValue, void, (uint32_t colour))                                                    \
  X(grFogMode, void, (int32_t mode))                                                             \
  X(grGammaCorrectionValue, void, (float gamma))                                                 \
  X(grGlideGetVersion, void, (char* version))                                                    \
  X(grGlideInit, void, ())                                                                       \
  X(grGlideShutdown, void, ())                                                                   \
  X(grHints, void, (int32_t hint, uint32_t value))                                               \
  X(grLfbLock, int32_t,                                                                          \
    (int32_t type, int32_t buffer, int32_t writeMode, int32_t origin, int32_t pixelPipeline,     \
     glide::GrLfbInfo * info))                                                                   \
  X(grLfbUnlock, int32_t, (int32_t type, int32_t buffer))                                        \
  X(grSstIdle, void, ())                                                                         \
  X(grSstQueryBoards, int32_t, (glide::GrHwConfiguration * configuration))                       \
  X(grSstQueryHardware, int32_t, (glide::GrHwConfiguration * configuration))                     \
  X(grSstSelect, void, (int32_t board))                                                          \
  X(grSstStatus, uint32_t, ())                                                                   \
  X(grSstWinClose, void, ())                                                                     \
  X(grSstWinOpen, int32_t,                                                                       \
    (uint32_t window, int32_t resolution, int32_t refresh, int32_t colourFormat, int32_t origin, \
     int32_t colourBuffers, int32_t auxBuffers))                                                 \
  X(grTexCalcMemRequired, uint32_t,                                                              \
    (int32_t smallLod, int32_t largeLod, int32_t aspect, int32_t format))                        \
  X(grTexClampMode, void, (int32_t tmu, int32_t s, int32_t t))                                   \
  X(grTexCombine, void,                                                                          \
    (int32_t tmu, int32_t rgbFunction, int32_t rgbFactor, int32_t alphaFunction,                 \
     int32_t alphaFactor, int32_t rgbInvert, int32_t alphaInvert))                               \
  X(grTexDownloadMipMap, void,                                                                   \
    (int32_t tmu, uint32_t address, int32_t evenOdd, const glide::GrTexInfo* info))              \
  X(grTexDownloadTable, void, (int32_t tmu, int32_t type, const void* data))                     \
  X(grTexFilterMode, void, (int32_t tmu, int32_t minify, int32_t magnify))                       \
  X(grTexMaxAddress, uint32_t, (int32_t tmu))                                                    \
  X(grTexMinAddress, uint32_t, (int32_t tmu))                                                    \
  X(grTexMipMapMode, void, (int32_t tmu, int32_t mode, int32_t lodBlend))                        \
  X(grTexSource, void,                                                                           \
    (int32_t tmu, uint32_t address, int32_t evenOdd, const glide::GrTexInfo* info))              \
  X(guTexCombineFunction, void, (int32_t tmu, int32_t function))

inline constexpr int32_t kEntryCount = 45;

// Resolution codes of grSstWinOpen.
inline constexpr int32_t kResolution512x384 = 3;
inline constexpr int32_t kResolution640x400 = 6;
inline constexpr int32_t kResolution640x480 = 7;
inline constexpr int32_t kResolution800x600 = 8;
inline constexpr int32_t kResolution1024x768 = 12;
inline constexpr int32_t kResolutionWindow = 255;

}  // namespace glide
