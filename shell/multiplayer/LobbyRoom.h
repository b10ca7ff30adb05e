#pragma once
// What the lobby's message handling asks of the Ready Room: the room's
// reactions to the server's messages. The Ready Room screen implements it;
// tests record the calls.

#include <cstdint>

namespace KVShell {

// Why a join ended, as the server and the lobby number them.
enum JoinEnd : uint32_t {
  kJoinGameFull = 0,
  kJoinServerGoingDown = 1,
  kJoinWrongPassword = 2,
  kJoinIllegalPlane = 3,
  kJoinGameOver = 4,
};

// Why a player left, for the chat line.
enum PlayerGoneReason : int { kPlayerDropped = 0, kPlayerQuit = 1, kPlayerBooted = 2 };

// The lobby data of a player who leaves the game.
inline constexpr int32_t kLeavingAircraftType = -1;
inline constexpr uint32_t kLeavingSide = 255;

class LobbyRoom {
 public:
  virtual ~LobbyRoom() = default;

  virtual void AddPlayer(const char* name, uint32_t aircraftType, uint32_t side, int32_t id,
                         int32_t squadron, float adjustedKills, uint32_t guid) = 0;
  virtual void UpdatePlayer(const char* name, int32_t aircraftType, uint32_t side,
                            uint32_t guid) = 0;
  virtual void PlayerGone(int32_t id, int reason) = 0;
  virtual void JoinAccepted(int32_t id) = 0;
  virtual void JoinRejected(uint32_t reason) = 0;
  // True for the game's version; otherwise the room has been left.
  virtual bool CheckVersion(uint32_t version) = 0;
  virtual void ApplyTheatre(int32_t theatre) = 0;
  virtual void ApplyGameType(uint32_t type) = 0;
  virtual void ApplyGameMode(uint32_t mode) = 0;
  virtual void ApplyDifficulty(uint32_t difficulty) = 0;
  virtual void ApplyGroundRules() = 0;
  // A score block: the whole message, its length checked against its count.
  virtual void ShowScores(const uint8_t* message, int length) = 0;
  virtual void FillPlayers() = 0;
  virtual void FillTeams() = 0;
  virtual void FillChat() = 0;
  virtual void UpdateInfo() = 0;
  // Whether this room has sent its join request (an acceptance counts only then).
  virtual bool JoinSent() const = 0;
};

}  // namespace KVShell
