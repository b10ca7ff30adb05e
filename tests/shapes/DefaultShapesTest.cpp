// The default shapes in the game folder, as the display objects look them up.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Core/code/ResourceManager.h"
#include "shapes/mesh/CelAnimMesh.h"
#include "shapes/model/Shape.h"
#include "tools/shapebuild/ShapeDump.h"

namespace {

struct AircraftLine {
  std::string file;
  int engines = 1, guns = 0, bombs = 0;
  std::string gear;
  int floats = 0;
};

// The airframe lines of the aircraft source: the list of the aircraft shapes.
std::vector<AircraftLine> aircraftLines() {
  std::ifstream in(std::string(ULMARA_SOURCE_DIR) + "/data/shapes/aircraft.txt");
  std::vector<AircraftLine> out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("airframe ", 0) != 0) continue;
    std::istringstream words(line.substr(9));
    AircraftLine a;
    words >> a.file;
    for (std::string key, value; words >> key;) {
      if (key == "hull" || !(words >> value)) continue;
      if (key == "gear") a.gear = value;
      if (key == "engines") a.engines = std::stoi(value);
      if (key == "guns") a.guns = std::stoi(value);
      if (key == "bombs") a.bombs = std::stoi(value);
      if (key == "floats") a.floats = std::stoi(value);
    }
    out.push_back(a);
  }
  return out;
}

class DefaultShapes : public testing::Test {
 protected:
  void SetUp() override {
    manager_.setSearchPath((std::string(ULMARA_GAME_DIR) + "/data").c_str());
  }
  // The shape locked through the resource manager, which must dump back as text.
  const QZ::Shape* lock(const std::string& file) {
    ResourceObject* r = manager_.lock(file.c_str());
    if (r == nullptr) return nullptr;
    locked_.push_back(r);
    const auto* shape = static_cast<const QZ::Shape*>(r->object);
    if (shape == nullptr) return nullptr;
    std::FILE* text = std::tmpfile();
    shapebuild::dumpShape(*shape, text);
    EXPECT_GT(std::ftell(text), 200) << file;
    std::fclose(text);
    return shape;
  }
  void TearDown() override {
    for (ResourceObject* r : locked_) manager_.unlock(r);
  }

  // Each named sequence index has a track on the node.
  static void expectTracks(const QZ::Shape& s, const char* node, std::vector<int> sequences) {
    const int32_t n = s.findNode(node);
    ASSERT_GE(n, 0) << node;
    for (int q : sequences)
      EXPECT_NE(s.findNodeSubSequence(*s.nodeAt(n), q), nullptr) << node << " sequence " << q;
  }

  ResourceManager manager_;
  std::vector<ResourceObject*> locked_;
};

