#pragma once
// The single-player Fly Now campaign: kept in "Campaign\Flynow.cmp" and
// generated when that is missing or unsound; its BuildMission turns the
// Fly Now screen's settings into the player's flight by the generator of
// the chosen mission type.

#include "records/FlyNowSettings.h"
#include "shell/flynow/Campaign.h"

#include <cstdint>
#include <memory>

namespace campaign {
class Dogfight;
class Mission;
}  // namespace campaign
namespace missions {
class RouteMission;
}

namespace flynow {

inline constexpr const char kCampaignFolder[] = "Campaign";
inline constexpr const char kFlyNowFile[] = "Campaign/Flynow.cmp";
inline constexpr uint32_t kFlyNowFileVersion = 1005;
inline constexpr uint32_t kMissionTypes = 16;
inline constexpr uint32_t kFreeFlightType = 14;
inline constexpr uint32_t kDogfightType = 15;

class CampFlyNow : public Campaign {
 public:
  explicit CampFlyNow(TransData& data);
  ~CampFlyNow() override;

  bool Init() override;
  // Also takes the record's Fly Now settings as the block.
  roster::PlayerRecord* SelectPlayer(uint32_t index) override;
  bool BuildMission();

  // Reads the file over the block lists; false (the lists left empty) when
  // it is missing, of another version, or names more members than a
  // squadron holds or pilots that are not there. A file that is there but
  // cannot be read is kept aside ("Flynow.cmp.damaged") and the player told.
  bool ReadFile();
  // Writes the file whole, replacing the old one only once written.
  bool WriteFile();
  // Puts the block over the one of the file read or written last, the
  // pilots and squadrons kept byte for byte; false when there is none.
  bool WriteBlock();

  FlyNowSettings& Settings() { return settings_; }
  void SetFlag(uint32_t mask, bool on);
  bool TestFlag(uint32_t mask) const { return (settings_.flags & mask) != 0; }
  missions::RouteMission* Generator(uint32_t missionType);

 private:
  bool Dispatch();
  void SetUpPlayerPilot();
  bool SquadronsSound() const;
  void KeepDamagedFile();
  // The block read from `from` as the settings, each field held to its range.
  void TakeBlock(const uint8_t* block, const char* from);

  FlyNowSettings settings_{};
  int64_t blockOffset_ = 0;  // in the file; 0 while no file is known
  std::unique_ptr<missions::RouteMission> generators_[kFreeFlightType];
  std::unique_ptr<campaign::Dogfight> dogfight_;
};

}  // namespace flynow
