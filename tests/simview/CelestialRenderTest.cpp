// The stars, the sun and the moon on a recording surface: a star's pixels by
// its brightness, nothing for a body behind the viewer, the sun's bitmap
// around its place, and the whole sky's world drawn in one call.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SimviewTestSupport.h"
#include "gfx/GFXBitmap.h"
#include "shapes/camera/Camera.h"
#include "shapes/render/RenderContext.h"
#include "simview/scene/SimViewport.h"
#include "simview/sky/CelestialRender.h"
#include "tests/shapes/RecordingSurface.h"
#include "world/database/EntityWorld.h"
#include "world/sky/CelestialObject.h"
#include "world/sky/PlanetaryObject.h"
#include "world/sky/SunMoon.h"

namespace {

constexpr float kFar = 13000000.0f;  // metres: the sphere of the sky

// The viewer at the origin looking north, a frame begun.
struct SkyBodies : simviewtest::NorthView {
  void SetUp() override {
    NorthView::SetUp();
    PlanetaryObject::setResources(&manager);
  }
  void TearDown() override {
    PlanetaryObject::setResources(nullptr);
    NorthView::TearDown();
  }
  QZ::Camera& camera() { return *viewport->getCamera(); }

  std::vector<std::string> points() const {
    std::vector<std::string> out;
    for (const std::string& c : surface.calls)
      if (c.rfind("point ", 0) == 0) out.push_back(c);
    return out;
  }
};

TEST_F(SkyBodies, AStarIsAPixelASquareOrACrossOfItsColour) {
  struct Case {
    uint32_t sizeClass;
    std::vector<std::pair<int, int>> offsets;
  };
  const Case cases[] = {
      {1, {{0, 0}}},
      {2, {{0, 0}, {0, -1}, {1, 0}, {1, -1}}},
      {3, {{0, 0}, {0, -1}, {1, 0}, {-1, 0}, {0, 1}}},
  };
  for (const Case& c : cases) {
    CelestialObject star;
    star.setStarLook(c.sizeClass, 243);
    star.setPosition(Point3F(0, kFar, 0));
    surface.calls.clear();
    ASSERT_TRUE(skyview::renderStar(star, camera(), surface)) << c.sizeClass;
    const std::vector<std::string> got = points();
    ASSERT_EQ(got.size(), c.offsets.size()) << c.sizeClass;
    // The first pixel is the star's own, at the screen's centre.
    int x = 0, y = 0, colour = 0;
    ASSERT_EQ(std::sscanf(got[0].c_str(), "point %d %d %d", &x, &y, &colour), 3);
    EXPECT_NEAR(x, 160, 1);
    EXPECT_NEAR(y, 120, 1);
    for (size_t i = 0; i < got.size(); ++i) {
      const std::string want = "point " + std::to_string(x + c.offsets[i].first) + " " +
                               std::to_string(y + c.offsets[i].second) + " 243";
      EXPECT_EQ(got[i], want) << c.sizeClass;
    }
  }
}

TEST_F(SkyBodies, NothingOfABodyBehindTheViewerShows) {
  CelestialObject star;
  star.setStarLook(3, 242);
  star.setPosition(Point3F(0, -kFar, 0));
  EXPECT_FALSE(skyview::renderStar(star, camera(), surface));
  Sun sun;
  ASSERT_TRUE(sun.hasBitmap());
  sun.setPosition(Point3F(0, -kFar, 0));
  EXPECT_FALSE(skyview::renderPlanetary(sun, camera(), surface));
  EXPECT_TRUE(points().empty());
  EXPECT_TRUE(surface.polygons.empty());
}

TEST_F(SkyBodies, TheSunIsItsBitmapAroundItsPlace) {
  Sun sun;
  ASSERT_TRUE(sun.hasBitmap());
  sun.setPosition(Point3F(kFar * 0.2f, kFar, 0));  // right of the centre
  ASSERT_TRUE(skyview::renderPlanetary(sun, camera(), surface));
  ASSERT_EQ(surface.polygons.size(), 1u);
  const auto& quad = surface.polygons[0].vertices;
  ASSERT_EQ(quad.size(), 4u);
  const float width = quad[1].x - quad[0].x, height = quad[3].y - quad[0].y;
  EXPECT_FLOAT_EQ(width, float(sun.getBitmap()->width));
  EXPECT_FLOAT_EQ(height, float(sun.getBitmap()->height));
  EXPECT_GT((quad[0].x + quad[1].x) / 2, 160.0f);
  EXPECT_NEAR((quad[0].y + quad[3].y) / 2, 120.0f, 0.5f);
}

TEST_F(SkyBodies, TheWholeSkyOfTheWorldInOneCall) {
  EntityWorld world;
  CelestialObject::setWorld(&world);
  auto* ahead = new CelestialObject;
  auto* behind = new CelestialObject;
  auto* sun = new Sun;
  ahead->setPosition(Point3F(0, kFar, 0));
  behind->setPosition(Point3F(0, -kFar, 0));
  sun->setPosition(Point3F(-kFar * 0.1f, kFar, kFar * 0.1f));
  for (CelestialObject* body : {ahead, behind, static_cast<CelestialObject*>(sun)}) world.add(body);
  EXPECT_EQ(skyview::renderCelestialBodies(camera(), surface), 2);
  EXPECT_EQ(points().size(), 1u);
  EXPECT_EQ(surface.polygons.size(), 1u);
  CelestialObject::deleteAll();
  CelestialObject::setWorld(nullptr);
}

}  // namespace
