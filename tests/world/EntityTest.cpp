/*
 * Checks the base entity by itself: its codes, reference counts, positions in metres and feet, and
 * the link between orientation angles and rotation. Most entities live on the stack without a
 * world, as these parts need none. The reference count and the bailed-out pilot are also tried
 * against an EntityWorld, where a held entity refuses to be unlinked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Core/code/Matrix.h"
#include "tests/world/TestEntities.h"
#include "world/entity/ObjectClass.h"
#include "world/entity/Pilot.h"

namespace {

TEST(Entity, KeepsItsCodesAndAnIdOfZero) {
  Entity e(kClassDummy, 7, 9, 0);
  EXPECT_EQ(e.getObjectClass(), kClassDummy);
  EXPECT_EQ(e.getType(), 7);
  EXPECT_EQ(e.getVariant(), 9);
  EXPECT_EQ(e.getId(), 0u);
  EXPECT_FALSE(e.isLinked());
}

TEST(Entity, OwnReferencesLetItGoAndAnOutsideOneHoldsIt) {
  Entity e(kClassDummy, 0, 0, 1);
  // References the entity makes to itself do not count against deletion. Only when one from
  // outside is added does canDelete() turn false.
  e.addSoundReference();  // a voice the entity attached to itself
  e.addSoundReference();
  EXPECT_TRUE(e.canDelete());
  e.addReference(nullptr);
  EXPECT_FALSE(e.canDelete());
  e.releaseReference(nullptr);
  e.releaseSoundReference();
  e.releaseSoundReference();
  // The count is unsigned, so going below 0 would wrap to a huge number and the entity could never
  // be let go.
  e.releaseReference(nullptr);  // at 0 it stays 0
  EXPECT_EQ(e.getReferenceCount(), 0u);
  EXPECT_TRUE(e.canDelete());
}

TEST(Entity, ManyReferencesStillHoldItAfterAllButOneAreGiven) {
  // A count that stopped at 255 would reach 0 early and let it go while held.
  EntityWorld world;
  auto* e = new PlacedEntity(kClassAircraft, 0);
  world.add(e);
  for (int i = 0; i < 300; ++i) e->addReference(nullptr);
  for (int i = 0; i < 299; ++i) e->releaseReference(nullptr);
  EXPECT_FALSE(e->canDelete());
  EXPECT_FALSE(world.remove(e, false));
  // The last of 300 references goes here, and only now is the unforced removal accepted. Removal
  // does not delete, so the test frees the entity itself.
  e->releaseReference(nullptr);
  EXPECT_TRUE(world.remove(e, false));
  delete e;
}

TEST(Entity, PositionKeepsFeetAndTheInverseTransformMapsItToTheOrigin) {
  Entity e(kClassDummy, 0, 0, 0);
  e.setRotation(Point3F(0.3f, -0.7f, 2.1f));
  e.setPosition(Point3F(120.0f, -45.0f, 300.0f));
  EXPECT_FLOAT_EQ(e.getPositionFeet()->x, 120.0f * 3.28083f);
  Point3F back;
  // The inverse transform must take in both the rotation and the position set after it: an
  // entity's own position then lands on the origin at any angle.
  mulPointByMatrix(*e.getPosition(), e.getWorldToObject(), back);
  EXPECT_NEAR(back.x, 0.0f, 1e-3f);
  EXPECT_NEAR(back.y, 0.0f, 1e-3f);
  EXPECT_NEAR(back.z, 0.0f, 1e-3f);
  e.setPositionFeet(Point3F(1000.0f, 0.0f, 0.0f));
  // The way back uses 0.3048 and not the inverse of 3.28083, which would give 304.8009. Converting
  // to feet and back is therefore not quite exact.
  EXPECT_FLOAT_EQ(e.getPosition()->x, 304.8f);
}

TEST(Entity, OrientationDegreesReadBackAsGivenAndFollowTheRotation) {
  Entity e(kClassDummy, 0, 0, 0);
  e.setOrientationDegrees(370.0f, 10.0f, -20.0f);
  // Angles that were set are kept as given, so 370 is not folded to 10. In the rotation the first
  // angle goes to z with its sign reversed, the second to x and the third to y.
  EXPECT_EQ(e.getOrientationDegrees()[0], 370.0f);
  EXPECT_FLOAT_EQ(e.getRotation()->x, 10.0f * 0.017453293f);
  EXPECT_FLOAT_EQ(e.getRotation()->y, -20.0f * 0.017453293f);
  EXPECT_FLOAT_EQ(e.getRotation()->z, -370.0f * 0.017453293f);
  // Setting the rotation drops the stored angles, so they are worked out from the radians and the
  // heading comes back as 10. The argument is the entity's own rotation, so the setter has to cope
  // with being given its own data.
  e.setRotation(*e.getRotation());  // computed now: folded
  const float* degrees = e.getOrientationDegrees();
  EXPECT_NEAR(degrees[0], 10.0f, 1e-3f);
  EXPECT_NEAR(degrees[1], 10.0f, 1e-3f);
  EXPECT_NEAR(degrees[2], -20.0f, 1e-3f);
  EXPECT_NEAR(e.getHeadingDegrees(), 10.0f, 1e-3f);
}

TEST(Entity, ClassesHaveTheirPickerLabels) {
  EXPECT_STREQ(objectClassName(kClassGroundForces), "GROUND FORCES CLASS");
  // Padded with spaces to 19 characters, the length of the ground forces label. A class without a
  // label gives an empty string and not null.
  EXPECT_STREQ(objectClassName(kClassAircraft), "AIRCRAFT CLASS     ");
  EXPECT_STREQ(objectClassName(kClassGroundDebris), "");
}

TEST(BailedOutPilot, LinksWithItsSideAndLeavesTheWorldWhenItGoes) {
  EntityWorld world;
  Pilot::setWorld(&world);
  {
    Pilot pilot;
    pilot.link();
    EXPECT_EQ(pilot.getSide(), 4);
    EXPECT_EQ(world.getClassHead(kClassPilots), &pilot);
    // This reference is never released. It makes unlink() refuse, yet the destructor at the end of
    // the block must still take the pilot out of the world, or the list would keep a dead pointer.
    pilot.addReference(nullptr);
    pilot.unlink();  // refused while referenced: still linked
    EXPECT_TRUE(pilot.isLinkedToWorld());
    EXPECT_TRUE(pilot.isLinked());
  }
  EXPECT_EQ(world.getClassHead(kClassPilots), nullptr);
  Pilot::setWorld(nullptr);
}

}  // namespace
