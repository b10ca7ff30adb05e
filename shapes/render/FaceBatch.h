#pragma once
// The state the face renderers share while one mesh frame's faces are drawn: published by the
// mesh before the faces and valid until it has drawn them.

#include <cstdint>

#include "Core/code/Point.h"
#include "shapes/materials/FaceRenderers.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/mesh/CelAnimMesh.h"

class GFXSurface;

namespace QZ {

class LightSet;
class PointArray;

// What the renderers read of the shape instance being drawn.
struct FaceDrawSettings {
  bool fillsScreen = false;      // textures drawn with the surface's full-screen option
  bool constantAlphaOn = false;  // the whole instance see-through by one alpha
  float constantAlpha = 1.0f;    // 1 is opaque
  bool translucentDepth = true;  // translucent faces drawn in depth mode 2
};

struct FaceBatch {
  Point3F frameScale{1, 1, 1};  // multiplies a packed vertex's bytes
  Point3F frameOrigin{0, 0, 0};
  GFXSurface* surface = nullptr;
  PointArray* points = nullptr;
  LightSet* lights = nullptr;
  const FaceDrawSettings* instance = nullptr;
  int32_t firstPoint = 0;                                     // the point of the frame's vertex 0
  const CelAnimMesh::PackedVertex* packedVertices = nullptr;  // the frame's vertex 0
  const CelAnimMesh::Face* faces = nullptr;
  const MaterialList::Material* material = nullptr;  // of the face being drawn
  uint32_t savedFogSource = 0;
  float savedFogLevel = 0;
  bool fogChanged = false;
  bool mayKeepState = false;  // the surface keeps its state from face to face
};

// Every flag word's pair of renderers into the table materials take them from. Done once before
// the first material list is loaded (a static initialiser of the renderers does it).
void installFaceRenderers();

// The shade level of a colour: its luminance, at most 1.
float flatShadeLevel(const Point3F& colour);

}  // namespace QZ
