// Saves killed at any moment: a child process runs the program's own save
// functions in a loop (the preferences, a player file, the Fly Now campaign
// written whole and by its block), each round alternating between two
// versions, and is killed by SIGKILL at a random moment; after every kill
// each file is the one version or the other, whole, and loads.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/Path.h"
#include "services/prefs/Preferences.h"
#include "shell/flynow/CampFlyNow.h"
#include "tests/flynow/FlyNowGameFolder.h"
#include "toolbox/random/TBRandom.h"

#include <gtest/gtest.h>

namespace {

using flynow::CampFlyNow;
using flynowtest::GameFolder;

constexpr int kKills = 1000;
const char* const kSaved[] = {"data/multi/mpprefs.dat", "Players/Player.pyr",
                              "Campaign/Flynow.cmp"};
constexpr size_t kFiles = std::size(kSaved);

// One round of saves, every file in version `v` (0 or 1); the campaign is
// written whole or only its block, which must give the same file.
void saveRound(CampFlyNow& campaign, roster::PlayerRecord& player, int v, bool whole) {
  setPreferenceUInt32(PREF_SOUND_LEVEL, v ? 40 : 60);
  savePreferences();
  std::snprintf(player.firstName, sizeof player.firstName, "%s", v ? "Version B" : "Version A");
  campaign.Players().SavePlayer(&player);
  campaign.Settings().missionHour = v ? 6 : 18;
  if (whole) {
    campaign.WriteFile();
  } else {
    campaign.WriteBlock();
  }
}

// Removes the temporary files a killed save leaves; true when there were any.
bool removeLeftovers(const std::string& folder) {
  bool found = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos) {
      std::filesystem::remove(entry.path());
      found = true;
    }
  }
  return found;
}

TEST(KilledSaves, EveryFileIsTheOldOrTheNewOneWhole) {
  GameFolder g;
  TBRandom::Reset();
  auto campaign = g.start();
  roster::PlayerRecord* player = campaign->Players().Get(0);
  ASSERT_NE(player, nullptr);

  // The two versions of each file, and how long one round of saves takes.
  std::string versions[2][kFiles];
  const auto started = std::chrono::steady_clock::now();
  for (int v : {1, 0}) {
    saveRound(*campaign, *player, v, true);
    for (size_t f = 0; f < kFiles; ++f) versions[v][f] = g.folder.read(kSaved[f]);
  }
  const auto round = (std::chrono::steady_clock::now() - started) / 2;
  saveRound(*campaign, *player, 0, false);
  for (size_t f = 0; f < kFiles; ++f) {
    ASSERT_EQ(g.folder.read(kSaved[f]), versions[0][f]) << kSaved[f];
    ASSERT_NE(versions[0][f], versions[1][f]) << kSaved[f];
  }

  std::mt19937 random(66);
  std::uniform_int_distribution<int64_t> moment(
      0, 2 * std::chrono::duration_cast<std::chrono::microseconds>(round).count());
  int killedInAWrite = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int n = 0;; ++n) saveRound(*campaign, *player, (n + kill) % 2, (n / 2) % 2 == 0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;
    for (size_t f = 0; f < kFiles; ++f) {
      const std::string now = g.folder.read(kSaved[f]);
      ASSERT_TRUE(now == versions[0][f] || now == versions[1][f])
          << kSaved[f] << " is torn after kill " << kill << ": " << now.size() << " bytes of "
          << versions[0][f].size();
    }
    if (removeLeftovers(g.folder.path())) ++killedInAWrite;
  }
  // Many kills land inside a save, which is what the trial is about.
  EXPECT_GT(killedInAWrite, kKills / 10);
  std::printf("%d of %d kills landed while a file was being written\n", killedInAWrite, kKills);

  // The files the last kill left load with the program's own readers.
  campaign->Shutdown();
  campaign.reset();
  g.data->pilots.Reset();
  g.data->squadrons.Reset();
  g.data = std::make_unique<TransData>();
  g.data->targetManager = &g.targets;
  ASSERT_TRUE(loadPreferences());
  EXPECT_TRUE(getPreferenceUInt32(PREF_SOUND_LEVEL) == 40 ||
              getPreferenceUInt32(PREF_SOUND_LEVEL) == 60);
  const std::string kept = g.folder.read("Campaign/Flynow.cmp");
  campaign = std::make_unique<CampFlyNow>(*g.data);
  campaign->Init();
  EXPECT_EQ(g.data->pilots.NumPilots(), 1601u);
  EXPECT_EQ(g.folder.read("Campaign/Flynow.cmp"), kept);  // read, not made anew
  EXPECT_FALSE(plat::fileExists("Campaign/Flynow.cmp.damaged"));
  ASSERT_EQ(campaign->Players().Count(), 1u);
  EXPECT_EQ(std::string(campaign->Players().Get(0)->firstName).substr(0, 8), "Version ");
  campaign->Shutdown();
}

}  // namespace
