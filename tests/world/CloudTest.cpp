#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Core/code/ResourceManager.h"
#include "gfx/GFXBitmap.h"
#include "shapes/camera/Camera.h"
#include "shapes/materials/MaterialList.h"
#include "tests/shapes/RecordingSurface.h"
#include "world/clouds/Cloud.h"
#include "world/clouds/CloudDisc.h"
#include "world/clouds/CloudSheet.h"
#include "world/database/EntityWorld.h"
#include "world/entity/ObjectClass.h"

namespace {

class CloudTest : public ::testing::Test {
 protected:
  void SetUp() override { Cloud::setWorld(&world); }
  void TearDown() override {
    if (Cloud::getWorld()) Cloud::deleteAll();
  }
  EntityWorld world;
};

TEST(CloudDisc, CornersRingsAndHaze) {
  cloudDisc::build();
  // Sector 2 spans pi/2 to 3 pi/4; ring 1 spans 3000 to 6000.
  const CloudDiscVertex* c = cloudDisc::cell(2, 1);
  const float a = 2 * 0.7853982f, b = 3 * 0.7853982f;
  const struct {
    float radius, angle, factor;
  } expected[] = {{3000, b, 1}, {6000, b, 2}, {6000, a, 2}, {3000, a, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(c[i].position.x, expected[i].radius * std::cos(expected[i].angle), 0.01f) << i;
    EXPECT_NEAR(c[i].position.y, expected[i].radius * std::sin(expected[i].angle), 0.01f) << i;
    EXPECT_EQ(c[i].position.z, 0.0f);
    EXPECT_NEAR(c[i].u, expected[i].factor * std::cos(expected[i].angle) + 0.5f, 1e-5f);
    EXPECT_NEAR(c[i].v, expected[i].factor * std::sin(expected[i].angle) + 0.5f, 1e-5f);
    EXPECT_NEAR(c[i].haze, expected[i].radius / 18000.0f, 1e-4f);
  }
  // The centre has no haze; from 17100 on it stays at 0.95, out to the rim at 36000.
  EXPECT_EQ(cloudDisc::cell(5, 0)[0].haze, 0.0f);
  EXPECT_NEAR(cloudDisc::cell(0, 11)[1].position.x, 36000.0f * std::cos(0.7853982f), 0.01f);
  EXPECT_FLOAT_EQ(cloudDisc::cell(7, 11)[1].haze, 0.95f);
  EXPECT_FLOAT_EQ(cloudDisc::cell(7, 6)[0].haze, 0.95f);
}

TEST(CloudDisc, RingAlphaOffsetAndWinding) {
  const float alphas[12] = {0.75f, 0.75f, 0.75f, 0.625f, 0.5f, 0.375f, 0.25f, 0.125f, 0, 0, 0, 0};
  for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(cloudDisc::ringAlpha(k), alphas[k]) << k;

  const struct {
    float x, du;
  } offsets[] = {{-1, -0.0005859375f},
                 {1706, 0},
                 {1707, 0.0005859375f},
                 {-1705.9f, -1705 * 0.0005859375f},
                 {0.9f, 0}};
  for (const auto& o : offsets) {
    float du = 9, dv = 9;
    cloudDisc::textureOffset(o.x, 3412.0f, &du, &dv);
    EXPECT_FLOAT_EQ(du, o.du) << o.x;
    EXPECT_EQ(dv, 0.0f);
  }

  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(cloudDisc::cornerFor(c, 500.0f, 500.0f), c);  // level with the layer: as stored
    EXPECT_EQ(cloudDisc::cornerFor(c, 900.0f, 500.0f), c);
    EXPECT_EQ(cloudDisc::cornerFor(c, 499.0f, 500.0f), 3 - c);
  }
}

TEST_F(CloudTest, LayersRaiseTheHighestAltitudeAndStandInTheWorld) {
  const struct {
    float altitude, highest;
  } steps[] = {{-10, 0}, {0, 0}, {1200, 1200}, {800, 1200}, {3000, 3000}};
  for (const auto& s : steps) {
    Cloud* layer = Cloud::addLayer("scud0.bmp", s.altitude);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(Cloud::getHighestLayerAltitude(), s.highest) << s.altitude;
    EXPECT_EQ(layer->getPosition()->z, s.altitude);
    EXPECT_EQ(layer->getSheet()->getAltitude(), s.altitude);
  }
  EXPECT_EQ(world.getClassCount(kClassClouds), 5u);
  Cloud::deleteLayers();
  EXPECT_EQ(world.getClassCount(kClassClouds), 0u);
  EXPECT_EQ(Cloud::getHighestLayerAltitude(), 0.0f);
  EXPECT_TRUE(Cloud::hasPool());
  Cloud::deleteAll();
  EXPECT_FALSE(Cloud::hasPool());
  EXPECT_EQ(Cloud::getWorld(), nullptr);
}

TEST_F(CloudTest, TheMaterialKeepsThirtyOneCharactersOfTheName) {
  const std::string name(40, 'c');
  Cloud* layer = Cloud::addLayer(name.c_str(), 1000.0f);
  const QZ::MaterialList::Material& m = layer->getSheet()->getMaterials()[0];
  EXPECT_EQ(std::string(m.textureName), name.substr(0, 31));
  EXPECT_EQ(m.flags, 0x403u);
  EXPECT_EQ(layer->getSheet()->getMaterials().getMaterialCount(), 1);
  EXPECT_EQ(layer->getSheet()->getMaterials().getDetailCount(), 1);
}

TEST_F(CloudTest, AKeptLayerOutlivesDeleteLayersButNotTheEndOfThePool) {
  Cloud* kept = Cloud::addLayer("scud0.bmp", 1000.0f);
  Cloud::addLayer("scud0.bmp", 2000.0f);
  kept->addReference(nullptr);
  Cloud::deleteLayers();
  ASSERT_EQ(world.getClassCount(kClassClouds), 1u);
  EXPECT_EQ(world.getClassHead(kClassClouds), kept);
  // The pool is about to go: the kept cloud leaves the world too, rather
  // than stay linked in freed memory (ASan would catch the world's walk).
  Cloud::deleteAll();
  EXPECT_EQ(world.getClassCount(kClassClouds), 0u);
  EXPECT_EQ(world.getClassHead(kClassClouds), nullptr);
}

TEST_F(CloudTest, ANewSheetAfterAnOldOneWentRebuildsTheSameTable) {
  Cloud* first = Cloud::addLayer("scud0.bmp", 1000.0f);
  std::vector<CloudDiscVertex> before(cloudDisc::cell(0, 0), cloudDisc::cell(0, 0) + 384);
  world.remove(first, false);
  first->destroy();
  EXPECT_FALSE(cloudDisc::isBuilt());
  Cloud::addLayer("scud0.bmp", 500.0f);
  EXPECT_TRUE(cloudDisc::isBuilt());
  EXPECT_EQ(std::memcmp(before.data(), cloudDisc::cell(0, 0), sizeof(CloudDiscVertex) * 384), 0);
}

// The sheet drawn on a recording surface in a display mode, with a texture
// of its own (no resource manager here).
struct DrawnSheet {
  shapetest::RecordingSurface recording{640, 480};
  QZ::PerspectiveCamera camera{RectI{0, 0, 639, 479}, RectF{-1, 0.75f, 1, -0.75f}, 1, 100000};
  std::unique_ptr<GFXBitmap> bitmap{GFXBitmap::create(16, 16, 8)};
  ResourceObject texture;

