#include "platform/Clock.h"
#include "platform/TerminationSignal.h"
#include "records/TransData.h"
#include "shell/campaign/AircraftTable.h"
#include "shell/campaign/Landmarks.h"
#include "shell/progress/GenerationProgress.h"
#include "shell/squads/PilotGeneration.h"
#include "shell/squads/ServiceTables.h"
#include "shell/squads/SquadronGenerator.h"
#include "tests/campaign/CampaignFixtures.h"
#include "tests/support/TempFolder.h"
#include "toolbox/random/TBRandom.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <memory>
#include <string>
#include <vector>

using squads::SquadronGenerator;

namespace {

constexpr float kMile = 1609.344f;

// Limits for every service of period 4 (the campaign's period 3), and the
// other periods' sections as `others`.
std::string pilotIni(int limit) {
  std::string ini;
  const char* sections[][2] = {
      {"SquadAircraft_Jagd_Luft_%d", "JAGD_MAX"}, {"SquadAircraft_Zers_Luft_%d", "ZERS_MAX"},
      {"SquadAircraft_Kamp_Luft_%d", "KAMP_MAX"}, {"SquadAircraft_Stur_Luft_%d", "STUR_MAX"},
      {"SquadAircraft_F_Reg_%d", "REG_MAX"},      {"SquadAircraft_B_Reg_%d", "REG_MAX"},
      {"SquadAircraft_F_RAF_%d", "RAF_MAX"},      {"SquadAircraft_B_RAF_%d", "RAF_MAX"},
      {"SquadAircraft_F_USAF_%d", "USAF_MAX"},    {"SquadAircraft_B_USAF_%d", "USAF_MAX"}};
  for (int period = 1; period <= 4; ++period) {
    for (auto& s : sections) {
      char name[80];
      snprintf(name, sizeof name, s[0], period);
      ini += std::string("[") + name + "]\n" + s[1] + "=" + std::to_string(limit) + "\n";
    }
  }
  return ini;
}

// A theatre with aerodromes of the sides listed.
std::string theatre(const std::vector<uint8_t>& aerodromeSides) {
  std::vector<campaigntest::LandmarkSpec> specs;
  for (uint8_t side : aerodromeSides) {
    uint32_t id = uint32_t(specs.size());
    specs.push_back({id, 0, side, float(id) * 10 * kMile, 0, 0, "Field"});
  }
  specs.push_back({uint32_t(specs.size()), 8, 1, 0, 5 * kMile, 0, "Bridge"});
  return campaigntest::landmarkFile(specs);
}

struct GenerationFixture {
  explicit GenerationFixture(const std::string& ini = pilotIni(20),
                             const std::vector<uint8_t>& sides = {0, 0, 1, 2, 3, 2})
      : here(folder.path()) {
    folder.write("Pilot.ini", ini);
    folder.write("Data/LNDMRKS2.DAT", theatre(sides));
    folder.write("data/ACUlmara.dat", campaigntest::aircraftFile());
    EXPECT_TRUE(aircraft->Load());
    data->theatre = 2;
    data->pilots.SetMasterList(true);
    data->squadrons.SetMaster(true);
  }
  ~GenerationFixture() {
    data->pilots.Reset();
    data->squadrons.Reset();
  }
  std::unique_ptr<SquadronGenerator> service(uint32_t s,
                                             progress::GenerationProgress* p = nullptr) {
    return std::make_unique<SquadronGenerator>(*data, s, "Pilot.ini", *aircraft, *landmarks, p);
  }

  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder here;
  std::unique_ptr<TransData> data = std::make_unique<TransData>();
  std::unique_ptr<campaign::AircraftTable> aircraft = std::make_unique<campaign::AircraftTable>();
  std::unique_ptr<campaign::LandmarkTable> landmarks = std::make_unique<campaign::LandmarkTable>();
};

TEST(ServiceTables, TheDrawTakesTheFirstPairPastIt) {
  const squads::AircraftOdds full[] = {{3, 50}, {4, 50}, {47, 0}};
  EXPECT_EQ(squads::AircraftForDraw(full, 0), 3u);
  EXPECT_EQ(squads::AircraftForDraw(full, 49), 3u);
  EXPECT_EQ(squads::AircraftForDraw(full, 50), 4u);
  EXPECT_EQ(squads::AircraftForDraw(full, 99), 4u);
  const squads::AircraftOdds short_[] = {{3, 50}, {4, 30}, {47, 0}};
  EXPECT_EQ(squads::AircraftForDraw(short_, 79), 4u);
  EXPECT_EQ(squads::AircraftForDraw(short_, 80), 47u);
  EXPECT_EQ(squads::AircraftForDraw(short_, 99), 47u);
  // Every list of the tables adds up to 100 (or is empty).
  for (uint32_t s = 0; s < 4; ++s)
    for (uint32_t p = 0; p < 4; ++p)
      for (auto kind :
           {squads::Fighters, squads::Bombers, squads::Destroyers, squads::DiveBombers}) {
        int sum = 0;
        for (auto* o = squads::AircraftList(s, p, kind); o->type != 47; ++o) sum += o->weight;
        EXPECT_TRUE(sum == 100 || sum == 0) << s << " " << p << " " << kind;
      }
  EXPECT_EQ(squads::AircraftForDraw(squads::AircraftList(2, 3, squads::Fighters), 99), 29u);
}

TEST(SquadronGeneration, PeriodZeroHasNoAmericanSquadrons) {
  GenerationFixture f;
  TBRandom::Reset();
  auto american = f.service(squads::American);
  EXPECT_TRUE(american->Generate(0));
  EXPECT_EQ(american->Squads().NumSquads(), 0u);
  EXPECT_EQ(f.data->squadrons.NumSquads(), 0u);
  EXPECT_EQ(f.data->pilots.NumPilots(), 1600u);
}

TEST(SquadronGeneration, ThreeRafFightersGetAircraftWithALimitOfThree) {
  // The first section of a name wins: write the limit of 3 first.
  GenerationFixture f("[SquadAircraft_F_RAF_4]\nRAF_MAX=3\n" + pilotIni(20));
  TBRandom::Reset();
  auto british = f.service(squads::British);
  ASSERT_TRUE(british->Generate(3));
  int fighters = 0, withAircraft = 0, active = 0;
  for (uint32_t i = 0; i < f.data->squadrons.NumSquads(); ++i) {
    const KVShell::KVSquad& s = *f.data->squadrons.GetSquad(i);
    EXPECT_EQ(s.side, 2u);
    EXPECT_EQ(s.id, int32_t(i));
    if (i >= 10) continue;  // the bombers
    ++fighters;
    withAircraft += s.aircraftType != 47;
    active += s.status == KVShell::SquadronActive;
  }
  EXPECT_EQ(fighters, 10);
  EXPECT_EQ(withAircraft, 3);
  EXPECT_EQ(active, 3);
}

TEST(SquadronGeneration, SquadronsAreFilledBestPilotsFirstAndBasedOnTheirSide) {
  GenerationFixture f;
  TBRandom::Reset();
  auto italian = f.service(squads::Italian);
  ASSERT_TRUE(italian->Generate(3));
  ASSERT_EQ(f.data->squadrons.NumSquads(), 20u);
  float previousBest = 1e9f;
  for (uint32_t i = 0; i < 20; ++i) {
    const KVShell::KVSquad& s = *f.data->squadrons.GetSquad(i);
    EXPECT_EQ(s.memberCount, 16u);
    EXPECT_EQ(s.homeLandmark, 2) << "the one Italian aerodrome";
    EXPECT_EQ(s.squadronType == KVShell::BomberSquadron, i >= 10);
    const KVShell::Pilot* first = f.data->pilots.GetPilot(s.members[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->assigned, 1u);
    if (i < 10 && s.squadronType != KVShell::ThirdSquadron) {
      EXPECT_LE(first->fighterSkill(), previousBest);
      previousBest = first->fighterSkill();
      EXPECT_EQ(first->aircraftType, s.aircraftType);
      EXPECT_LE(squads::PilotRank(*first), 1u);
    }
    if (i >= 10) {
      EXPECT_EQ(first->squadron, uint32_t(s.id));
    }
  }
  // The pilots of the first slot are better than every pilot left over.
  const KVShell::Pilot* topSlotWorst =
      f.data->pilots.GetPilot(f.data->squadrons.GetSquad(9)->members[0]);
  for (uint32_t i = 0; i < f.data->pilots.NumPilots(); ++i) {
    const KVShell::Pilot* p = f.data->pilots.GetPilot(i);
    if (!p->assigned) {
      EXPECT_LE(p->fighterSkill(), topSlotWorst->fighterSkill());
    }
  }
}

TEST(SquadronGeneration, PlaceWithoutAerodromesOfTheSideLeavesNoHome) {
  GenerationFixture f(pilotIni(20), {0, 2});
  TBRandom::Reset();
  auto italian = f.service(squads::Italian);
  EXPECT_FALSE(italian->Generate(2));
  for (uint32_t i = 0; i < f.data->squadrons.NumSquads(); ++i)
    EXPECT_EQ(f.data->squadrons.GetSquad(i)->homeLandmark, -1);
}

TEST(SquadronGeneration, WithoutLimitsNoSquadronGetsAircraftOrIsActive) {
  GenerationFixture f("");
  TBRandom::Reset();
  auto german = f.service(squads::German);
  EXPECT_TRUE(german->Generate(3));
  EXPECT_EQ(f.data->squadrons.NumSquads(), 20u);
  for (uint32_t i = 0; i < f.data->squadrons.NumSquads(); ++i) {
    EXPECT_EQ(f.data->squadrons.GetSquad(i)->aircraftType, 47u);
    EXPECT_EQ(f.data->squadrons.GetSquad(i)->status, uint32_t(KVShell::SquadronReserve));
  }
}

TEST(SquadronGeneration, GermanFightersTakeDestroyersFirst) {
  GenerationFixture f(
      "[SquadAircraft_Zers_Luft_4]\nZERS_MAX=2\n[SquadAircraft_Jagd_Luft_4]\nJAGD_MAX=3\n"
      "[SquadAircraft_Stur_Luft_4]\nSTUR_MAX=4\n[SquadAircraft_Kamp_Luft_4]\nKAMP_MAX=1\n");
  TBRandom::Reset();
  auto german = f.service(squads::German);
  german->Generate(3);
  std::vector<uint32_t> types;
  for (uint32_t i = 0; i < f.data->squadrons.NumSquads(); ++i)
    types.push_back(f.data->squadrons.GetSquad(i)->aircraftType);
  ASSERT_EQ(types.size(), 20u);
  EXPECT_EQ(types[0], 20u);
  EXPECT_EQ(types[1], 20u);
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(types[i] == 18 || types[i] == 9 || types[i] == 19);
  for (int i = 5; i < 10; ++i) EXPECT_EQ(types[i], 47u);
  for (int i = 10; i < 14; ++i) EXPECT_TRUE(types[i] == 14 || types[i] == 15);
  EXPECT_TRUE(types[14] == 16 || types[14] == 10 || types[14] == 11);
  for (int i = 15; i < 20; ++i) EXPECT_EQ(types[i], 47u);
}

struct RecordingView : progress::LoadMissView {
  bool Open(const char* name) override {
    opened = name;
    return canOpen;
  }
  void Close() override { closed = true; }
  void SetCaption(const char* text) override { captions.push_back(text); }
  void SetBarWidth(int pixels) override { widths.push_back(pixels); }
  bool canOpen = true, closed = false;
  std::string opened;
  std::vector<std::string> captions;
  std::vector<int> widths;
};

TEST(GenerationProgress, BarWidths) {
  EXPECT_EQ(progress::BarWidth(100, 100, 0), 48);
  EXPECT_EQ(progress::BarWidth(50, 100, 0), 24);
  EXPECT_EQ(progress::BarWidth(300, 100, 0), 48);  // stops at the bar's end
  EXPECT_EQ(progress::BarWidth(7, 0, 13), 13);
  EXPECT_EQ(progress::BarWidth(0xFFFFFFFF, 0xFFFFFFFE, 0), 48);
}

TEST(GenerationProgress, CaptionsAndStepsOfAServiceReachTheView) {
  GenerationFixture f;
  RecordingView view;
  progress::GenerationProgress popup;
  popup.SetView(&view);
  popup.Show();
  EXPECT_EQ(view.opened, "LoadMiss.tbi");
  TBRandom::Reset();
  f.service(squads::British, &popup)->Generate(3);
  popup.Close();
  EXPECT_TRUE(view.closed);
  ASSERT_EQ(view.captions.size(), 4u);
  EXPECT_EQ(view.captions[0], "Generating Pilots for British service.");
  EXPECT_EQ(view.captions[1], "Generating squadrons for British service.");
  EXPECT_EQ(view.captions[2], "Filling fighter squadrons for British service.");
  EXPECT_EQ(view.captions[3], "Filling bomber squadrons for British service.");
  for (int w : view.widths) {
    EXPECT_GE(w, 0);
    EXPECT_LE(w, 48);
  }
  EXPECT_EQ(view.widths.back(), 48);
}

// A termination signal during the generation stops it at its next step: in
// a child process (the request stays for the process's life), a signal
// raised as the squadrons' caption is shown leaves no squadron filled.
TEST(GenerationProgress, ATerminationSignalStopsTheGenerationAtItsNextStep) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct SignalAtSquadrons : RecordingView {
      void SetCaption(const char* text) override {
        RecordingView::SetCaption(text);
        if (captions.size() == 2) raise(SIGTERM);
      }
    };
    int code = 0;
    {
      GenerationFixture f;
      if (!plat::watchTerminationSignals()) _exit(10);
      SignalAtSquadrons view;
      progress::GenerationProgress popup;
      popup.SetView(&view);
      popup.Show();
      auto service = f.service(squads::British, &popup);
      const bool placed = service->Generate(3);
      uint32_t filled = 0;
      for (uint32_t i = 0; i < service->Squads().NumSquads(); ++i)
        filled += service->Squads().GetSquad(i)->memberCount;
      if (placed) code |= 1;
      if (!service->Stopped()) code |= 2;
      if (view.captions.size() != 2) code |= 4;  // nothing filled
      if (filled != 0 || service->Squads().NumSquads() > 1) code |= 8;
    }
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A clock the test moves.
uint32_t testTick = 0;
uint32_t readTestTick() { return testTick; }
struct TestClock {
  TestClock() { plat::setTickSource(readTestTick); }
  ~TestClock() { plat::setTickSource(nullptr); }
};

// Each drawing of the popup waits for the screen: a step that leaves the
// bar as it was draws nothing, and a growing bar draws at most every
// kBarRedrawMs; the full bar always.
TEST(GenerationProgress, OnlyAStepThatMovesTheBarDraws) {
  TestClock clock;
  RecordingView view;
  progress::GenerationProgress popup;
  popup.SetView(&view);
  popup.Show();
  testTick = 1000;
  int handle = popup.SetCaption("Generating", 3000);
  ASSERT_EQ(view.widths, std::vector<int>{0});  // the caption's reset
  for (uint32_t value = 0; value <= 3000; ++value) {
    popup.Step(handle, value);
    testTick += progress::kBarRedrawMs;  // time enough for each change
  }
  ASSERT_EQ(view.widths.size(), 49u);
  for (int w = 0; w <= 48; ++w) EXPECT_EQ(view.widths[size_t(w)], w);

  // All in the same instant: only the full bar.
  view.widths.clear();
  popup.SetCaption("Again", 3000);
  for (uint32_t value = 0; value <= 3000; ++value) popup.Step(handle, value);
  EXPECT_EQ(view.widths, (std::vector<int>{0, 48}));

  // Half the time between two drawings: every other change.
  view.widths.clear();
  popup.SetCaption("Slower", 48);
  for (uint32_t value = 1; value <= 6; ++value) {
    testTick += progress::kBarRedrawMs / 2;
    popup.Step(handle, value);
  }
  EXPECT_EQ(view.widths, (std::vector<int>{0, 2, 4, 6}));
  popup.Close();
}

TEST(GenerationProgress, APopupThatCannotBeShownDrawsNothing) {
  RecordingView view;
  view.canOpen = false;  // no "LoadMiss.tbi"
  progress::GenerationProgress popup;
  popup.SetView(&view);
  popup.Show();
  EXPECT_FALSE(popup.IsShown());
  int handle = popup.SetCaption("x", 10);
  EXPECT_TRUE(popup.Step(handle, 5));
  EXPECT_EQ(popup.Width(), 24);
  popup.Close();
  EXPECT_TRUE(view.captions.empty());
  EXPECT_TRUE(view.widths.empty());
  EXPECT_FALSE(view.closed);
}

}  // namespace
