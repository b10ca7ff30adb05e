#include "gfx/soft/SoftEntries.h"
#include "gfx/soft/SoftwareTable.h"

// Entries that belong to the software 3-D rasteriser (span sorter, polygon
// set-up, fillers, lit-texture cache). Until it exists they take their
// arguments and draw nothing, so callers that set state before 2-D drawing
// work unchanged.

namespace soft {
namespace {

void none(GFXSurface*) {}
void vertex(GFXSurface*, const Point3F*, uint32_t) {}
void vertexTex(GFXSurface*, const Point3F*, const float*, uint32_t) {}
void vertexFull(GFXSurface*, const Point3F*, const float*, const float*, uint32_t) {}
void word(GFXSurface*, uint32_t) {}
void byte(GFXSurface*, uint8_t) {}
void level(GFXSurface*, float) {}
void colour(GFXSurface*, const float*) {}
void colourIndex(GFXSurface*, uint8_t, uint32_t) {}
void bitmap(GFXSurface*, GFXBitmap*) {}
void litTexture(GFXSurface*, int32_t, uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t, LightMap*, GFXBitmap*,
                int32_t) {}
void generatedTexture(GFXSurface*, GFXTextureGenerator, uint32_t, uint32_t, int32_t, int32_t, int32_t, LightMap*) {}
bool findLit(GFXSurface*, uint32_t, uint32_t) { return false; }
LightMap* allocLight(GFXSurface*, int32_t) { return nullptr; }
LightMap* getLight(GFXSurface*) { return nullptr; }
void setLight(GFXSurface*, int32_t, LightMap*) {}
void integer(GFXSurface*, int32_t) {}
void download(GFXSurface*, GFXBitmap*, uint32_t) {}
void range(GFXSurface*, float, float) {}
uint32_t fogSource(GFXSurface*) { return 8; }
float fogLevel(GFXSurface*) { return 0.0f; }

}  // namespace

void resetPaletteTables() {}

void installSoftware3DPlaceholders(GFXFunctionTable* t) {
  t->begin3D = none;
  t->end3D = none;
  t->addVertex = vertex;
  t->addVertexTex = vertexTex;
  t->addVertexColor = vertexTex;
  t->addVertexFull = vertexFull;
  t->drawPoly = none;
  t->setShadeSource = word;
  t->setFogSource = word;
  t->setAlphaSource = word;
  t->setFillColor = colour;
  t->setFillColorIndex = colourIndex;
  t->setFogColor = colour;
  t->setFogColorIndex = byte;
  t->setShadeColor = colour;
  t->setShadeLevel = level;
  t->setFogLevel = level;
  t->setConstantAlpha = level;
  t->setTransparency = byte;
  t->setTexture = bitmap;
  t->setFillMode = word;
  t->setTextureOption = byte;
  t->createLitTexture = litTexture;
  t->createGeneratedTexture = generatedTexture;
  t->findLitTexture = findLit;
  t->allocLightMap = allocLight;
  t->getLightMap = getLight;
  t->setLightMap = setLight;
  t->setLitTextureSource = bitmap;
  t->setLitTextureDetail = integer;
  t->setLitTextureSize = integer;
  t->flushTextureCache = none;
  t->setZMode = integer;
  t->clearZBuffer = none;
  t->setTextureWrap = byte;
  t->downloadTexture = download;
  t->enableTextureOption = byte;
  t->setDepthRange = range;
  t->getFogSource = fogSource;
  t->getFogLevel = fogLevel;
}

}  // namespace soft
