#pragma once
// The Game Finder's screen ("GameFinder.tbi", screen 2): the player page
// and the games page, the information text, Join, the pull-down menu, and
// the game password dialog ("GFPassword.tbi"), shown over the Game
// Finder's work.

#include <cstdint>

namespace KVShell {
class CampMultiplayer;
class GameFinder;
}  // namespace KVShell

namespace shell {

class ProgInterface;

inline constexpr char kGameFinderFile[] = "GameFinder.tbi";
inline constexpr char kGamePasswordFile[] = "GFPassword.tbi";

namespace game_finder {
inline constexpr uint32_t kStep = 30000;  // the picture, which runs the per-frame step
inline constexpr uint32_t kInfo = 30001;
inline constexpr uint32_t kPlayerTab = 30002, kHiddenTab = 30003, kGamesTab = 30004;
inline constexpr uint32_t kMainMenu = 30005;
inline constexpr uint32_t kJoin = 30006;
inline constexpr uint32_t kPlayerName = 30008;
inline constexpr uint32_t kPlayerDropOpener = 30009;
inline constexpr uint32_t kPlayerDrop = 30010, kPlayerList = 30011;
inline constexpr uint32_t kPlayerUp = 30012, kPlayerDown = 30013, kPlayerThumb = 30015;
inline constexpr uint32_t kPilotData = 30016, kNewPlayer = 30017, kPhoto = 30018;
inline constexpr uint32_t kCallSign = 30023;
// The hidden page's list of controls, its arrows and thumb.
inline constexpr uint32_t kControlList = 30025, kControlUp = 30026, kControlDown = 30027,
                          kControlThumb = 30028;
inline constexpr uint32_t kGameColumn = 30032, kRoundTripColumn = 30033, kPlayersColumn = 30034;
inline constexpr uint32_t kColumnsUp = 30035, kColumnsDown = 30036, kColumnsThumb = 30037;
inline constexpr uint32_t kSpare = 30041;
inline constexpr uint32_t kMenu = 30043, kMenuPanel = 30044;
inline constexpr uint32_t kMenuGraphics = 30045, kMenuMainMenu = 30053, kMenuQuit = 30054;
inline constexpr uint32_t kPasswordField = 30501, kPasswordOk = 30502;
}  // namespace game_finder

int32_t GameFinderSetup(ProgInterface* iface, const char* name);
uint32_t GameFinderHandler(uint32_t id, uint32_t events);
int32_t GFPasswordSetup(ProgInterface* iface, const char* name);
uint32_t GFPasswordHandler(uint32_t id, uint32_t events);

// Binds the Game Finder as screen 2.
void InstallGameFinderScreen();
// The screen's Game Finder while it is up, and the multiplayer campaign
// of the visit (null before the first setup).
KVShell::GameFinder* ScreenGameFinder();
KVShell::CampMultiplayer* MultiplayerCampaign();
// The text of the game last joined, for the Ready Room.
const char* JoinedGameText();
// The end of a visit: the finder and the campaign freed (what the network
// holds stays for the flight).
void ReleaseGameFinderScreen();

}  // namespace shell
