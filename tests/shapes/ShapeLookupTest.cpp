#include <gtest/gtest.h>

#include "ShapeTestSupport.h"
#include "shapes/model/Shape.h"

namespace {

using QZ::Shape;
using shapetest::name;

// A shape with sequence 0 cyclic and sequence 1 not, and one track for each over `positions`.
struct TrackShape {
  Shape shape;
  explicit TrackShape(std::vector<float> positions) {
    shape.sequences.push_back({0, 1, 1.0f, 0, 0, 0, 0, 0});
    shape.sequences.push_back({0, 0, 1.0f, 0, 0, 0, 0, 0});
    for (float p : positions) shape.keyframes.push_back({p, 0, Shape::Keyframe::kVisible});
    const int16_t n = int16_t(positions.size());
    shape.subSequences.push_back({0, n, 0});
    shape.subSequences.push_back({1, n, 0});
  }
  const Shape::SubSequence& track(bool cyclic) { return *shape.subSequences.at(cyclic ? 0 : 1); }
};

struct PairCase {
  std::vector<float> keys;
  bool cyclic;
  float position;
  int32_t first, second;
  float fraction;
};

TEST(ShapeKeyframes, FindsTheKeyPairAroundAPosition) {
  const std::vector<float> three = {0.1f, 0.5f, 0.9f};
  const PairCase cases[] = {
      {three, false, 0.05f, 0, 0, 0.0f},    // before the first key: that key twice
      {three, false, 0.95f, 2, 2, 1.0f},    // after the last: the last, fully
      {three, false, 0.3f, 0, 1, 0.5f},     // between two keys
      {three, false, 0.5005f, 1, 1, 0.0f},  // within 0.001 of a key
      {three, true, 0.95f, 2, 0, 0.25f},    // wraps forward to the first key
      {three, true, 0.05f, 2, 0, 0.75f},    // wraps back to the last key
      {three, true, 0.7f, 1, 2, 0.5f},
      {{0.5f}, false, 0.7f, 0, 0, 1.0f},  // one key
      {{0.5f}, true, 0.7f, 0, 0, 0.0f},
      {{0.0f, 0.0f, 1.0f}, false, 0.0f, 0, 0, 0.0f},  // a key exactly at the position
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "cyclic " << c.cyclic << " at " << c.position);
    TrackShape t(c.keys);
    int32_t first = -9, second = -9;
    float fraction = -9;
    bool visible = false;
    t.track(c.cyclic).findKeyframePair(t.shape, c.position, &first, &second, &fraction, &visible);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_NEAR(fraction, c.fraction, 1e-5f);
    EXPECT_TRUE(visible);
  }
}

TEST(ShapeKeyframes, FindsTheKeyInForce) {
  TrackShape t({0.1f, 0.5f, 0.9f});
  const Shape& s = t.shape;
  EXPECT_EQ(t.track(false).findKeyframe(s, 0.6f), s.keyframes.at(1));
  EXPECT_EQ(t.track(false).findKeyframe(s, 0.5f), s.keyframes.at(1));
  EXPECT_EQ(t.track(false).findKeyframe(s, 0.05f), s.keyframes.at(0));  // clamps to the first
  EXPECT_EQ(t.track(true).findKeyframe(s, 0.05f), s.keyframes.at(2));   // wraps to the last
}

TEST(ShapeLookups, SelectsTheDetailForAProjectedSize) {
  Shape one;
  one.details.push_back({0, 0.0f});
  EXPECT_EQ(one.selectDetail(500.0f), 0);  // a single level is always drawn
  EXPECT_EQ(one.selectDetail(0.0f), 0);

  Shape three;
  for (float size : {100.0f, 20.0f, 0.0f}) three.details.push_back({0, size});
  const std::pair<float, int32_t> cases[] = {{50.0f, 1},  {5.0f, -1}, {-150.0f, 0},
                                             {200.0f, 0}, {20.0f, 1}, {0.0f, -1}};
  for (const auto& [size, detail] : cases) EXPECT_EQ(three.selectDetail(size), detail) << size;
}

