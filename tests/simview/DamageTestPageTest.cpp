// The damage test page: which aircraft it reaches and what it sets, its
// controls, its buttons and keys, and the room switch that closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/code/ResourceStream.h"
#include "aircraft/damage/DamageableAircraft.h"
#include "aircraft/fm/FMAircraft.h"
#include "platform/KeyCodes.h"
#include "services/frame/ModelessDialog.h"
#include "services/frame/RoomManager.h"
#include "services/input/EventHandlers.h"
#include "simview/gui/GUIControl.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIExtendedControls.h"
#include "simview/gui/GUIFactory.h"
#include "simview/gui/GUIManager.h"
#include "simview/menus/DamageTest.h"
#include "simview/menus/DamageTestPage.h"
#include "simview/menus/SimMenus.h"
#include "tests/aircraft/AircraftFixtures.h"
#include "tests/support/TempFolder.h"
#include "world/entity/Entity.h"
#include "world/entity/ObjectClass.h"

namespace {

using simmenus::DamageTestTarget;

aircraft::DamageZoneDef zone(float strength) {
  aircraft::DamageZoneDef d;
  d.defined = d.hittable = true;
  d.strength = strength;
  d.lossFraction = 2.0f;  // never lost, so fractions read back as set
  d.hitFactor = 1.0f;
  for (float& t : d.thresholds) t = 2.0f;
  return d;
}

struct DamageTestPage : ::testing::Test {
  flighttest::QuietPreferences prefs;
  aircraft::DamageTable table;
  std::unique_ptr<aircraft::FMAircraft> fm =
      aircraft::FMAircraft::createFrom(flighttest::fighterParameters(), aircraft::FMCTable{}, 0);
  flighttest::BoxDisplay display;
  aircraft::DamageableAircraft plane{1, 0, 7};
  Entity building{kClassBuildings, 1, 0, 8};

  void SetUp() override {
    flighttest::BoxDisplay::parts = flighttest::fighterParts();
    aircraft::DamageableAircraft::setVulnerable(true);
    table.zones[2] = zone(100.0f);
    table.zones[20] = zone(40.0f);
    plane.initDamage(&display, fm.get(), &table);
  }
};

TEST_F(DamageTestPage, TheLevelIsSetOnADefinedPartOfTheChosenAircraft) {
  struct Row {
    DamageTestTarget target;
    bool viewAircraft;  // else the camera looks at a building
    int part, level;
    bool applied;
    float fraction;
  };
  const Row rows[] = {
      {DamageTestTarget::Viewed, true, 2, 3, true, 0.3f},
      {DamageTestTarget::Viewed, true, 20, 10, true, 1.0f},
      {DamageTestTarget::Viewed, true, 20, 0, true, 0.0f},
      {DamageTestTarget::Viewed, true, 2, 11, true, 0.0f},   // no level chosen: 0 %
      {DamageTestTarget::Viewed, true, 6, 5, false, 0.0f},   // a part the table lacks
      {DamageTestTarget::Viewed, true, 73, 5, false, 0.0f},  // past the last part
      {DamageTestTarget::Viewed, false, 2, 5, false, 0.0f},  // not an aircraft
      {DamageTestTarget::Player, true, 2, 5, false, 0.0f},   // no player in the flight
  };
  for (const Row& row : rows) {
    plane.repairAll();
    Entity* viewed = row.viewAircraft ? static_cast<Entity*>(&plane) : &building;
    aircraft::DamageableAircraft* target = simmenus::damageTestAircraft(row.target, viewed);
    EXPECT_EQ(simmenus::applyTestDamage(target, row.part, row.level), row.applied)
        << row.part << " " << row.level;
    if (row.part < aircraft::kZoneCount) {
      EXPECT_NEAR(plane.getZoneDamageFraction(row.part), row.fraction, 1e-6f) << row.part;
    }
  }
  EXPECT_EQ(simmenus::damageTestAircraft(DamageTestTarget::Viewed, nullptr), nullptr);
}

TEST_F(DamageTestPage, DestroyingEveryPartTakesOnlyThePartsTheAircraftHas) {
  EXPECT_EQ(simmenus::destroyEveryTestPart(&plane), 2);
  EXPECT_FLOAT_EQ(plane.getZoneDamageFraction(2), 1.0f);
  EXPECT_FLOAT_EQ(plane.getZoneDamageFraction(20), 1.0f);
  EXPECT_EQ(simmenus::destroyEveryTestPart(nullptr), 0);
}

TEST(DamageTestPageLists, ElevenLevelsOfFourCharactersAndSeventyThreeParts) {
  for (int level = 0; level < simmenus::kDamageTestLevels; ++level)
    EXPECT_EQ(std::string(simmenus::damageTestLevelLabel(level)).size(), 4u) << level;
  EXPECT_STREQ(simmenus::damageTestLevelLabel(0), "0%  ");
  EXPECT_STREQ(simmenus::damageTestLevelLabel(10), "100%");
  EXPECT_STREQ(simmenus::damageTestLevelLabel(11), "");
  EXPECT_STREQ(simmenus::damageTestPartName(0), "MDFrontFuse");
  EXPECT_STRNE(simmenus::damageTestPartName(70), "");
  EXPECT_STREQ(simmenus::damageTestPartName(71), "");
  EXPECT_STREQ(simmenus::damageTestPartName(72), "");
}

// The page over a flight whose camera looks at `viewed`.
Entity* viewed = nullptr;
int escapes = 0;
int escapeHandler(const InputEvent&) {
  ++escapes;
  return 7;
}
struct ViewingLinks : simmenus::FlightLinks {
  Entity* viewedEntity() override { return viewed; }
  InputEventFunction escapeHandler() override { return ::escapeHandler; }
};
ViewingLinks viewingLinks;

struct DamageTestPageOnScreen : DamageTestPage {
  std::unique_ptr<testsupport::ScopedCurrentFolder> inGame;

