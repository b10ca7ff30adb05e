#pragma once
// The Game Finder's work behind its screen: a transport through the
// program's authority, the browse for games at the addresses the directory
// servers or the settings file give, the list of games found, and the join
// that ends in a session for the Ready Room. What it shows and asks goes
// through a view, so the screen and the tests supply their own.

#include "net/NetInterfaces.h"
#include "shell/multiplayer/MetaServerQuery.h"

#include <cstdint>
#include <string>
#include <vector>

class GameData;
struct TransData;

namespace KVShell {

struct ShellNetwork;

class GameFinderView {
 public:
  virtual ~GameFinderView() = default;
  virtual void ShowMessage(const char* text) = 0;
  virtual void ShowMessageId(int32_t textId) = 0;
  virtual void SwitchScreen(int32_t screen) = 0;
  // The game list's three columns.
  virtual void ClearGames() = 0;
  virtual void AddGame(const char* text, const char* roundTrip, const char* players) = 0;
  virtual void SelectGame(int row) = 0;  // -1: none
  virtual int SelectedGame() const = 0;  // -1: none
  virtual void SetInfo(const char* text) = 0;
  virtual void ShowJoin(bool on) = 0;
  // The pilot who will fly: "first last (call sign)" of the info text.
  virtual std::string PlayerLine() const = 0;
  virtual void JoinedGame(const char* gameText) = 0;  // the Ready Room's game text
  // Stores the chosen player as the one the next multiplayer visit opens with.
  virtual void KeepChosenPlayer() = 0;
  virtual void ShutdownCampaign() = 0;
};

inline constexpr int kMostGames = 255;
inline constexpr uint32_t kFirstPort = 47800;
inline constexpr uint32_t kLastPort = 47871;
inline constexpr uint32_t kJoinTimeoutMs = 20000;
inline constexpr uint32_t kNeedsPasswordFlag = 0x400;
inline constexpr size_t kSelectedGameSize = 50;  // with the terminator
inline constexpr size_t kReadyRoomGameSize = 40;
inline constexpr const char kMplayerIni[] = "./mplayer.ini";

class GameFinder {
 public:
  GameFinder(TransData& data, ShellNetwork& network, GameFinderView& view);
  ~GameFinder();
  GameFinder(const GameFinder&) = delete;
  GameFinder& operator=(const GameFinder&) = delete;

  void StartTransport(int transportIndex);
  void RefreshList();
  void UpdateInfo();
  // The per-frame step after the page switch: poll, then the join or the browse.
  void Step();
  // Joins the game in row `row`; a row that is no game found does nothing.
  void Join(int row);
  void ReleaseNetwork();

  bool Browsing() const { return browsing_; }
  bool Joining() const { return joining_; }
  bool NeedsPassword(int row) const;
  const NetBrowseRequest& Request() const { return request_; }
  const std::vector<std::string>& GameAddresses() const { return gameAddresses_; }
  const std::vector<std::string>& MasterAddresses() const { return masterAddresses_; }
  const std::string& Status() const { return status_; }
  const char* SelectedGameText() const { return selectedGame_; }
  static uint32_t NextPort();  // the rotating port of the next transport

 private:
  void PrepareRequest(bool direct);
  void ReadAddresses(bool direct);
  void StepJoin();
  void StepBrowse();
  void StopBrowsing();
  std::string GameText(int row) const;

  TransData& data_;
  ShellNetwork& net_;
  GameFinderView& view_;
  std::vector<NetGameEntry> games_;
  uint8_t needsPassword_[kMostGames] = {};
  NetBrowseRequest request_{};
  std::vector<std::string> gameAddresses_;
  std::vector<std::string> masterAddresses_;
  std::vector<const char*> gameAddressTexts_;
  std::vector<const char*> masterAddressTexts_;
  MetaServerQuery query_;
  bool browsing_ = false;
  bool joining_ = false;
  uint32_t joinTick_ = 0;
  uint32_t lastDotTick_ = 0;
  std::string status_;
  char selectedGame_[kSelectedGameSize] = {};
  int lastCount_ = 0;
  int joinedRow_ = -1;
};

// The password dialog's text as the game's password: at most 15 characters,
// always terminated.
void SetGamePassword(GameData& game, const char* text);

// The "Server=" lines of a section of the settings file (the name compared
// without regard to case): what follows "Server=" on each.
std::vector<std::string> ServerLines(const char* file, const char* section);

}  // namespace KVShell
