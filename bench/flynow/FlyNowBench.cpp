// A Fly Now campaign's first start, which generates the campaign and writes
// it, against a later start, which loads the file the first one wrote; and
// the first visit of a fresh game folder, generated from the game's own
// theatre, aircraft and limits.

#include "platform/Path.h"
#include "records/TransData.h"
#include "shell/campaign/Landmarks.h"
#include "shell/flynow/CampFlyNow.h"
#include "tests/campaign/CampaignFixtures.h"
#include "toolbox/random/TBRandom.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>
#include "bench/support/RatioReporter.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A game folder with a theatre of 48 places, the aircraft and the limits.
struct Folder {
  Folder() {
    path = fs::temp_directory_path() / ("flynow-bench-" + std::to_string(getpid()));
    fs::create_directories(path);
    std::vector<campaigntest::LandmarkSpec> specs;
    for (uint32_t i = 0; i < 48; ++i) {
      uint8_t side = uint8_t((i % 8 < 4 ? 0 : 2) + (i / 24));
      specs.push_back({i, uint8_t(i % 5 == 0 ? 0 : 8 + i % 30), side, float(i % 8) * 32000,
                       float(i / 8) * 32000, 100, "Place"});
    }
    write(path / "Data/LNDMRKS2.DAT", campaigntest::landmarkFile(specs));
    write(path / "data/ACUlmara.dat", campaigntest::aircraftFile());
    write(path / "Pilot.ini",
          "[SquadAircraft_Jagd_Luft_4]\nJAGD_MAX=5\n[SquadAircraft_F_RAF_4]\nRAF_MAX=5\n");
    previous = plat::currentFolder();
    plat::setCurrentFolder(path.string());
  }
  ~Folder() {
    plat::setCurrentFolder(previous);
    fs::remove_all(path);
  }
  fs::path path;
  std::string previous;
};

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh copy of the built game's data that the generation reads.
struct GameFolder : Folder {
  GameFolder() {
    const fs::path game = ULMARA_GAME_DIR;
    char theatre[32];
    campaign::LandmarkTable::TheatreFileName(2, theatre);
    write(path / "Data/LNDMRKS2.DAT", readFile(plat::resolvePath((game / theatre).string())));
    write(path / "data/ACUlmara.dat",
          readFile(plat::resolvePath((game / "data/ACUlmara.dat").string())));
    write(path / "Pilot.ini", readFile(game / "Pilot.ini"));
    campaign::landmarkTable().Unload();
  }
  ~GameFolder() { campaign::landmarkTable().Unload(); }
};

void start(TransData& data) {
  flynow::CampFlyNow campaign(data);
  campaign.Init();
  benchmark::DoNotOptimize(data.pilots.NumPilots());
  campaign.Shutdown();
}

void BM_FirstStartGenerates(benchmark::State& state) {
  Folder folder;
  auto data = std::make_unique<TransData>();
  for (auto _ : state) {
    fs::remove_all(folder.path / "Campaign");
    TBRandom::Reset();
    start(*data);
  }
}
BENCHMARK(BM_FirstStartGenerates)->Unit(benchmark::kMillisecond);

void BM_LaterStartLoads(benchmark::State& state) {
  Folder folder;
  auto data = std::make_unique<TransData>();
  TBRandom::Reset();
  start(*data);  // writes the file
  for (auto _ : state) start(*data);
}
BENCHMARK(BM_LaterStartLoads)->Unit(benchmark::kMillisecond);

// What a new player waits for behind the progress popup at the first visit.
void BM_FirstVisitOfTheGame(benchmark::State& state) {
  GameFolder folder;
  auto data = std::make_unique<TransData>();
  for (auto _ : state) {
    fs::remove_all(folder.path / "Campaign");
    fs::remove_all(folder.path / "Players");
    TBRandom::Reset();
    start(*data);
  }
}
BENCHMARK(BM_FirstVisitOfTheGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_RATIO("a Fly Now first start, which generates, against a later start, which loads",
                "BM_FirstStartGenerates", "BM_LaterStartLoads");
