// Feeds any bytes to the mesh reader, then runs every test of the mesh on each frame it read.
#include "ShapeFuzzSupport.h"
#include "shapes/mesh/CelAnimMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Persistent::Base* object = shapefuzz::loadWrapped("QZ::CelAnimMesh", data, size);
  auto* mesh = dynamic_cast<QZ::CelAnimMesh*>(object);
  if (mesh == nullptr) {
    delete object;
    return 0;
  }
  const Point3F a(-5, -3, -1), b(7, 9, 11), n(0, 0.6f, 0.8f);
  for (int32_t f = 0; f < mesh->getFrameCount() && f < 4; ++f) {
    QZ::CollisionList list;
    QZ::CollisionList::Entry entry{};
    entry.fraction = 1.0f;
    float fraction = 0;
    mesh->lineHitsBox(f, a, b, &fraction);
    mesh->lineHitsFaces(f, a, b, entry, 0.0f);
    mesh->planeTouchesBox(f, n, 1.0f);
    mesh->planeDeepestVertex(f, n, 1.0f, entry);
    mesh->sweptSphereHitsBox(f, a, b, 2.0f, &fraction);
    mesh->sweptSphereHitsFaces(f, a, b, 2.0f, entry);
    mesh->sphereTouchesBox(f, a, 3.0f);
    mesh->sphereTouchesFaces(f, a, 3.0f, list);
    TMat3F t;
    t.identity();
    const float half[3] = {1, 2, 3};
    float o1[3], o2[3];
    mesh->boxTouchesBox(f, t, half, o1, o2);
    QZ::TriangleSoup soup;
    mesh->exportTriangles(f, nullptr, soup);
  }
  delete mesh;
  return 0;
}
