// One frame of a scripted scene: 60 aircraft, 2,000 ground objects, 500
// bullet holes and three cloud layers, seen from among the aircraft.
// - the display objects and the scene pass into a drawing table whose
//   drawing entries do nothing (what the view itself costs), against
// - the whole frame drawn by the software renderer at 800 x 600,
// in one run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/code/ResourceManager.h"
#include "Core/code/ResourceStream.h"
#include "bench/support/RatioReporter.h"
#include "gfx/GFXFunctionTable.h"
#include "gfx/GFXMemSurface.h"
#include "gfx/GFXPalette.h"
#include "gfx/GFXSurface.h"
#include "services/frame/GameGlobals.h"
#include "services/prefs/Preferences.h"
#include "simview/objects/TDPlaneObject.h"
#include "simview/objects/TDShapeObject.h"
#include "simview/scene/SimViewport.h"
#include "simview/scene/ViewController.h"
#include "world/database/EntityWorld.h"
#include "world/wind/Wind.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kAircraft = 60, kGroundObjects = 2000;

// Behind and above the formation, looking along it.
struct Eye : ViewController {
  void update(SimViewport& v) override {
    v.setViewPosition(Point3F(0, -400, 1600));
    v.setViewAngles(EulerF(-0.15f, 0, 0));
  }
};

struct Scene {
  ResourceManager manager;
  EntityWorld world;
  std::unique_ptr<GFXSurface> surface;
  std::unique_ptr<GFXPalette> palette;
  GFXFunctionTable quiet{};
  SimViewport* viewport = nullptr;
  std::vector<TDShapeObject*> objects;
  float t = 0;

  explicit Scene(bool draw) {
    const std::string data = std::string(ULMARA_GAME_DIR) + "/data";
    manager.setSearchPath(data.c_str());
    ResourceStream::addSearchPath(data.c_str());
    TDShapeObject::setResourceManager(&manager);
    gameGlobals().setEntityWorld(&world);
    setPreferenceUInt32(PREF_CLOUDS, 1);
    initWindFromSeason();
    setWindLevel(4);  // three cloud layers
    surface.reset(GFXMemSurface::create(kWidth, kHeight, 8));
    palette.reset(GFXPalette::loadFile((data + "/skypal04.ppl").c_str()));
    if (palette) surface->setPaletteAll(palette.get(), 1);
    if (!draw) {
      // The drawing entries do nothing; the state entries stay.
      quiet = *surface->getFunctionTable();
      quiet.clear = [](GFXSurface*, uint8_t) {};
      quiet.drawPoint = [](GFXSurface*, const Point2I*, float, uint8_t) {};
      quiet.drawLine = [](GFXSurface*, const Point2I*, const Point2I*, uint8_t) {};
      quiet.fillRect = [](GFXSurface*, const RectI*, float, uint8_t) {};
      quiet.addVertex = [](GFXSurface*, const Point3F*, uint32_t) {};
      quiet.addVertexTex = [](GFXSurface*, const Point3F*, const float*, uint32_t) {};
      quiet.addVertexColor = [](GFXSurface*, const Point3F*, const float*, uint32_t) {};
      quiet.addVertexFull = [](GFXSurface*, const Point3F*, const float*, const float*, uint32_t) {
      };
      quiet.drawPoly = [](GFXSurface*) {};
      surface->functionTable = &quiet;
    }
    TDShapeObject::preloadBulletHoles();
    viewport = SimViewport::create(surface.get(), nullptr, 1.2f, 0.06f, true);
    SimViewport::setCurrent(viewport);
    viewport->resize(kWidth, kHeight);
    viewport->setController(std::make_unique<Eye>());
    for (int i = 0; i < kAircraft; ++i) {
      auto* plane = new TDPlaneObject;
      plane->loadShape("Bf109F.qzs");
      plane->setPosition(Point3F(float(i % 10) * 40 - 180, float(i / 10) * 60, 1500));
      plane->setTransform(EulerF(0, 0, 0));
      objects.push_back(plane);
    }
    for (int i = 0; i < 500; ++i)
      objects[size_t(i % kAircraft)]->addBulletHole(0, Point3F(0, float(i % 7) * 0.3f, 0.5f),
                                                    Point3F(0, 0, 1));
    for (int i = 0; i < kGroundObjects; ++i) {
      auto* o = new TDShapeObject("bomb1.qzs");
      o->setPosition(Point3F(float(i % 50) * 80 - 2000, float(i / 50) * 80, 0));
      o->setTransform(EulerF(0, 0, float(i) * 0.1f));
      objects.push_back(o);
    }
  }
  ~Scene() {
    for (TDShapeObject* o : objects) delete o;
    delete viewport;
    TDPlaneObject::releaseEffectShapes();
    TDShapeObject::shutdown();
    gameGlobals().setEntityWorld(nullptr);
    TDShapeObject::setResourceManager(nullptr);
  }

  void frame() {
    t += 0.05f;
    for (size_t i = 0; i < objects.size(); ++i) {
      if (i < size_t(kAircraft)) {
        auto* plane = static_cast<TDPlaneObject*>(objects[i]);
        plane->setAileron(50.0f * std::sin(t + float(i)));
        plane->setPropellerSpeed(80.0f);
      }
      objects[i]->update(0.05f);
      objects[i]->queueForRender();
    }
    viewport->render(0.05f, false);
  }
};

void runScene(benchmark::State& state, bool draw) {
  Scene scene(draw);
  if (!scene.viewport) return state.SkipWithError("no viewport");
  for (auto _ : state) scene.frame();
  size_t loaded = 0;
  for (const TDShapeObject* o : scene.objects) loaded += o->testFlag(TDShapeObject::kShapeLoaded);
  state.counters["objects"] = double(scene.objects.size());
  state.counters["loaded"] = double(loaded);
}

void BM_SceneViewOnly(benchmark::State& state) { runScene(state, false); }
void BM_SceneSoftware800x600(benchmark::State& state) { runScene(state, true); }

BENCHMARK(BM_SceneViewOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneSoftware800x600)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_RATIO("the view alone against the whole software frame", "BM_SceneViewOnly",
                "BM_SceneSoftware800x600");
