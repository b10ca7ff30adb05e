// A program that leaves through exit() in mid-flight (as Xlib makes it when
// its display goes) while the world still holds buildings drawn by shapes
// with bullet holes: the static teardown must not reach freed tables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SimviewTestSupport.h"
#include "services/frame/GameGlobals.h"
#include "simview/objects/TDShapeObject.h"
#include "simview/objects/WorldDisplayObjects.h"
#include "world/database/EntityWorld.h"
#include "world/entity/ObjectClass.h"
#include "world/iads/IADSEntity.h"
#include "world/link/WorldLinks.h"
#include "world/structures/Building.h"

namespace {

struct ExitInFlight : simviewtest::GameData {};

// The program's world is built before the bullet holes' table, as at start-up,
// so a plain static table would go first at exit.
void leaveInFlight() {
  installWorldLinks();
  EntityWorld* world = gameGlobals().getEntityWorld();
  IADSEntity::setWorld(world);
  Building::setWorld(world);
  registerWorldDisplays();
  auto* building = new Building(1, 0, 1);
  Building::updateAll(false, 0.05f);
  if (world->getClassCount(kClassBuildings) != 1 || !building->getDisplay()) std::exit(2);
  TDShapeObject::preloadBulletHoles();
  std::exit(0);
}

TEST_F(ExitInFlight, ExitWithBuildingsStillInTheWorldTearsDownCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: statics in start-up order
  EXPECT_EXIT(leaveInFlight(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
