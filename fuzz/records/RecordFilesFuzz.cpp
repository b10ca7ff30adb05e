// Feeds any bytes to the readers of the record files: a pilot block followed
// by a squadron block (as a campaign file holds them), and a debrief log read
// forwards and backwards.
#include "platform/File.h"
#include "platform/Path.h"
#include "records/FlightDataRecorder.h"
#include "records/RecordLinks.h"
#include "records/RecordLog.h"
#include "records/TransData.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string folder;

std::string fuzzFolder() { return folder; }

void quiet(const char*) {}

void removeFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  plat::File file;
  if (!file.open(path, plat::FileAccess::Write, plat::FileCreate::CreateAlways)) return false;
  return file.write(data, size) == int64_t(size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TransData& block = *TransData::current();
  if (folder.empty()) {
    folder = "/tmp/fuzz_record_files." + std::to_string(getpid()) + "/";
    plat::makeFolder(folder);
    std::atexit(removeFolder);
    records::setRecordLogSink(quiet);
    records::RecordLinks links;
    links.dataRoot = fuzzFolder;
    records::setRecordLinks(links);
    block.pilots.SetMasterList(true);
    block.squadrons.SetMaster(true);
  }
  block.gameMode = size > 0 && data[0] & 1 ? 3 : 1;

  const std::string campaign = folder + "campaign.dat";
  if (!writeFile(campaign, data, size)) return 0;
  plat::File in;
  if (in.open(campaign, plat::FileAccess::Read, plat::FileCreate::OpenExisting)) {
    if (block.pilots.LoadPilots(in)) {
      for (uint32_t i = 0; i < block.pilots.NumPilots(); ++i)
        (void)block.pilots.GetPilot(i)->name[20];
      block.pilots.SortByFighterSkills();
      block.pilots.SortByAdjustedKills();
      (void)block.pilots.GetCurrentPilot();
    }
    if (block.squadrons.LoadSquads(in)) {
      for (uint32_t i = 0; i < block.squadrons.NumSquads(); ++i) {
        KVShell::KVSquad copy(block.squadrons.GetSquad(i));
        (void)copy.members[copy.validMemberCount() ? copy.validMemberCount() - 1 : 0];
      }
    }
  }

  if (!writeFile(folder + "Debrief.Dat", data, size)) return 0;
  FlightDataRecorder recorder;
  DebriefEvent event;
  for (int more = recorder.getFirstDebriefEvent(event); more;
       more = recorder.getNextDebriefEvent(event)) {}
  for (int more = recorder.getLastDebriefEvent(event); more;
       more = recorder.getPrevDebriefEvent(event)) {}
  return 0;
}