  DrawnSheet(Cloud* layer, int mode, float viewZ) {
    texture.object = bitmap.get();
    QZ::MaterialList& materials = layer->getSheet()->getMaterials();
    materials[0].texture = &texture;
    CloudView view;
    view.surface = &recording;
    view.camera = &camera;
    view.position.set(100.0f, 200.0f, viewZ);
    view.displayMode = mode;
    layer->getSheet()->render(view);
    materials[0].texture = nullptr;
  }
  size_t count(const std::string& call) const {
    return size_t(std::count(recording.calls.begin(), recording.calls.end(), call));
  }
};

TEST_F(CloudTest, WithoutItsTextureASheetDrawsNothing) {
  shapetest::RecordingSurface recording(640, 480);
  QZ::PerspectiveCamera camera(RectI{0, 0, 639, 479}, RectF{-1, 0.75f, 1, -0.75f}, 1, 100000);
  Cloud* layer = Cloud::addLayer("scud0.bmp", 1000.0f);
  CloudView view;
  view.surface = &recording;
  view.camera = &camera;
  for (int mode : {1, 5}) {
    view.displayMode = mode;
    layer->getSheet()->render(view);
  }
  EXPECT_TRUE(recording.polygons.empty());
}

TEST_F(CloudTest, EveryRendererDrawsTheHeapsKeyedWithTexturePairsItTakesWithoutWrapping) {
  Cloud* layer = Cloud::addLayer("scud0.bmp", 1000.0f);
  for (int mode : {0, 1, 2, 4, 5}) {
    for (float viewZ : {0.0f, 2000.0f}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << viewZ);
      DrawnSheet drawn(layer, mode, viewZ);
      EXPECT_FALSE(drawn.recording.polygons.empty());
      EXPECT_EQ(drawn.count("wrap 1"), 0u);
      EXPECT_GT(drawn.count("transparent 1"), 0u);
      // Drawing ends opaque and whole, for what follows.
      const auto& calls = drawn.recording.calls;
      ASSERT_GE(calls.size(), 2u);
      EXPECT_EQ(calls[calls.size() - 2], "alpha 0");
      EXPECT_EQ(calls.back(), "transparent 0");
      for (const auto& polygon : drawn.recording.polygons)
        for (const auto& v : polygon.vertices) {
          ASSERT_TRUE(v.hasUv);
          EXPECT_GE(v.u, -1e-4f);
          EXPECT_LE(v.u, 1.0f + 1e-4f);
          EXPECT_GE(v.v, -1e-4f);
          EXPECT_LE(v.v, 1.0f + 1e-4f);
        }
    }
  }
}