TEST(ShapeLookups, WrapsPositionsOfCyclicAndClampedSequences) {
  struct Case {
    bool cyclic;
    float in, out;
    int32_t passes;
  };
  const Case cases[] = {{true, 2.25f, 0.25f, 2}, {true, -0.25f, 0.75f, -1}, {true, 1.0f, 1.0f, 0},
                        {true, 0.0f, 0.0f, 0},   {false, 2.25f, 1.0f, 0},   {false, -0.5f, 0.0f, 0},
                        {false, 0.4f, 0.4f, 0}};
  for (const Case& c : cases) {
    Shape::Sequence s{};
    s.cyclic = c.cyclic;
    float p = c.in;
    int32_t passes = 99;
    s.wrapPosition(&p, &passes);
    EXPECT_FLOAT_EQ(p, c.out) << c.in;
    EXPECT_EQ(passes, c.passes) << c.in;
  }
}

TEST(ShapeLookups, FindsNamesNodesSequencesAndTracks) {
  Shape s;
  for (const char* n : {"root", "gear", "fly"}) s.names.push_back(name(n));
  s.nodes.push_back({0, -1, 0, 0, 0});
  s.nodes.push_back({1, 0, 3, 0, 0});
  s.sequences.push_back({2, 1, 1.0f, 0, 0, 0, 0, 0});
  s.details.push_back({1, 10.0f});
  for (int16_t q : {0, 2, 5}) s.subSequences.push_back({q, 1, 0});
  EXPECT_EQ(s.findName("gear"), 1);
  EXPECT_EQ(s.findName("Gear"), -1);  // exact case
  EXPECT_EQ(s.findNode("gear"), 1);
  EXPECT_EQ(s.findNode("fly"), -1);  // a sequence's name, not a node's
  EXPECT_EQ(s.findSequence("fly"), 0);
  EXPECT_EQ(s.findDetailOfNode("gear"), 0);
  EXPECT_EQ(s.findDetailOfNode("root"), -1);
  const Shape::Node& gear = *s.nodeAt(1);
  EXPECT_EQ(s.getNodeIndex(&gear), 1);
  EXPECT_EQ(s.findNodeSubSequence(gear, 2), s.subSequences.at(1));
  EXPECT_EQ(s.findNodeSubSequence(gear, 5), s.subSequences.at(2));
  EXPECT_EQ(s.findNodeSubSequence(gear, 0), s.subSequences.at(0));
  EXPECT_EQ(s.findNodeSubSequence(gear, 3), nullptr);
  EXPECT_EQ(s.findNodeSubSequence(*s.nodeAt(0), 0), nullptr);  // no tracks
}

TEST(ShapeLookups, BuildsTriggersAndEncodesRotations) {
  EXPECT_FLOAT_EQ(Shape::FrameTrigger(0.0f, 5, false).position, -0.001f);
  EXPECT_FLOAT_EQ(Shape::FrameTrigger(0.3f, 5, false).position, -0.3f);
  EXPECT_FLOAT_EQ(Shape::FrameTrigger(0.3f, 5, true).position, 0.3f);

  Shape::Transform t{};
  t.setRotation(QuatF(0, 0, 0.70710677f, 0.70710677f));
  EXPECT_EQ(t.z, 23169);
  EXPECT_EQ(t.w, 23169);
  t.setRotation(QuatF(-0.5f, 0.5f, -1.0f, 1.0f));
  EXPECT_EQ(t.x, -16383);  // truncated toward zero
  EXPECT_EQ(t.z, -32767);
}

TEST(ShapeLookups, BlendsTwoNodeKeys) {
  Shape s;
  Shape::Transform a{}, b{};
  a.setRotation(QuatF(0, 0, 0, 1));
  a.translation = Point3F(0, 0, 0);
  b.setRotation(QuatF(0, 0, 0.70710677f, 0.70710677f));  // 90 degrees about z
  b.translation = Point3F(10, 0, 0);
  s.transforms.push_back(a);
  s.transforms.push_back(b);
  const Shape::Keyframe k0{0, 0, 0}, k1{1, 1, 0};
  Shape::Transform mid{};
  s.interpolateTransform(k0, k1, 0.5f, &mid);
  EXPECT_NEAR(mid.z / 32767.0f, 0.38268343f, 1e-4f);  // 45 degrees
  EXPECT_NEAR(mid.translation.x, 5.0f, 1e-6f);
  TMat3F m;
  s.interpolateKeyframes(k0, k1, 1.0f, &m);
  Point3F p;
  mulPointByMatrix(Point3F(1, 0, 0), m, p);
  EXPECT_NEAR(p.x, 10.0f, 1e-3f);
  EXPECT_NEAR(std::abs(p.y), 1.0f, 1e-3f);
  EXPECT_TRUE(m.flags & TMat3F::HasTranslation);
}

}  // namespace