  void SetUp() override {
    DamageTestPage::SetUp();
    inGame = std::make_unique<testsupport::ScopedCurrentFolder>(testsupport::gameFolder());
    ResourceStream::resetLookup();
    registerExtendedGUITypes();
    viewed = &plane;
    escapes = 0;
    simmenus::setFlightLinks(&viewingLinks);
    evEnableDispatch();
    evRegisterHandler(simmenus::kEscapeAction, escapeHandler, 1);
    initSimMenus();
  }
  void TearDown() override {
    shutdownSimMenus();
    evUnregisterHandler(simmenus::kEscapeAction);
    evDisableDispatch();
    simmenus::setFlightLinks(nullptr);
    viewed = nullptr;
    resetGUIFactories();
    ResourceStream::resetLookup();
    inGame.reset();
  }
  static GUIControl* control(uint32_t id) {
    return simMenuDialog() ? simMenuDialog()->findControl(id) : nullptr;
  }
  static uint32_t focused() {
    GUIControl* c = simMenuDialog() ? simMenuDialog()->focusedControl() : nullptr;
    return c ? c->id : 0;
  }
  static void key(uint32_t code) {
    ASSERT_NE(GUIManager::current(), nullptr);
    GUIManager::current()->sendMessage(GUITarget(), guimsg::kKey, 0, GUIParam(code));
  }
  static void click(uint32_t id) {
    GUIControl* c = control(id);
    ASSERT_NE(c, nullptr) << id;
    c->callback(c, guimsg::kClicked, GUIParam(id), 0);
  }
  static std::string text(uint32_t id) {
    GUIControl* c = control(id);
    return c && c->getText() ? c->getText() : "";
  }
  static bool escapeBound() { return evSendEvent(simmenus::kEscapeAction) == 7; }
};

TEST_F(DamageTestPageOnScreen, ThePageHasItsSlidersTargetsAndButtonsAndNamesTheChoice) {
  openDamageTestDialog();
  ASSERT_EQ(openSimMenuPage(), simmenus::kDamageTestPage);
  struct Expected {
    uint32_t id, type;
  };
  const Expected controls[] = {{simmenus::kDamagePartSlider, guitype::kSlider},
                               {simmenus::kDamageLevelSlider, guitype::kSlider},
                               {simmenus::kDamageTargetRadio, guitype::kRadio},
                               {simmenus::kDamageApplyButton, guitype::kTextureButton},
                               {simmenus::kDamageDestroyAllButton, guitype::kTextureButton},
                               {simmenus::kDamageCancelButton, guitype::kTextureButton}};
  for (const Expected& e : controls) {
    GUIControl* c = control(e.id);
    ASSERT_NE(c, nullptr) << e.id;
    EXPECT_EQ(c->typeId, e.type) << e.id;
  }
  auto* target = dynamic_cast<GUIRadioControl*>(control(simmenus::kDamageTargetRadio));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->optionCount, 2u);
  EXPECT_EQ(focused(), simmenus::kDamagePartSlider);
  // The page fits on the screen with every control inside it.
  const RectI page = simMenuDialog()->getRect();
  for (GUIControl* c = simMenuDialog()->controls; c; c = c->next) {
    EXPECT_LE(c->rect.x1, page.x1 - page.x0) << c->id;
    EXPECT_LE(c->rect.y1, page.y1 - page.y0) << c->id;
  }