TEST_F(CloudTest, HardwareSheetsFadeTowardsTheRimAndSoftwareOnesBlendThroughThePalette) {
  Cloud* layer = Cloud::addLayer("scud0.bmp", 1000.0f);
  DrawnSheet hardware(layer, 5, 0.0f);
  std::vector<std::string> alphas;
  for (const std::string& call : hardware.recording.calls)
    if (call.rfind("constant ", 0) == 0) alphas.push_back(call);
  ASSERT_FALSE(alphas.empty());
  EXPECT_NE(std::find(alphas.begin(), alphas.end(), "constant 0.750"), alphas.end());
  EXPECT_NE(std::find(alphas.begin(), alphas.end(), "constant 0.125"), alphas.end());
  EXPECT_EQ(std::find(alphas.begin(), alphas.end(), "constant 0.000"), alphas.end());
  for (const auto& polygon : hardware.recording.polygons)
    for (const auto& v : polygon.vertices) {
      EXPECT_LE(v.red, 1.0f);
      EXPECT_LE(v.fog, 0.95f + 1e-5f);
    }
  EXPECT_GT(hardware.count("alpha 1"), 0u);
  EXPECT_EQ(hardware.count("alpha 4"), 0u);

  DrawnSheet software(layer, 1, 0.0f);
  EXPECT_GT(software.count("alpha 4"), 0u);
  EXPECT_EQ(software.count("alpha 1"), 0u);
  EXPECT_EQ(software.count("constant 0.750"), 0u);
}

}  // namespace
