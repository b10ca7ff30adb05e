#pragma once
// The Ready Room's screen ("ReadyRoom.tbi", screen 3): the lobby of the
// game the Game Finder joined, with its teams, aircraft, chat and scores
// pages, the information text, Join, Leave and the pull-down menu, shown
// over the Ready Room's work.

#include <cstdint>

namespace KVShell {
class ReadyRoom;
}

namespace shell {

class ProgInterface;

inline constexpr char kReadyRoomFile[] = "ReadyRoom.tbi";

namespace ready_room {
inline constexpr uint32_t kStep = 31000;      // the picture, which runs the per-frame step
inline constexpr uint32_t kFirstTab = 31001;  // 31001-31005: pages 0-4
inline constexpr uint32_t kLeave = 31006;
inline constexpr uint32_t kJoin = 31007;
inline constexpr uint32_t kInfo = 31009;
inline constexpr uint32_t kFirstTeam = 31011;       // 31011-31014
inline constexpr uint32_t kFirstTeamMark = 31014;   // 31015-31017 go with teams 1-3
inline constexpr uint32_t kFirstTeamLabel = 31018;  // 31018-31021
inline constexpr uint32_t kPlayers = 31022, kPlayersUp = 31023, kPlayersDown = 31024,
                          kPlayersThumb = 31025;
inline constexpr uint32_t kAircraftText = 31027, kAircraftOpener = 31028;
inline constexpr uint32_t kAircraftDrop = 31029, kAircraftList = 31030, kAircraftUp = 31031,
                          kAircraftDown = 31032, kAircraftThumb = 31034;
inline constexpr uint32_t kPaintText = 31035, kPaintOpener = 31036;
inline constexpr uint32_t kPaintDrop = 31037, kPaintList = 31038, kPaintUp = 31039,
                          kPaintDown = 31040, kPaintThumb = 31042;
inline constexpr uint32_t kFirstCovered = 31043, kLastCovered = 31048;
inline constexpr uint32_t kMarkingsPrevious = 31043, kMarkingsNext = 31044, kMarkings = 31045;
inline constexpr uint32_t kTeamList = 31049, kTeamListUp = 31050, kTeamListDown = 31051,
                          kTeamListThumb = 31052;
inline constexpr uint32_t kChat = 31055, kChatUp = 31056, kChatDown = 31057, kChatThumb = 31058;
inline constexpr uint32_t kChatEntry = 31059, kChatSend = 31063;
inline constexpr uint32_t kScoreNames = 31065, kScoreValues = 31066, kScoresUp = 31067,
                          kScoresDown = 31068, kScoresThumb = 31069;
inline constexpr uint32_t kMenu = 31070, kMenuPanel = 31071;
inline constexpr uint32_t kMenuMainMenu = 31080, kMenuQuit = 31081;
}  // namespace ready_room

int32_t ReadyRoomSetup(ProgInterface* iface, const char* name);
uint32_t ReadyRoomHandler(uint32_t id, uint32_t events);

// Binds the Ready Room as screen 3.
void InstallReadyRoomScreen();
// The screen's Ready Room while it is up (null before the first setup).
KVShell::ReadyRoom* ScreenReadyRoom();
// The end of a visit: the room freed (what the network holds stays for the flight).
void ReleaseReadyRoomScreen();

}  // namespace shell