  updateSimMenus();
  EXPECT_EQ(text(simmenus::kDamagePartName), "MDFrontFuse");
  EXPECT_EQ(text(simmenus::kDamageLevelName), "0%  ");
  // Every part and level reads back as set, and is named beside its slider.
  for (int part = 0; part < aircraft::kZoneCount; ++part) {
    for (int level = 0; level < simmenus::kDamageTestLevels; ++level) {
      simmenus::setDamageTestChoice({part, level, simmenus::DamageTestTarget::Viewed});
      const simmenus::DamageTestChoice c = simmenus::damageTestChoice();
      ASSERT_EQ(c.part, part);
      ASSERT_EQ(c.level, level);
      ASSERT_EQ(c.target, simmenus::DamageTestTarget::Viewed);
    }
  }
  simmenus::setDamageTestChoice({20, 3, simmenus::DamageTestTarget::Player});
  updateSimMenus();
  EXPECT_EQ(text(simmenus::kDamagePartName), simmenus::damageTestPartName(20));
  EXPECT_EQ(text(simmenus::kDamageLevelName), "30% ");
}

TEST_F(DamageTestPageOnScreen, EachButtonDoesItsWorkAndClosesThePageOnTheNextFrame) {
  using simmenus::DamageTestTarget;
  constexpr uint32_t kEnter = 0, kEscape = 1;  // a key in place of a button
  struct Row {
    const char* name;
    uint32_t button;
    bool isKey;
    simmenus::DamageTestChoice choice;
    bool viewAircraft;
    float part2, part20;
  };
  const Row rows[] = {
      {"apply",
       simmenus::kDamageApplyButton,
       false,
       {2, 3, DamageTestTarget::Viewed},
       true,
       0.3f,
       0.0f},
      {"apply to no player",
       simmenus::kDamageApplyButton,
       false,
       {2, 3, DamageTestTarget::Player},
       true,
       0.0f,
       0.0f},
      {"apply to a part it lacks",
       simmenus::kDamageApplyButton,
       false,
       {6, 5, DamageTestTarget::Viewed},
       true,
       0.0f,
       0.0f},
      {"destroy all",
       simmenus::kDamageDestroyAllButton,
       false,
       {0, 0, DamageTestTarget::Viewed},
       true,
       1.0f,
       1.0f},
      {"destroy all on a building",
       simmenus::kDamageDestroyAllButton,
       false,
       {0, 0, DamageTestTarget::Viewed},
       false,
       0.0f,
       0.0f},
      {"cancel",
       simmenus::kDamageCancelButton,
       false,
       {2, 5, DamageTestTarget::Viewed},
       true,
       0.0f,
       0.0f},
      {"enter on a slider", kEnter, true, {20, 10, DamageTestTarget::Viewed}, true, 0.0f, 1.0f},
      {"escape", kEscape, true, {20, 10, DamageTestTarget::Viewed}, true, 0.0f, 0.0f},
  };
  for (const Row& row : rows) {
    plane.repairAll();
    viewed = row.viewAircraft ? static_cast<Entity*>(&plane) : &building;
    openDamageTestDialog();
    ASSERT_EQ(openSimMenuPage(), simmenus::kDamageTestPage) << row.name;
    EXPECT_FALSE(escapeBound()) << row.name;
    simmenus::setDamageTestChoice(row.choice);
    if (!row.isKey) {
      click(row.button);
    } else {
      key(row.button == kEnter ? plat::vk::Return : plat::vk::Escape);
    }
    EXPECT_EQ(openSimMenuPage(), simmenus::kDamageTestPage) << row.name;
    updateSimMenus();
    EXPECT_EQ(openSimMenuPage(), 0u) << row.name;
    EXPECT_TRUE(escapeBound()) << row.name;
    EXPECT_NEAR(plane.getZoneDamageFraction(2), row.part2, 1e-6f) << row.name;
    EXPECT_NEAR(plane.getZoneDamageFraction(20), row.part20, 1e-6f) << row.name;
  }
  // A click on a slider or the radio group is no button.
  openDamageTestDialog();
  click(simmenus::kDamagePartSlider);
  click(simmenus::kDamageTargetRadio);
  updateSimMenus();
  EXPECT_EQ(openSimMenuPage(), simmenus::kDamageTestPage);
}

