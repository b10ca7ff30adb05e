/*
 * Gives the screen's and the picker's controls their ids, which must agree with those in the two
 * .tbi files. The screen uses 17001 to 17065 besides its switcher, and the picker 17501 to 17512,
 * so an id alone tells which of the two a control belongs to.
 */
#pragma once
// The controls of "PilotData.tbi" and of its picture picker "SelectPAP.tbi".

#include <cstdint>

namespace shell::pilot_data {

inline constexpr uint32_t kSwitcher = 17000;  // runs the page change, a step a frame
inline constexpr uint32_t kFirstTab = 17001;  // 17001-17003
inline constexpr int32_t kPages = 3;
inline constexpr uint32_t kCancel = 17004, kSave = 17005, kRealism = 17006;
inline constexpr uint32_t kPageArt = 17007, kOtherPagesArt = 17045;
// The pick ids of the photo, plane and nose art also tell SelectPAP which kind of picture to list.
inline constexpr uint32_t kPhoto = 17008, kPhotoBack = 17009, kPhotoPick = 17010,
                          kPhotoNext = 17011;
inline constexpr uint32_t kFirstName = 17012, kLastName = 17013, kCallSign = 17014;
inline constexpr uint32_t kPlane = 17015, kPlaneBack = 17016, kPlanePick = 17017,
                          kPlaneNext = 17018;
inline constexpr uint32_t kNoseArtLabel = 17023, kNoseArtFrame = 17024, kNoseArt = 17025,
                          kNoseArtBack = 17026, kNoseArtPick = 17027, kNoseArtNext = 17028;
inline constexpr uint32_t kPhraseOn = 17029, kPhraseLabel = 17030, kPhrase = 17031;
inline constexpr uint32_t kSoundOn = 17032, kSoundLabel = 17033, kSoundName = 17034,
                          kSoundOpen = 17035, kSoundSpare = 17043;
// The string list holds the sound names and the selection; kSoundName only displays the chosen
// one.
inline constexpr uint32_t kSoundDropList = 17036, kSoundList = 17037;
inline constexpr uint32_t kFreeText = 17044;
inline constexpr uint32_t kFirstOtherTab = 17046, kLastOtherTab = 17049;
inline constexpr uint32_t kOtherList = 17050, kOtherUp = 17051, kOtherDown = 17052;
// This range takes in the tabs, the list and its scroll buttons from the lines above, so a control
// added to those pages needs an id inside it.
inline constexpr uint32_t kFirstOtherControl = 17046, kLastOtherControl = 17053;
inline constexpr uint32_t kMenu = 17054, kMenuPanel = 17055;
inline constexpr uint32_t kMenuGraphics = 17056, kMenuControls = 17058, kMenuMainMenu = 17064,
                          kMenuQuit = 17065;

// The picker.
inline constexpr uint32_t kPickerTitle = 17501, kPickerSubtitle = 17502;
inline constexpr uint32_t kPickerOk = 17503, kPickerCancel = 17504;
inline constexpr uint32_t kPickerSample = 17506;  // 17506 photo, 17507 plane, 17508 nose art
inline constexpr uint32_t kPickerList = 17509, kPickerUp = 17510, kPickerDown = 17511,
                          kPickerThumb = 17512;

}  // namespace shell::pilot_data
