#include <gtest/gtest.h>

#include <cmath>

#include "shapes/camera/Camera.h"

namespace {

using QZ::Camera;
using QZ::OrthographicCamera;
using QZ::PerspectiveCamera;
using QZ::TransformedPoint;
using namespace QZ::visibility;

const RectI kScreen(0, 0, 639, 479);
const RectF kWindow(-1, 0.75f, 1, -0.75f);  // on the near plane, 1 m ahead

TMat3F translation(float x, float y, float z) {
  TMat3F m;
  m.identity();
  m.translation = {x, y, z};
  m.flags = TMat3F::HasTranslation;
  return m;
}

// Rotation about z by a quarter turn (x -> y) then a move.
TMat3F quarterTurn(const Point3F& move) {
  TMat3F m;
  m.identity();
  m.m[0][0] = 0;
  m.m[0][1] = 1;
  m.m[1][0] = -1;
  m.m[1][1] = 0;
  m.translation = move;
  m.flags = TMat3F::HasRotation | TMat3F::HasTranslation;
  return m;
}

void expectNear(const TMat3F& a, const TMat3F& b) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-5f) << i << "," << j;
  EXPECT_NEAR(a.translation.x, b.translation.x, 1e-4f);
  EXPECT_NEAR(a.translation.y, b.translation.y, 1e-4f);
  EXPECT_NEAR(a.translation.z, b.translation.z, 1e-4f);
}

