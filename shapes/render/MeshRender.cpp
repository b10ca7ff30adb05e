// Drawing a frame of a frame-animated mesh: the box tested, the frame's vertices transformed and
// lit, the faces that face the camera handed to their materials' renderers.

#include <cmath>

#include "gfx/GFXSurface.h"
#include "shapes/camera/Camera.h"
#include "shapes/lights/LightSet.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/mesh/CelAnimMesh.h"
#include "shapes/points/PointArray.h"
#include "shapes/render/RenderContext.h"

namespace QZ {

namespace {

using namespace visibility;

// Keeps the visibility code on the camera's stack while the frame is drawn.
class PushedVisibility {
 public:
  PushedVisibility(Camera& camera, uint32_t code) : camera_(camera) { camera.pushVisibility(code); }
  ~PushedVisibility() { camera_.popVisibility(); }
  PushedVisibility(const PushedVisibility&) = delete;
  PushedVisibility& operator=(const PushedVisibility&) = delete;

 private:
  Camera& camera_;
};

// Counter-clockwise on the screen: seen from behind.
bool facesAway(const TransformedPoint& a, const TransformedPoint& b, const TransformedPoint& c) {
  return (a.screenY - b.screenY) * (c.screenX - b.screenX) -
             (a.screenX - b.screenX) * (c.screenY - b.screenY) <
         0;
}

}  // namespace

void CelAnimMesh::render(RenderContext& context, const FaceDrawSettings& instance,
                         const MaterialList& materials, int32_t frame, int32_t textureFrame,
                         const int32_t* remap) const {
  Camera* camera = context.camera();
  PointArray* points = context.points();
  if (faces.count() == 0 || !camera || !points || !context.surface()) return;
  if (frame < 0 || frame >= frames.count() || verticesPerFrame < 2) return;
  const Frame& f = *frames.at(frame);
  const bool useFloats = hasFloatVertices && floatVertices.count() == packedVertices.count();
  Point3F corners[2];
  for (int i = 0; i < 2; i++)
    corners[i] = useFloats ? *floatVertices.at(f.firstVertex + i) : vertex(frame, i);

  PushedVisibility pushed(*camera, camera->testBox(corners[0], corners[1], -1.0f));
  if (camera->inheritedVisibility() == kOutside) return;

  points->reset();
  if (LightSet* lights = context.lights()) {
    // Lit in the mesh's own frame: object to world is the top (object to camera) times the
    // camera's placement.
    TMat3F objectToWorld;
    mulMatrix(camera->getTopTransform(), camera->cameraMatrix(), objectToWorld);
    Point3F centre = (corners[0] + corners[1]) * 0.5f;
    lights->prepareForObject(centre, mDistanceApprox(corners[0], corners[1]) * 0.5f, objectToWorld);
  }
  uint32_t code = 0;
  int first = useFloats
                  ? points->addPoints(verticesPerFrame, floatVertices.at(f.firstVertex), &code)
                  : points->addPackedPoints(
                        verticesPerFrame,
                        reinterpret_cast<const uint8_t*>(packedVertices.at(f.firstVertex)), f.scale,
                        f.origin, &code);
  if (code == kOutside) return;
  const int64_t textureStart = int64_t(textureFrame) * textureVerticesPerFrame;
  if (textureVerticesPerFrame > 0 && textureStart >= 0 &&
      textureStart + textureVerticesPerFrame <= textureVertices.count())
    points->setTextureCoords(&textureVertices.at(textureStart)->u, textureVerticesPerFrame);
  else
    points->setTextureCoords(nullptr, 0);

  context.beginFaceBatch(packedVertices.at(f.firstVertex), first, f.scale, f.origin, faces.data(),
                         &instance);
  FaceBatch& batch = context.faceBatch();
  int32_t previous = -1;
  for (int32_t i = 0; i < int32_t(faces.count()); i++) {
    const Face& face = *faces.at(i);
    const TransformedPoint& a = points->getPoint(first + face.a);
    const TransformedPoint& b = points->getPoint(first + face.b);
    const TransformedPoint& c = points->getPoint(first + face.c);
    uint32_t ca = a.flags & kPlaneMask, cb = b.flags & kPlaneMask, cc = c.flags & kPlaneMask;
    if ((ca | cb | cc) == 0) {
      if (facesAway(a, b, c)) continue;
    } else if ((ca & cb & cc) != 0) {
      continue;
    }
    points->setClipMask(ca | cb | cc);
    int32_t m = face.material;
    if (remap) m = remap[m];
    const int32_t record = materials.getDetailOffset() + m;
    if (m < 0 || record < 0 || record >= materials.getRecordCount()) continue;
    const MaterialList::Material& material = materials[record];
    if (!material.isDrawable()) continue;
    batch.material = &material;
    if (m == previous && batch.mayKeepState && material.nextRenderer)
      material.nextRenderer(batch, i);
    else
      material.firstRenderer(batch, i);
    previous = m;
  }
  context.endFaceBatch();
}

}  // namespace QZ
