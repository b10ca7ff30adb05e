// The 3-D shape path against plain references doing the same work, in the same run:
// - vertices added and projected (and lit) through the point array's packed-vertex entry, into a
//   surface that draws nothing, against a plain loop that unpacks the same vertices, multiplies
//   them by a 4 x 4 matrix and divides by w (and lights them by the same sun and ambient);
// - a lit mesh of 2,048 triangles drawn into an 800 x 600 software surface in depth-sorted mode,
//   against the same screen triangles handed straight to the surface's vertex and polygon
//   entries.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSurface.h"
#include "shapes/UnitNormalTable.h"
#include "shapes/camera/Camera.h"
#include "shapes/lights/LightSet.h"
#include "shapes/materials/MaterialList.h"
#include "shapes/mesh/CelAnimMesh.h"
#include "shapes/points/PointArray.h"
#include "shapes/render/RenderContext.h"

namespace {

constexpr int kVertices = 2000;
constexpr int kWidth = 800, kHeight = 600;
const RectF kWindow(-1, 0.75f, 1, -0.75f);

// The camera 10 m behind the origin looking along +y.
TMat3F cameraView() {
  TMat3F view;
  view.identity();
  view.translation = {0, 10, 0};
  view.flags = TMat3F::HasTranslation;
  return view;
}

std::vector<uint8_t> randomPacked(int count) {
  std::mt19937 rng(1941);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<uint8_t> packed(size_t(count) * 4);
  for (uint8_t& b : packed) b = uint8_t(byte(rng));
  return packed;
}

const Point3F kScale{0.02f, 0.02f, 0.02f}, kOrigin{-2.5f, -2.5f, -2.5f};

void BM_AddPackedPoints(benchmark::State& state) {
  const std::vector<uint8_t> packed = randomPacked(kVertices);
  QZ::PerspectiveCamera camera(RectI(0, 0, kWidth, kHeight), kWindow, 1, 1000);
  camera.setTransform(cameraView());
  camera.lock();
  QZ::PointArray points(nullptr, &camera);
  for (auto _ : state) {
    points.reset();
    uint32_t code;
    benchmark::DoNotOptimize(
        points.addPackedPoints(kVertices, packed.data(), kScale, kOrigin, &code));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}

// As above, each vertex then lit by a sun and the ambient, as the smooth renderers light them.
void BM_AddPackedPointsLit(benchmark::State& state) {
  const std::vector<uint8_t> packed = randomPacked(kVertices);
  QZ::PerspectiveCamera camera(RectI(0, 0, kWidth, kHeight), kWindow, 1, 1000);
  camera.setTransform(cameraView());
  camera.lock();
  QZ::PointArray points(nullptr, &camera);
  QZ::Light sun;
  sun.setType(QZ::Light::kDirectional);
  sun.setColor(0.7f, 0.7f, 0.7f);
  sun.setDirection({0, 0.6f, -0.8f});
  QZ::LightSet lights;
  lights.setAmbient({0.3f, 0.3f, 0.3f});
  lights.addLight(&sun);
  TMat3F identity;
  identity.identity();
  lights.prepareForObject({0, 0, 0}, 4, identity);
  for (auto _ : state) {
    points.reset();
    uint32_t code;
    int first = points.addPackedPoints(kVertices, packed.data(), kScale, kOrigin, &code);
    for (int i = 0; i < kVertices; i++) {
      const uint8_t* v = &packed[size_t(i) * 4];
      Point3F p{v[0] * kScale.x + kOrigin.x, v[1] * kScale.y + kOrigin.y,
                v[2] * kScale.z + kOrigin.z};
      Point3F colour;
      lights.computeColorLocal(p, kUnitNormalTable[v[3]], colour);
      QZ::TransformedPoint& point = points.getPoint(first + i);
      point.red = colour.x, point.green = colour.y, point.blue = colour.z;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}

// The reference: unpack, a 4 x 4 matrix (the camera's projection with its w column), divide by
// w; lit, each vertex also gets the ambient and the sun by its normal, the same light as above.
void plainMatrixLoop(benchmark::State& state, bool lit) {
  const std::vector<uint8_t> packed = randomPacked(kVertices);
  QZ::PerspectiveCamera camera(RectI(0, 0, kWidth, kHeight), kWindow, 1, 1000);
  camera.setTransform(cameraView());
  camera.lock();
  const TMat3F& c = camera.combinedMatrix();
  float m[4][4] = {};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m[i][j] = c.m[i][j];
  m[3][0] = c.translation.x, m[3][1] = c.translation.y, m[3][2] = c.translation.z;
  m[1][3] = 1, m[3][3] = 10;  // w = camera-space depth over near
  const float toSun[3] = {0, -0.6f, 0.8f}, sun[3] = {0.7f, 0.7f, 0.7f},
              ambient[3] = {0.3f, 0.3f, 0.3f};
  std::vector<float> out(size_t(kVertices) * 7);
  for (auto _ : state) {
    for (int i = 0; i < kVertices; i++) {
      const uint8_t* v = &packed[size_t(i) * 4];
      float p[3] = {v[0] * kScale.x + kOrigin.x, v[1] * kScale.y + kOrigin.y,
                    v[2] * kScale.z + kOrigin.z};
      float r[4];
      for (int j = 0; j < 4; j++) r[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
      float inverseW = 1.0f / r[3];
      float* o = &out[size_t(i) * 7];
      o[0] = r[0] * inverseW * 400 + 400;
      o[1] = r[1] * inverseW * -300 + 300;
      o[2] = inverseW;
      o[3] = r[2];
      if (lit) {
        const Point3F& n = kUnitNormalTable[v[3]];
        const float facing = n.x * toSun[0] + n.y * toSun[1] + n.z * toSun[2];
        for (int k = 0; k < 3; k++)
          o[4 + k] = std::min(1.0f, ambient[k] + sun[k] * std::max(0.0f, facing));
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}

void BM_PlainMatrixLoop(benchmark::State& state) { plainMatrixLoop(state, false); }
void BM_PlainMatrixLoopLit(benchmark::State& state) { plainMatrixLoop(state, true); }

// --- The lit mesh -----------------------------------------------------------------------------

constexpr int kGrid = 32;  // 32 x 32 squares, two triangles each

// A bumpy square facing the camera (-y), flat-lit, of one material.
std::unique_ptr<QZ::CelAnimMesh> bumpyGrid() {
  auto mesh = std::make_unique<QZ::CelAnimMesh>();
  const int side = kGrid + 1;
  mesh->verticesPerFrame = 2 + side * side;
  mesh->hasFloatVertices = 0;
  mesh->frames.push_back({0, {0.04f, 0.01f, 0.03f}, {-5, -1, -3.75f}});
  mesh->packedVertices.push_back({0, 0, 0, 0});
  mesh->packedVertices.push_back({255, 255, 255, 0});
  std::mt19937 rng(1942);
  std::uniform_int_distribution<int> depth(0, 120);
  for (int z = 0; z < side; z++)
    for (int x = 0; x < side; x++) {
      Point3F normal{float(depth(rng) - 60) / 120, -1, float(depth(rng) - 60) / 120};
      mesh->packedVertices.push_back({uint8_t(x * 255 / kGrid), uint8_t(depth(rng)),
                                      uint8_t(z * 255 / kGrid),
                                      uint8_t(encodeUnitNormal(normal.normalize()))});
    }
  auto at = [&](int x, int z) { return 2 + z * side + x; };
  for (int z = 0; z < kGrid; z++)
    for (int x = 0; x < kGrid; x++) {
      // Wound so that (b - c) x (a - c) points towards -y.
      mesh->faces.push_back({at(x, z + 1), 0, at(x + 1, z), 0, at(x, z), 0, 0});
      mesh->faces.push_back({at(x + 1, z + 1), 0, at(x + 1, z), 0, at(x, z + 1), 0, 0});
    }
  return mesh;
}

struct MeshScene {
  std::unique_ptr<GFXPalette> palette{GFXPalette::loadFile(ULMARA_GAME_DIR "/data/skypal00.ppl")};
  std::unique_ptr<GFXSurface> surface{GFXMemSurface::create(kWidth, kHeight, 8)};
  QZ::PerspectiveCamera camera{RectI(0, 0, kWidth, kHeight), kWindow, 1, 1000};
  QZ::Light sun;
  QZ::LightSet lights;
  QZ::RenderContext context{surface.get(), &camera, &lights};
  QZ::FaceDrawSettings settings;
  QZ::MaterialList list{1, 1};
  std::unique_ptr<QZ::CelAnimMesh> mesh = bumpyGrid();

  MeshScene() {
    surface->setPaletteAll(palette.get(), 1);
    sun.setType(QZ::Light::kDirectional);
    sun.setColor(0.7f, 0.7f, 0.7f);
    sun.setDirection({0.2f, 0.8f, -0.5f});
    lights.setAmbient({0.3f, 0.3f, 0.3f});
    lights.addLight(&sun);
    camera.setTransform(cameraView());
    list[0].flags = 0x201;  // flat: one lit vertex a face
    list[0].paletteIndex = 40;
    list.load(nullptr);
  }
  void frame() {
    context.lock();
    surface->getFunctionTable()->setZMode(surface.get(), 1);
    surface->begin3D();
    mesh->render(context, settings, list, 0, 0, nullptr);
    surface->end3D();
    context.unlock();
  }
};

void BM_LitMeshThroughTheShapePath(benchmark::State& state) {
  MeshScene scene;
  for (auto _ : state) scene.frame();
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid * 2);
}

// The screen triangles the mesh hands on, recorded once through a wrapped table.
struct Captured {
  std::vector<Point3F> xyq;
  std::vector<uint32_t> keys;
};
Captured* capturing = nullptr;
GFXFunctionTable* original = nullptr;

void BM_SameTrianglesStraightToTheTable(benchmark::State& state) {
  MeshScene scene;
  Captured captured;
  GFXFunctionTable wrapped = *scene.surface->functionTable;
  original = scene.surface->functionTable;
  wrapped.addVertexFull = [](GFXSurface* s, const Point3F* p, const float* uv, const float* c,
                             uint32_t key) {
    capturing->xyq.push_back(*p);
    capturing->keys.push_back(key);
    original->addVertexFull(s, p, uv, c, key);
  };
  capturing = &captured;
  scene.surface->functionTable = &wrapped;
  scene.frame();
  scene.surface->functionTable = original;
  GFXSurface* s = scene.surface.get();
  GFXFunctionTable* t = s->functionTable;
  const float colour[5] = {0, 1, 1, 1, 1};
  for (auto _ : state) {
    s->lock();
    t->setZMode(s, 1);
    s->begin3D();
    t->setFillMode(s, 0);
    t->setShadeSource(s, 2);
    t->setShadeLevel(s, 0.8f);
    t->setFillColorIndex(s, 40, 0xFFFFFFFFu);
    for (size_t i = 0; i + 2 < captured.xyq.size(); i += 3) {
      for (size_t k = 0; k < 3; k++)
        t->addVertexFull(s, &captured.xyq[i + k], nullptr, colour, captured.keys[i + k]);
      t->drawPoly(s);
    }
    s->end3D();
    s->unlock();
  }
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid * 2);
  state.counters["triangles"] = double(captured.xyq.size() / 3);
}

}  // namespace

BENCHMARK(BM_AddPackedPoints);
BENCHMARK(BM_AddPackedPointsLit);
BENCHMARK(BM_PlainMatrixLoop);
BENCHMARK(BM_PlainMatrixLoopLit);
BENCHMARK(BM_LitMeshThroughTheShapePath);
BENCHMARK(BM_SameTrianglesStraightToTheTable);
BENCHMARK_RATIO("packed points through the point array against a plain matrix loop",
                "BM_AddPackedPoints", "BM_PlainMatrixLoop");
BENCHMARK_RATIO("lit packed points against the plain matrix loop lighting the same",
                "BM_AddPackedPointsLit", "BM_PlainMatrixLoopLit");
BENCHMARK_RATIO("a lit mesh through the shape path against its triangles straight to the table",
                "BM_LitMeshThroughTheShapePath", "BM_SameTrianglesStraightToTheTable");
