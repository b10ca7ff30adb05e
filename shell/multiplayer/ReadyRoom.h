#pragma once
// The Ready Room's work behind its screen: the lobby of the game the Game
// Finder joined. It asks the server for the ground rules, keeps the game's
// players in the multiplayer campaign, lets the player choose team and
// aircraft, sends the join and, once the server accepts it, hands session
// and transport to the program. What it shows goes through a view.

#include "shell/multiplayer/LobbyRoom.h"

#include <cstdint>
#include <string>
#include <vector>

struct TransData;

namespace KVShell {

class CampMultiplayer;
struct Pilot;
struct ShellNetwork;

struct ListLine {
  std::string text;
  bool marked = false;  // drawn in the list's marked colour
  bool operator==(const ListLine&) const = default;
};

class ReadyRoomView {
 public:
  virtual ~ReadyRoomView() = default;
  virtual void ShowMessage(const char* text) = 0;
  virtual void ShowMessageId(int32_t textId) = 0;
  virtual void SwitchScreen(int32_t screen) = 0;
  virtual int32_t CurrentScreen() const = 0;
  virtual int CurrentPage() const = 0;
  virtual void ExitShell() = 0;
  virtual void ShutdownCampaign() = 0;
  virtual void SetPlayers(const std::vector<ListLine>& lines) = 0;
  virtual void SetTeamLines(const std::vector<ListLine>& lines) = 0;
  virtual void SetChat(const std::vector<std::string>& lines) = 0;
  virtual void SetAircraftChoices(const std::vector<std::string>& names, int selected) = 0;
  virtual void SetAircraftText(const char* name) = 0;
  virtual std::string PaintText() const = 0;
  virtual void SetInfo(const char* text) = 0;
  // The team buttons of `teamCount` teams, `selected` on and its label marked.
  virtual void ShowTeams(int teamCount, int selected) = 0;
  virtual void ClearScores() = 0;
  virtual void AddScoreLine(const ListLine& name, const char* value) = 0;
  virtual void HideJoin() = 0;
};

inline constexpr uint32_t kLobbyJoinTimeoutMs = 20000;
inline constexpr uint32_t kLeaveDrainMs = 10000;
inline constexpr uint16_t kNetworkVersion = 258;

namespace ready_room_page {
inline constexpr int kTeams = 0;
inline constexpr int kAircraft = 1;
inline constexpr int kChat = 3;
inline constexpr int kScores = 4;
}  // namespace ready_room_page

class ReadyRoom : public LobbyRoom {
 public:
  ReadyRoom(TransData& data, ShellNetwork& network, CampMultiplayer& campaign, ReadyRoomView& view);

  // Entering the screen with the Game Finder's session: the ground rules are asked for.
  void Enter();
  void SetGameText(const char* text);  // 39 characters kept
  // The per-frame step after the page switch: the network polled, every
  // waiting message handled, the join's time-out watched.
  void Poll();
  void SendJoin();
  void SelectTeam(int team);
  void ChooseAircraft(int row);
  void SendChat(const char* text);
  void RequestScores();
  void FillAircraft(int team);

  // What the lobby's messages ask for.
  void AddPlayer(const char* name, uint32_t aircraftType, uint32_t side, int32_t id,
                 int32_t squadron, float adjustedKills, uint32_t guid) override;
  void UpdatePlayer(const char* name, int32_t aircraftType, uint32_t side, uint32_t guid) override;
  void PlayerGone(int32_t id, int reason) override;
  void JoinAccepted(int32_t id) override;
  void JoinRejected(uint32_t reason) override;
  bool CheckVersion(uint32_t version) override;
  void ApplyTheatre(int32_t theatre) override;
  void ApplyGameType(uint32_t type) override;
  void ApplyGameMode(uint32_t mode) override;
  void ApplyDifficulty(uint32_t difficulty) override;
  void ApplyGroundRules() override;
  void ShowScores(const uint8_t* message, int length) override;
  void FillPlayers() override;
  void FillTeams() override;
  void FillChat() override;
  void UpdateInfo() override;
  bool JoinSent() const override { return joinTick_ != 0; }

  // Leaves the game: the server is told, the session closed once its
  // messages are out (10 s at most), the transport released.
  void Leave();

  int TeamCount() const { return teamCount_; }
  const std::vector<uint32_t>& OfferedAircraft() const { return offered_; }
  const char* GameText() const { return gameText_; }

 private:
  Pilot* Player() const;
  void SendLobbyData(const Pilot& player);
  void AddChatLine(int32_t textId, const char* name);
  bool Flyable(uint32_t type) const;
  std::string AircraftName(uint32_t type, int count = 1) const;

  TransData& data_;
  ShellNetwork& net_;
  CampMultiplayer& campaign_;
  ReadyRoomView& view_;
  int teamCount_ = 1;
  std::vector<uint32_t> offered_;
  char gameText_[40] = {};
  uint32_t joinTick_ = 0;
  std::string infoLines_[6];
};

}  // namespace KVShell
