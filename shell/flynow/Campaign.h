#pragma once
// The shell's model of one game: the player roster, the pilots, squadrons
// and flights of the transfer block, the campaign's targets and aircraft.

#include "shell/roster/PlayerMgr.h"

#include <cstdint>

struct TransData;
namespace plat {
class File;
}
namespace campaign {
class TargetList;
}

namespace flynow {

inline constexpr uint32_t kDefaultPeriod = 3;

class Campaign {
 public:
  explicit Campaign(TransData& data);
  virtual ~Campaign();
  Campaign(const Campaign&) = delete;
  Campaign& operator=(const Campaign&) = delete;

  // The roster loaded, the targets built, the block's lists made master,
  // the aircraft table and the game data readied, the flights emptied.
  virtual bool Init();
  // A new campaign in the block's lists, with the progress popup shown.
  virtual bool Generate();
  virtual void Shutdown();
  // The pilot block, then the squadron block, at the file's position.
  virtual bool Save(plat::File& file);
  virtual bool Load(plat::File& file);

  roster::PlayerMgr& Players() { return players_; }
  // The roster's record of the index becomes the current player; null (the
  // current player kept) for an index past the roster's end.
  virtual roster::PlayerRecord* SelectPlayer(uint32_t index);
  roster::PlayerRecord* CurrentPlayer() const { return current_; }
  bool IsInitialised() const { return initialised_; }
  uint32_t period = kDefaultPeriod;

 protected:
  // The names of a roster's first player until the user gives his own.
  static constexpr const char kNewPlayerFirstName[] = "Brask";
  static constexpr const char kNewPlayerLastName[] = "Pilot";

  // The player the preference holds the index of becomes current; an empty
  // roster gets a new player, saved at once.
  void OpenStoredPlayer(uint32_t storedIndex);

  TransData& data_;
  roster::PlayerMgr players_;
  campaign::TargetList* targets_ = nullptr;
  roster::PlayerRecord* current_ = nullptr;
  bool initialised_ = false;
};

// The target-state file of a theatre: "FLYNOW.LMK" for the campaign's own
// theatre 2, "FLYNOW<n>.LMK" for the others.
void TargetStateName(uint32_t theatre, char (&name)[16]);

}  // namespace flynow
