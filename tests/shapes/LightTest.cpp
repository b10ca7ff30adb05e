/*
 * Checks the colour that lights add at a vertex, how point lights are classed by distance, and how
 * a light set copes with removal. Lights are configured, added to a set by address, and prepared
 * for an object's bounding sphere and placement; colours are asked for after that, since the local
 * queries depend on the prepared state. One test prepares a light directly, without a set, to look
 * at its point mode alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shapes/lights/Light.h"
#include "shapes/lights/LightSet.h"

namespace {

using QZ::Light;
using QZ::LightSet;

TMat3F identityMatrix() {
  TMat3F m;
  m.identity();
  return m;
}

TEST(Lights, EachTypeAddsItsShareOfTheColour) {
  // The sine of 60 degrees, so {s, 0, 0.5} has length 1 and makes a cosine of 0.5 with the
  // vertical.
  const float s = std::sqrt(3.0f) / 2;
  struct Case {
    const char* what;
    int32_t type;
    Point3F normal;
    // expected is the light's own share for a colour channel of 1, before the ambient is added and
    // the sum clamped.
    float ambient, expected;
  } const cases[] = {
      {"Lambert, head-on", Light::kDirectional, {0, 0, 1}, 0, 1},
      {"Lambert, at 60 degrees", Light::kDirectional, {s, 0, 0.5f}, 0, 0.5f},
      {"Lambert, facing away: ambient only", Light::kDirectional, {0, 0, -1}, 0.25f, 0},
      {"soft at k = 0.5", Light::kDirectionalSoft, {s, 0, 0.5f}, 0, 0.875f},
      {"soft, edge on", Light::kDirectionalSoft, {1, 0, 0}, 0, 0},
      {"wrap, edge on", Light::kDirectionalWrap, {1, 0, 0}, 0, 0.5f},
      {"wrap, facing away", Light::kDirectionalWrap, {0, 0, -1}, 0, 0},
      {"ambient and a head-on light clamp at 1", Light::kDirectional, {0, 0, 1}, 0.5f, 1},
      {"type 0", 0, {0, 0, 1}, 0.1f, 0},
      {"type 3", 3, {0, 0, 1}, 0.1f, 0},
      {"type 4", 4, {0, 0, 1}, 0.1f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Light light;
    light.setType(c.type);
    // Three different channels, so that a swapped or unscaled one shows.
    light.setColor(1, 0.5f, 0.25f);
    // The direction is the way the light travels, so a normal of {0, 0, 1} meets it head-on.
    light.setDirection({0, 0, -1});  // the sun straight overhead
    LightSet set;
    set.setAmbient({c.ambient, c.ambient, c.ambient});
    set.addLight(&light);
    set.prepareForObject({0, 0, 0}, 1, identityMatrix());
    Point3F colour;
    set.computeColorLocal({0, 0, 0}, c.normal, colour);
    // The clamp is per channel: with ambient 0.5 and a full share, red is 1.5 cut to 1, green is
    // exactly 1 and blue stays at 0.75.
    EXPECT_NEAR(colour.x, std::fmin(c.ambient + c.expected, 1), 1e-5f);
    EXPECT_NEAR(colour.y, std::fmin(c.ambient + c.expected * 0.5f, 1), 1e-5f);
    EXPECT_NEAR(colour.z, std::fmin(c.ambient + c.expected * 0.25f, 1), 1e-5f);
  }
}

TEST(Lights, ATurnedObjectIsLitAsItsWorldPositionWouldBe) {
  // The object turned about two axes and moved; the sun slanting in; a point light near by.
  TMat3F placement(EulerF(0.4f, -0.7f, 1.1f), Point3F(30, -20, 5));
  Light sun, flash;
  sun.setType(Light::kDirectional);
  sun.setColor(0.6f, 0.6f, 0.5f);
  Point3F direction{0.3f, 0.5f, -0.8f};
  // The squared length is 0.98 as written, so it is brought to 1 first.
  sun.setDirection(direction.normalize());
  flash.setType(Light::kPoint);
  flash.setColor(1, 0.4f, 0);
  // Offset (3, 2, 4) from the object's centre, about 5.4 away for a sphere of radius 3: close
  // enough to be classed as near.
  flash.setPosition({33, -18, 9});
  flash.setAttenuation(0, 0, 0.05f);
  flash.setRange(100);
  LightSet set;
  set.setAmbient({0.1f, 0.1f, 0.1f});
  set.addLight(&sun);
  set.addLight(&flash);
  set.prepareForObject({0, 0, 0}, 3, placement);
  // Read from the caller's own light: preparing the set has prepared the lights added to it.
  EXPECT_EQ(flash.pointMode(), Light::kNearObject);

  const Point3F vertices[] = {{1, 0, 0}, {0, 2, 0}, {-1, -1, 1}, {0.5f, 0.5f, -2}};
  const Point3F normals[] = {{1, 0, 0}, {0, 1, 0}, {-0.577f, -0.577f, 0.577f}, {0, 0, -1}};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    Point3F local, world, worldPoint, worldNormal;
    set.computeColorLocal(vertices[i], normals[i], local);
    mulPointByMatrix(vertices[i], placement, worldPoint);
    // Normals are only rotated; adding the translation would spoil a direction.
    mulPointByRotation(normals[i], placement, worldNormal);
    set.computeColor(worldPoint, worldNormal, world);
    EXPECT_NEAR(local.x, world.x, 1e-4f);
    EXPECT_NEAR(local.y, world.y, 1e-4f);
    EXPECT_NEAR(local.z, world.z, 1e-4f);
  }
}

// The sphere has radius 10 and the range is 100. At 50 the sphere spans 40 to 60, wholly in range;
// at 95 it spans 85 to 105, across the edge; at 150 its nearest point is 140 away. With a near
// factor of 2, 15 lies under 2 * 10 and 50 does not.
TEST(Lights, PointLightsAreClassifiedByTheObjectsSphere) {
  struct Case {
    const char* what;
    float distance;  // of the light from the centre, along x
    Light::PointMode mode;
  } const cases[] = {
      {"within the near factor", 15, Light::kNearObject},
      {"far: one attenuation for all", 50, Light::kFarObject},
      {"its range ends inside the sphere", 95, Light::kFarAtRangeEdge},
      {"out of range", 150, Light::kOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Light light;
    light.nearFactor = 2;
    light.setType(Light::kPoint);
    light.setColor(1, 1, 1);
    light.setAttenuation(0, 0.05f, 0);
    light.setRange(100);
    light.setPosition({c.distance, 0, 0});
    light.prepare({0, 0, 0}, 10, identityMatrix());
    EXPECT_EQ(light.pointMode(), c.mode);
    // addLocal adds to what the colour holds, so both start at zero.
    Point3F facing{0, 0, 0}, facingAway{0, 0, 0};
    light.addLocal({9, 0, 0}, {1, 0, 0}, facing);
    light.addLocal({9, 0, 0}, {-1, 0, 0}, facingAway);
    EXPECT_EQ(facingAway.x, 0);
    if (c.mode == Light::kOutOfRange) {
      EXPECT_EQ(facing.x, 0);
    }
    if (c.mode == Light::kFarObject) {
      // 1 / trunc(a(d)), the same for every vertex facing the light.
      Point3F other{0, 0, 0};
      // This vertex is about 59 from the light and the first one 41, so equal results need one
      // attenuation and one direction for both.
      light.addLocal({-9, 3, 0}, {1, 0, 0}, other);
      EXPECT_GT(facing.x, 0);
      EXPECT_FLOAT_EQ(other.x, facing.x);
    }
    if (c.mode == Light::kFarAtRangeEdge) {
      // Beyond the range nothing; within it the far attenuation.
      Point3F beyond{0, 0, 0};
      // 104 from the light, past the range, while the vertex at x = 9 is 86 away and still lit.
      light.addLocal({-9, 0, 0}, {1, 0, 0}, beyond);
      EXPECT_EQ(beyond.x, 0);
      EXPECT_GT(facing.x, 0);
    }
  }
}

TEST(Lights, RemovingALightMovesTheLastIntoItsPlace) {
  Light a, b, c, stranger;
  for (Light* l : {&a, &b, &c}) {
    l->setType(Light::kDirectional);
    l->setDirection({0, 0, -1});
  }
  // Each subset of 0.1, 0.2 and 0.4 has a different sum, so the total tells which lights remain.
  a.setColor(0.1f, 0, 0);
  b.setColor(0.2f, 0, 0);
  c.setColor(0.4f, 0, 0);
  LightSet set;
  set.addLight(&a);
  set.addLight(&b);
  set.addLight(&c);
  // A light that was not added leaves the set as it was.
  set.removeLight(&stranger);
  EXPECT_EQ(set.lightCount(), 3);
  set.removeLight(&a);
  EXPECT_EQ(set.lightCount(), 2);
  set.prepareForObject({0, 0, 0}, 1, identityMatrix());
  Point3F colour;
  set.computeColorLocal({0, 0, 0}, {0, 0, 1}, colour);
  // 0.2 + 0.4: b and c remain. Had the count dropped without c moving into a's place, the sum
  // would be 0.1 + 0.2.
  EXPECT_NEAR(colour.x, 0.6f, 1e-6f);
  // The colour still holds 0.6 from the query before; getting 0.6 again and not 1.2 shows that it
  // is overwritten.
  set.computeColorLocalNoNormal({0, 0, 0}, colour);
  EXPECT_NEAR(colour.x, 0.6f, 1e-6f);  // unlit: each light's whole colour
}

}  // namespace