TEST_F(DamageTestPageOnScreen, TabWalksTheControlsAndTheArrowsChangeTheFocusedOne) {
  openDamageTestDialog();
  const std::vector<uint32_t> order = {
      simmenus::kDamageLevelSlider,      simmenus::kDamageTargetRadio,
      simmenus::kDamageDestroyAllButton, simmenus::kDamageApplyButton,
      simmenus::kDamageCancelButton,     simmenus::kDamagePartSlider};
  for (uint32_t id : order) {
    key(plat::vk::Tab);
    EXPECT_EQ(focused(), id);
  }
  key(plat::vk::Left);  // no part before the first
  key(plat::vk::Right);
  key(plat::vk::Right);
  key(plat::vk::Down);
  key(plat::vk::Right);
  key(plat::vk::Down);
  key(plat::vk::Right);
  const simmenus::DamageTestChoice c = simmenus::damageTestChoice();
  EXPECT_EQ(c.part, 2);
  EXPECT_EQ(c.level, 1);
  EXPECT_EQ(c.target, simmenus::DamageTestTarget::Viewed);
  key(plat::vk::Up);
  for (int i = 0; i < 12; ++i) key(plat::vk::Right);  // stops at 100 %
  EXPECT_EQ(simmenus::damageTestChoice().level, 10);
}

TEST_F(DamageTestPageOnScreen, OnlyThePageIsModelessAndARoomSwitchClosesIt) {
  installSimMenuHooks();
  openMenuPage(simmenus::kFlightPage);
  openDamageTestDialog();  // one page at a time
  EXPECT_EQ(openSimMenuPage(), uint32_t(simmenus::kFlightPage));
  closeModelessDialog();  // not the flight menu
  EXPECT_EQ(openSimMenuPage(), uint32_t(simmenus::kFlightPage));
  closeMenuPage();

  openDamageTestDialog();
  ASSERT_EQ(openSimMenuPage(), simmenus::kDamageTestPage);
  rmSetRoomTable(RoomTable{});
  rmPerformSwitch();
  EXPECT_EQ(openSimMenuPage(), 0u);
  EXPECT_EQ(simMenuDialog(), nullptr);
  EXPECT_TRUE(escapeBound());
  rmPerformSwitch();  // nothing open: nothing to close
  setModelessDialog(nullptr);
}

}  // namespace