TEST_F(DefaultShapes, EveryAircraftHoldsItsPartsSequencesAndMounts) {
  const std::vector<AircraftLine> aircraft = aircraftLines();
  ASSERT_EQ(aircraft.size(), 47u);
  const char* always[] = {"A_MDFrontFuse", "A_Cockpit01",   "A_Pilot01",    "A_MDMDFuse",
                          "A_MDFuseTail",  "A_MDVertStab",  "A_MDRud",      "A_LTInnerWing",
                          "A_LTOuterWing", "A_LTAileron",   "A_LTFlaps",    "A_LTTipWing",
                          "A_RTInnerWing", "A_RTOuterWing", "A_RTAileron",  "A_RTFlaps",
                          "A_RTTipWing",   "A_LTHorzStab",  "A_LTElevator", "A_RTHorzStab",
                          "A_RTElevator"};
  for (const AircraftLine& a : aircraft) {
    SCOPED_TRACE(a.file);
    const QZ::Shape* s = lock(a.file);
    ASSERT_NE(s, nullptr);
    ASSERT_GE(s->sequences.count(), 11);
    for (const char* part : always) EXPECT_GE(s->findNode(part), 0) << part;
    expectTracks(*s, "A_MDRud", {0});
    expectTracks(*s, "A_LTAileron", {1});
    expectTracks(*s, "A_RTAileron", {2});
    expectTracks(*s, "A_LTElevator", {3});
    expectTracks(*s, "A_RTElevator", {4});
    if (a.engines % 2 == 1) {
      EXPECT_GE(s->findNode("A_MDEng"), 0);
      expectTracks(*s, "hide propc", {5, 6, 7, 8});
    }
    if (a.engines >= 2) {
      EXPECT_GE(s->findNode("A_LTEng1"), 0);
      EXPECT_GE(s->findNode("A_Turret15RTEng1"), 0);  // the right engine 1's part name
      expectTracks(*s, "A_RTProp1", {5, 6, 7, 8});
    }
    if (a.engines >= 4) {
      EXPECT_GE(s->findNode("A_RTProp2"), 0);
    }
    if (a.engines >= 6) {
      EXPECT_GE(s->findNode("A_LTProp3"), 0);
    }
    if (a.gear != "none") {
      expectTracks(*s, "Hide_RTGear", {9});
      expectTracks(*s, "Hide_LTGear", {10});
    }
    if (a.floats == 2) {
      EXPECT_GE(s->findNode("A_LTFloat"), 0);
    }
    EXPECT_EQ(s->findNode("dummy_R_CGun00") >= 0, a.guns > 0);
    EXPECT_EQ(s->findNode("dummy_R_Gun0000") >= 0, a.guns > 0);
    EXPECT_EQ(s->findNode("dummy_R_Bomb0000") >= 0, a.bombs > 0);
    // The shape's box is about the size of the aircraft.
    EXPECT_GT(s->boxMax.x - s->boxMin.x, 5.0f);
    EXPECT_GT(s->radius, 3.0f);
  }
}

TEST_F(DefaultShapes, TheCockpitHoldsItsThirtyTwoSequences) {
  const QZ::Shape* s = lock("cockpit_de.qzs");
  ASSERT_NE(s, nullptr);
  // The 31 of the aircraft's instruments, then the manifold pressure gauge's.
  EXPECT_EQ(s->sequences.count(), 32);
  expectTracks(*s, "n_manifold", {31});
  expectTracks(*s, "stick_x", {1});
  expectTracks(*s, "stick_y", {0});
  expectTracks(*s, "cockpit_prop", {25, 26, 27, 28});
  expectTracks(*s, "n_horizon", {30});
  expectTracks(*s, "n_horizon_bar", {29});
  expectTracks(*s, "n_compass", {24});
  // Each sequence moves something: a node's track or an object's.
  for (int32_t q = 0; q < 32; ++q) {
    bool moved = false;
    for (std::ptrdiff_t n = 0; n < s->nodes.count(); ++n)
      moved = moved || s->findNodeSubSequence(*s->nodes.at(n), q) != nullptr;
    for (std::ptrdiff_t o = 0; o < s->objects.count(); ++o)
      moved = moved || s->findObjectSubSequence(*s->objects.at(o), q) != nullptr;
    EXPECT_TRUE(moved) << "sequence " << q;
  }
}

TEST_F(DefaultShapes, EffectShapesLoadAndTheFlamesGrowByFrames) {
  for (const char* file : {"BullitHole.qzs", "bullit.qzs", "bomb1.qzs", "rocket.qzs"})
    EXPECT_NE(lock(file), nullptr) << file;
  for (const char* file : {"gunfire.qzs", "engineFire-01.qzs"}) {
    SCOPED_TRACE(file);
    const QZ::Shape* s = lock(file);
    ASSERT_NE(s, nullptr);
    ASSERT_GE(s->sequences.count(), 1);
    EXPECT_TRUE(s->sequences.at(0)->cyclic);
    const QZ::Shape::Object& flame = *s->objects.at(0);
    EXPECT_EQ((*s->meshes.at(flame.mesh))->getFrameCount(), 3);
    EXPECT_NE(s->findObjectSubSequence(flame, 0), nullptr);
  }
}

}  // namespace