TEST(Camera, PerspectiveProjectsKnownPointsWhereverTheCameraStands) {
  // The camera stands at (100, 200, 50) and looks along world +x: its right is world -y.
  TMat3F placement;
  placement.identity();
  placement.m[0][0] = 0;
  placement.m[0][1] = -1;
  placement.m[1][0] = 1;
  placement.m[1][1] = 0;
  placement.translation = {100, 200, 50};
  placement.flags = TMat3F::HasRotation | TMat3F::HasTranslation;
  TMat3F view = placement;
  view.inverse();

  PerspectiveCamera camera(kScreen, kWindow, 1, 1000);
  camera.setTransform(view);
  expectNear(camera.cameraMatrix(), placement);
  camera.lock();
  struct Case {
    const char* what;
    Point3F offset;  // from the camera, in camera space (right, ahead, up)
    float screenX, screenY;
  } const cases[] = {
      {"straight ahead", {0, 10, 0}, 319.5f, 239.5f},
      {"half way to the right edge", {5, 10, 0}, 479.25f, 239.5f},
      {"on the upper edge", {0, 10, 7.5f}, 319.5f, 0},
      {"half way to the lower left corner", {-10, 20, -7.5f}, 159.75f, 359.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Point3F world{100 + c.offset.y, 200 - c.offset.x, 50 + c.offset.z};
    TransformedPoint byTransform{}, byProjector{};
    camera.transformPoint(world, byTransform);
    ASSERT_EQ(byTransform.flags, kInside);
    camera.project(byTransform);
    ASSERT_EQ(camera.projectPoints(1, &world, &byProjector), kInside);
    for (const TransformedPoint& p : {byTransform, byProjector}) {
      EXPECT_EQ(p.flags, kProjected);
      EXPECT_NEAR(p.screenX, c.screenX, 1e-3f);
      EXPECT_NEAR(p.screenY, c.screenY, 1e-3f);
      EXPECT_NEAR(p.depth, 1 / c.offset.y, 1e-6f);
    }
  }
  camera.unlock();
}

TEST(Camera, OrthographicProjectsByPositionAloneAndDepthRunsFromNearToFar) {
  OrthographicCamera camera(kScreen, RectF(-100, 75, 100, -75), 1, 1001);
  camera.lock();
  struct Case {
    Point3F p;
    float screenX, screenY, depth;
  } const cases[] = {
      {{0, 1, 0}, 319.5f, 239.5f, 0},
      {{50, 501, 0}, 479.25f, 239.5f, 0.5f},
      {{50, 1001, -75}, 479.25f, 479, 1},
  };
  for (const Case& c : cases) {
    TransformedPoint p{};
    ASSERT_EQ(camera.projectPoints(1, &c.p, &p), kInside);
    EXPECT_NEAR(p.screenX, c.screenX, 1e-3f);
    EXPECT_NEAR(p.screenY, c.screenY, 1e-3f);
    EXPECT_NEAR(p.depth, c.depth, 1e-5f);
  }
  TransformedPoint p{};
  Point3F beyond{0, 1100, 0};
  EXPECT_EQ(camera.projectPoints(1, &beyond, &p), kOutside);
  EXPECT_EQ(p.flags, kFar);
}

TEST(Camera, OutcodesNameEveryPlaneFromTheTransformAndTheFirstFromTheProjector) {
  PerspectiveCamera camera(kScreen, kWindow, 1, 1000);
  camera.lock();
  struct Case {
    const char* what;
    Point3F p;
    uint32_t transformCode, projectorCode;
  } const cases[] = {
      {"on the near plane", {0, 1, 0}, kInside, kProjected},
      {"just in front of it", {0, 0.999f, 0}, kNear, kNear},
      {"on the far plane", {0, 1000, 0}, kInside, kProjected},
      {"just beyond it", {0, 1000.1f, 0}, kFar, kFar},
      {"on the right edge", {10, 10, 0}, kInside, kProjected},
      {"left", {-10.01f, 10, 0}, kLeft, kLeft},
      {"right", {10.01f, 10, 0}, kRight, kRight},
      {"above", {0, 10, 7.6f}, kAbove, kAbove},
      {"below", {0, 10, -7.6f}, kBelow, kBelow},
      {"left and above", {-20, 10, 8}, kLeft | kAbove, kLeft},
      {"near, left and above", {-20, 0.5f, 8}, kNear | kLeft | kAbove, kNear},
      {"right and below beyond far", {2000, 1500, -2000}, kFar | kRight | kBelow, kFar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TransformedPoint a{}, b{};
    camera.transformPoint(c.p, a);
    EXPECT_EQ(a.flags, c.transformCode);
    camera.projectPoints(1, &c.p, &b);
    EXPECT_EQ(b.flags, c.projectorCode);
    // Both keep the clip coordinates, inside or not.
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.z, b.z);
    EXPECT_FLOAT_EQ(a.w, b.w);
  }
}

TEST(Camera, PointSetsAreOutsideOnlyWhenAllLieBeyondOnePlane) {
  PerspectiveCamera camera(kScreen, kWindow, 1, 1000);
  camera.lock();
  TransformedPoint out[3];
  const Point3F allLeft[3] = {{-50, 10, 0}, {-60, 10, 5}, {-70, 20, -5}};
  EXPECT_EQ(camera.projectPoints(3, allLeft, out), kOutside);
  const Point3F leftAndRight[3] = {{-50, 10, 0}, {50, 10, 0}, {0, 10, 0}};
  EXPECT_EQ(camera.projectPoints(3, leftAndRight, out), kLeft | kRight);
  EXPECT_EQ(out[2].flags, kProjected);
  const Point3F inside[2] = {{0, 10, 0}, {1, 20, 1}};
  EXPECT_EQ(camera.projectPoints(2, inside, out), kInside);
}

TEST(Camera, PackedPointsAreUnsignedBytesScaledAndMoved) {
  PerspectiveCamera camera(kScreen, kWindow, 1, 1000);
  camera.lock();
  // 200 is 200, not -56: the bytes are unsigned.
  const uint8_t packed[8] = {200, 100, 0, 7, 0, 255, 128, 3};
  const Point3F scale{0.1f, 0.2f, 0.05f}, offset{-10, 5, -3.2f};
  TransformedPoint fromPacked[2], fromFloats[2];
  const Point3F floats[2] = {{200 * 0.1f - 10, 100 * 0.2f + 5, -3.2f},
                             {-10, 255 * 0.2f + 5, 128 * 0.05f - 3.2f}};
  EXPECT_EQ(camera.projectPackedPoints(2, packed, scale, offset, fromPacked),
            camera.projectPoints(2, floats, fromFloats));
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(fromPacked[i].flags, fromFloats[i].flags);
    EXPECT_NEAR(fromPacked[i].screenX, fromFloats[i].screenX, 1e-3f);
    EXPECT_NEAR(fromPacked[i].screenY, fromFloats[i].screenY, 1e-3f);
  }
}

