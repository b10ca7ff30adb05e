#pragma once
// The Pilot Data screen ("PilotData.tbi", screen 5): the names, call sign,
// free text, photo, paint, nose art, phrase and sound of the current player
// of a campaign's roster, kept in the player's file when saved; and its
// picture picker ("SelectPAP.tbi"), a modal list of what may be chosen.

#include <cstdint>

namespace flynow {
class Campaign;
}

namespace shell {

class ProgInterface;

inline constexpr char kPilotDataFile[] = "PilotData.tbi";
inline constexpr char kPicturePickerFile[] = "SelectPAP.tbi";
inline constexpr int32_t kSaveFailedText = 277;
inline constexpr int32_t kInvalidCallSignText = 332;
inline constexpr char kRealismNotice[] =
    "Some day this will take you to the pilot's realism and controls settings screen.\n"
    "But not yet.";
// What the picker answers besides a chosen entry (0 on).
inline constexpr int32_t kPickedNone = -1, kPickCancelled = -2;

// Opens the screen on the campaign's current player. A new player is the
// one its opener has just made for this screen: cancelling takes it away
// again, from the roster and from "Players".
void OpenPilotData(flynow::Campaign& campaign, bool newPlayer);

int32_t PilotDataSetup(ProgInterface* iface, const char* name);
uint32_t PilotDataHandler(uint32_t id, uint32_t events);
// Checks the call sign, keeps the changes in the record and its file and
// gives the campaign a player pilot made from it; false (with a message,
// the record as it was) when it cannot.
bool PilotDataSave();
// Whether anything differs from the record: a choice made on the screen, or
// the texts.
bool PilotDataChanged();
void PilotDataDiscardNew();
// Runs the picker of a pick button; its entry, kPickedNone or kPickCancelled.
int32_t SelectPAP(uint32_t pickerId);

// The page shown and whether a change of page is pending (a step a frame).
int32_t PilotDataPage();
bool PilotDataPageChanging();
void PilotDataPageStep();

// Binds the screen to its number and to the Fly Now screen's pilot buttons.
void InstallPilotDataScreen();

}  // namespace shell
