#pragma once
// The controls of "FlyNow.tbi".

#include <cstdint>

namespace shell::fly_now {

inline constexpr int32_t kPages = 5;
inline constexpr int32_t kNoPage = -1;
inline constexpr uint32_t kPicture = 20000;          // the screen behind the controls
inline constexpr uint32_t kFirstTab = 20001;         // 20001-20005, one a page
inline constexpr uint32_t kFirstPageButton = 20007;  // 20007-20011
inline constexpr uint32_t kPanel = 20006;            // the page area while no page is open
inline constexpr uint32_t kMainMenu = 20012, kMainMenuToo = 20139;
inline constexpr uint32_t kFly = 20013;
inline constexpr uint32_t kPilotName = 20014, kMissionName = 20015, kPlayerFlight = 20016;
inline constexpr uint32_t kOpposition = 20017, kConditions = 20018;

// Page 0, the pilot.
inline constexpr uint32_t kPilotPageName = 20020;
inline constexpr uint32_t kEditPilot = 20028, kNewPilot = 20029, kPhoto = 20030;
inline constexpr uint32_t kFirstFigure = 20031, kSecondFigure = 20032, kRatio = 20033;
inline constexpr uint32_t kPilotAircraft = 20034, kPilotCallSign = 20035;
// Page 1, the mission.
inline constexpr uint32_t kMissions = 20037, kPageMissionName = 20039, kDogfight = 20047;
inline constexpr uint32_t kFirstMissionControl = 20038, kLastMissionControl = 20046;
inline constexpr uint32_t kFirstDogfightControl = 20048, kLastDogfightControl = 20057;
inline constexpr uint32_t kTimedSpawns = 20052, kFirstSpawnControl = 20053,
                          kLastSpawnControl = 20056;
// Page 2, the player's aircraft; page 3, the opposition; page 4, the conditions.
inline constexpr uint32_t kAircraftName = 20059, kAircraftPanel = 20077;
inline constexpr uint32_t kOpposingName = 20079, kOppositionPanel = 20095;
inline constexpr uint32_t kTheatreName = 20097, kHourName = 20105, kWeatherName = 20113;
inline constexpr uint32_t kNotImplemented = 20121;

inline constexpr uint32_t kGraphics = 20131, kControls = 20133, kQuit = 20140;
inline constexpr uint32_t kAnimatedButtons[] = {20129, 20130, 20134, 20135, 20136, 20137, 20138};

struct Page {
  uint32_t tab, pageButton, background, firstControl, lastControl;
};
inline constexpr Page kPageTable[kPages] = {
    {20001, 20007, 20019, 20020, 20035}, {20002, 20008, 20036, 20037, 20057},
    {20003, 20009, 20058, 20059, 20077}, {20004, 20010, 20078, 20079, 20095},
    {20005, 20011, 20096, 20097, 20128},  // its range ends past its last control: not a control
};

}  // namespace shell::fly_now