TEST(Camera, SpheresCrossOrMissThePlanesAndInheritedCodesPassThrough) {
  // A tall window, so that a sphere can cross both side planes and neither upper nor lower one.
  PerspectiveCamera camera(kScreen, RectF(-1, 2, 1, -2), 1, 1000);
  camera.lock();
  struct Case {
    const char* what;
    Point3F centre;
    float radius;
    uint32_t code;
  } const cases[] = {
      {"inside", {0, 100, 0}, 1, kInside},
      {"across both sides", {0, 100, 0}, 80, kLeft | kRight},
      {"across the left side", {-100, 100, 0}, 1, kLeft},
      {"wholly left", {-110, 100, 0}, 5, kOutside},
      {"across the upper side", {0, 100, 200}, 1, kAbove},
      {"across the near plane", {0, 1, 0}, 0.5f, kNear},
      {"wholly behind the near plane", {0, -10, 0}, 5, kOutside},
      {"across the far plane", {0, 995, 0}, 10, kFar},
      {"wholly beyond it", {0, 1020, 0}, 10, kOutside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(camera.testSphere(c.centre, c.radius), c.code);
  }
  camera.pushVisibility(kInside);
  EXPECT_EQ(camera.testSphere({0, -10, 0}, 1), kInside);
  EXPECT_EQ(camera.testBox({0, -10, 0}, {1, -9, 1}, -1), kInside);
  camera.popVisibility();
  camera.pushVisibility(kOutside);
  EXPECT_EQ(camera.testSphere({0, 100, 0}, 1), kOutside);
  EXPECT_EQ(camera.testPoint({0, 100, 0}), kOutside);
  camera.popVisibility();
  EXPECT_EQ(camera.testPoint({0, 100, 0}), kInside);
  EXPECT_EQ(camera.testPoint({0, 0.5f, 0}), kOutside);
}

TEST(Camera, BoxesAreTestedOnlyAgainstTheInheritedPlanesAndByTheirOwnExtent) {
  PerspectiveCamera camera(kScreen, RectF(-1, 2, 1, -2), 1, 1000);
  camera.lock();
  struct Case {
    const char* what;
    uint32_t inherited;
    Point3F lo, hi;
    float far;
    uint32_t code;
  } const cases[] = {
      {"inside", kTestAll, {-1, 99, -1}, {1, 101, 1}, -1, kInside},
      {"across the near plane", kTestAll, {-0.1f, 0.5f, -0.1f}, {0.1f, 1.5f, 0.1f}, -1, kNear},
      {"wholly right", kTestAll, {200, 100, -1}, {210, 101, 1}, -1, kOutside},
      // Its sphere (radius 80) crosses both sides; the box, long along the depth, crosses none.
      {"long and thin along the depth",
       kTestAll,
       {-0.1f, 20, -0.1f},
       {0.1f, 180, 0.1f},
       -1,
       kInside},
      // Its sphere crosses the left plane; its extent along that plane's normal does not reach.
      {"across the left side", kTestAll, {-105, 99, -1}, {-95, 101, 1}, -1, kLeft},
      {"across near, only left inherited",
       kLeft,
       {-0.1f, 0.5f, -0.1f},
       {0.1f, 1.5f, 0.1f},
       -1,
       kInside},
      {"across left, left inherited", kLeft, {-105, 99, -1}, {-95, 101, 1}, -1, kLeft},
      {"beyond a far distance of its own", kTestAll, {-1, 599, -1}, {1, 601, 1}, 500, kOutside},
      {"across that far distance", kTestAll, {-1, 499, -1}, {1, 501, 1}, 500, kFar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera.pushVisibility(c.inherited);
    EXPECT_EQ(camera.testBox(c.lo, c.hi, c.far), c.code);
    camera.popVisibility();
  }
  // The box turned a quarter by the object's placement: its long side now runs across the view.
  camera.pushTransform(quarterTurn({0, 100, 0}));
  EXPECT_EQ(camera.testBox({-0.1f, -120, -0.1f}, {0.1f, 120, 0.1f}, -1), kLeft | kRight);
  camera.popTransform();
}

TEST(Camera, TheStackMultipliesLikeDirectProductsAndLockAndUnlockBalance) {
  PerspectiveCamera camera(kScreen, kWindow, 1, 1000);
  const TMat3F view = quarterTurn({-3, 4, 5});
  camera.setTransform(view);
  const auto depthBefore = camera.transformStack().depth();
  camera.lock();
  expectNear(camera.getTopTransform(), view);

  const TMat3F placement = quarterTurn({10, 20, 30});
  camera.pushTransform(placement);
  TMat3F expected;
  mulMatrix(placement, view, expected);
  expectNear(camera.getTopTransform(), expected);

  // A point's projection uses the new top at once.
  const Point3F p{1, 2, 3};
  Point3F inCamera;
  mulPointByMatrix(p, expected, inCamera);
  TransformedPoint a{};
  camera.transformPoint(p, a);
  EXPECT_NEAR(a.w, inCamera.y, 1e-4f);

  camera.pushTranslation({7, 0, 0});
  Point3F moved;
  mulPointByMatrix(Point3F{7, 0, 0}, expected, moved);
  EXPECT_NEAR(camera.getTopTransform().translation.x, moved.x, 1e-4f);
  EXPECT_NEAR(camera.getTopTransform().translation.y, moved.y, 1e-4f);
  EXPECT_NEAR(camera.getTopTransform().m[0][1], expected.m[0][1], 1e-6f);
  camera.popTransform();
  camera.popTransform();
  camera.transformPoint(p, a);
  Point3F viewed;
  mulPointByMatrix(p, view, viewed);
  EXPECT_NEAR(a.w, viewed.y, 1e-4f);

  camera.unlock();
  EXPECT_EQ(camera.transformStack().depth(), depthBefore);
  EXPECT_FALSE(camera.isLocked());
  // The base never goes: a pop too many leaves the identity on top.
  camera.popTransform();
  expectNear(camera.getTopTransform(), translation(0, 0, 0));
}

TEST(Camera, RadiiOnTheScreenAndTheViewVolume) {
  PerspectiveCamera camera(kScreen, kWindow, 1, 1000);
  camera.lock();
  EXPECT_NEAR(camera.projectRadius(10, 1), 31.95f, 1e-3f);
  EXPECT_NEAR(camera.distanceForRadius(31.95f, 1), 10, 1e-3f);
  EXPECT_NEAR(camera.projectRadiusAt({0, 10, 0}, 1), 31.95f, 1e-3f);
  // Behind the camera the depth is held at a millimetre: very large.
  EXPECT_NEAR(camera.projectRadiusAt({0, -5, 0}, 1), 319500, 1);
  Box3F box = camera.getViewVolumeBox(10);
  EXPECT_NEAR(box.minimum.x, -10, 1e-4f);
  EXPECT_NEAR(box.maximum.x, 10, 1e-4f);
  EXPECT_NEAR(box.minimum.y, 0, 1e-4f);
  EXPECT_NEAR(box.maximum.y, 10, 1e-4f);
  EXPECT_NEAR(box.minimum.z, -7.5f, 1e-4f);
  EXPECT_NEAR(box.maximum.z, 7.5f, 1e-4f);
  EXPECT_NEAR(camera.getViewVolumeBox(-1).maximum.y, 1000, 1e-2f);
  EXPECT_FLOAT_EQ(camera.pixelScale(), 640.0f / 639.0f);

  OrthographicCamera map(kScreen, RectF(-100, 75, 100, -75), 1, 1000);
  map.lock();
  EXPECT_NEAR(map.projectRadius(10, 10), 31.95f, 1e-3f);
  EXPECT_NEAR(map.projectRadius(500, 10), 31.95f, 1e-3f);
  EXPECT_EQ(map.distanceForRadius(40, 10), 1);
  EXPECT_EQ(map.distanceForRadius(20, 10), 1000);
}

}  // namespace
