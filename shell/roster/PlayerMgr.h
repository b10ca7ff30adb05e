#pragma once
// The player records of one campaign: all the files of "Players" loaded,
// one saved at a time, a file renamed with its call sign. Only the master
// roster (one at a time) makes and deletes records.

#include "shell/roster/PlayerRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace roster {

inline constexpr const char kPlayersFolder[] = "Players";

// The file name a call sign is kept under: letters, digits, space, '-' and
// '_' stay, every other byte becomes %XX, so no call sign reaches outside
// "Players" and two call signs never share a name.
std::string PlayerFileName(const char* callSign);

class PlayerMgr {
 public:
  PlayerMgr() = default;
  ~PlayerMgr();
  PlayerMgr(const PlayerMgr&) = delete;
  PlayerMgr& operator=(const PlayerMgr&) = delete;

  // Refused (false) while another roster is master; turning it off gives false.
  bool SetMaster(bool on);
  bool IsMaster() const { return master_; }

  void Clear();  // the master also deletes each record

  // A new record (master only) with the names and a call sign no other
  // record of the roster or file of "Players" has: "Player", "Player 2", ...
  PlayerRecord* NewPlayer(const char* firstName, const char* lastName);
  bool DeletePlayer(PlayerRecord* record);  // master only; not taken out of the list
  // Appends the record, saving the current player first; its index.
  uint32_t AddPlayer(PlayerRecord* record);
  bool RemovePlayer(PlayerRecord* record);  // never deletes
  // Takes the record out, removes the file it was kept in and deletes it
  // (master only): a new player given up before it was ever used.
  bool DiscardPlayer(PlayerRecord* record);

  PlayerRecord* Get(uint32_t index);  // a valid index also becomes current
  uint32_t GetCurrentIndex() const { return current_; }
  void SetCurrent(uint32_t index);  // anything past the end selects 0
  uint32_t Count() const { return uint32_t(records_.size()); }
  // The index the record at `index` will have when "Players" is read again:
  // LoadAll takes the files in name order, while a new record is appended.
  // A stored choice of player holds this, so the next start finds the same
  // player. An index past the end is returned unchanged.
  uint32_t IndexOnReload(uint32_t index) const;

  // A file of "Players" by its name there; false for another version, a name
  // with a separator or a file that does not open.
  bool LoadPlayer(const std::string& fileName);
  bool LoadAll();  // false when "Players" holds no player file
  // Writes the record under its call sign, replacing the file atomically,
  // then removes the file it was kept under before, when that differs.
  // False for an empty call sign or one another record has (whatever the
  // case), or when the file cannot be written.
  bool SavePlayer(PlayerRecord* record);

  bool IsModified() const { return modified_; }
  void SetModified() { modified_ = true; }

 private:
  struct Entry {
    PlayerRecord* record;
    std::string keptAs;  // the file of "Players" it was read from or last written to
  };
  Entry* Find(const PlayerRecord* record);
  bool CallSignTaken(const char* callSign, const PlayerRecord* other) const;
  void Append(PlayerRecord* record, std::string keptAs);

  std::vector<Entry> records_;
  uint32_t current_ = 0;
  bool modified_ = false;
  bool master_ = false;
};

// Player records made and not yet deleted.
uint32_t livePlayerCount();

}  // namespace roster
