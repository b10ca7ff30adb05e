// The Pilot Data screen on its own interface file: what a save refuses,
// what counts as a change, the pictures stepped through "none", the picker,
// a new pilot given up, the user's own files and the names a player file
// may give them; the picker's arrows.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "shell/controls/buttons/KVRollovers.h"
#include "shell/controls/buttons/KVScrollers.h"
#include "shell/controls/lists/KelvaroStringList.h"
#include "shell/flynowscreen/PilotSummary.h"
#include "shell/pilotdata/PilotDataIds.h"
#include "shell/pilotdata/PilotDataParts.h"
#include "shell/pilotdata/PilotPictures.h"
#include "shell/text/KVTextControl.h"
#include "tests/screens/ScreenFixture.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/window/TBWindowState.h"

namespace {

using namespace shell::pilot_data;
using screentest::messages;
using screentest::shellText;
using screentest::shown;
using shell::kNoEntry;

void use(uint32_t id) { shell::PilotDataHandler(id, 0); }
// The last step of a picker's clicks: a picker still open (its button took
// no click) fails the test and is closed instead of waiting for ever.
void closeLeftOpen() {
  if (!TBModalDialogWindow) return;
  ADD_FAILURE() << "the picker is still open";
  plat::postMessage(TBModalDialogWindow, plat::msg::Close);
}

class PilotData : public screentest::ScreenTest {
 protected:
  void open(bool newPlayer = false) {
    openFlyNow();
    shell::OpenPilotData(*campaign, newPlayer);
    ASSERT_EQ(shell::CurrentScreenNumber(), shell::screen::kPilotData);
    ASSERT_NE(TBHotspot::Find(kSave, 0), nullptr);
  }
  // The stock photos of the game's art, in the order the screen lists them.
  static constexpr const char* kStockPhotos[] = {"PLT0000.bmp", "PLT0010.bmp", "PLT1000.bmp",
                                                 "PLT2000.bmp", "PLT3000.bmp"};
  int32_t photoShown() const { return shell::pilot_data::State().photo; }
};

// Runs the frames' input passes until the page has changed; each new look
// of the two page arts: its frame counted from its first, '-' while hidden.
std::vector<std::string> changePage(uint32_t tab) {
  use(tab);
  std::vector<std::string> looks;
  for (int pass = 0; pass < 40 && shell::PilotDataPageChanging(); ++pass) {
    TBHotspot::ProcessAll(0);
    std::string look;
    for (uint32_t id : {kPageArt, kOtherPagesArt}) {
      const TBIButton* art = TBIButton::Find(id);
      look += art == nullptr                     ? '?'
              : (art->flags & kTBHotHidden) != 0 ? '-'
                                                 : char('0' + art->currentFrame - art->firstFrame);
    }
    if (looks.empty() || looks.back() != look) looks.push_back(look);
  }
  return looks;
}

TEST_F(PilotData, APageArtClosesUnderTheOldPageAndOpensUnderTheNew) {
  writePlayers({"Anna"});
  open();
  using Looks = std::vector<std::string>;
  EXPECT_EQ(changePage(kFirstTab + 1), (Looks{"3-", "2-", "1-", "0-", "-0", "-1", "-2", "-3"}));
  EXPECT_EQ(shell::PilotDataPage(), 1);
  EXPECT_TRUE(shown(kFirstOtherControl));
  EXPECT_FALSE(shown(kCallSign));
  // Pages 1 and 2 share their art: it closes and opens again.
  EXPECT_EQ(changePage(kFirstTab + 2), (Looks{"-3", "-2", "-1", "-0", "-1", "-2", "-3"}));
  EXPECT_TRUE(shown(kFirstOtherControl));
  EXPECT_FALSE(shell::PilotDataChanged()) << "changing pages changes nothing of the record";
}

TEST_F(PilotData, ACallSignOfSpacesOrOfAnotherPlayerIsNotSaved) {
  writePlayers({"Anna", "Bruno"});
  open();
  roster::PlayerRecord* record = campaign->CurrentPlayer();
  ASSERT_NE(record, nullptr);
  const std::string sign = record->callSign;
  const std::string before = folder->read("Players/" + roster::PlayerFileName(sign.c_str()));

  shell::KVTextSetText(kCallSign, "   ");
  use(kSave);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0], shellText(shell::kInvalidCallSignText));
  EXPECT_EQ(shell::CurrentScreenNumber(), shell::screen::kPilotData);

  // The other player's call sign, in another case.
  const char* other = std::string(campaign->Players().Get(0)->callSign) == sign
                          ? campaign->Players().Get(1)->callSign
                          : campaign->Players().Get(0)->callSign;
  std::string taken = other;
  for (char& c : taken) c = char(std::toupper(static_cast<unsigned char>(c)));
  campaign->Players().SetCurrent(0);
  shell::KVTextSetText(kCallSign, taken.c_str());
  shell::KVTextSetText(kFirstName, "Changed");
  use(kSave);
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[1], shellText(shell::kSaveFailedText));
  EXPECT_EQ(shell::CurrentScreenNumber(), shell::screen::kPilotData);
  EXPECT_EQ(std::string(record->callSign), sign) << "a refused save leaves the record";
  EXPECT_STRNE(record->firstName, "Changed");
  EXPECT_EQ(folder->read("Players/" + roster::PlayerFileName(sign.c_str())), before);
}

TEST_F(PilotData, TheTextsAndEveryChoiceCountAsChanges) {
  open();
  const roster::PlayerRecord& r = *campaign->CurrentPlayer();
  struct Case {
    const char* what;
    std::function<void()> act;
    bool changed;
  } cases[] = {
      {"nothing", [] {}, false},
      {"the same first name typed", [&] { shell::KVTextSetText(kFirstName, r.firstName); }, false},
      {"the last name's case", [] { shell::KVTextSetText(kLastName, "pilot"); }, true},
      {"the call sign", [] { shell::KVTextSetText(kCallSign, "Ace"); }, true},
      {"the free text", [] { shell::KVTextSetText(kFreeText, "From Bari."); }, true},
      {"an edit finished", [] { use(kPhrase); }, true},
      {"the phrase toggle", [] { use(kPhraseOn); }, true},
      {"the next photo", [] { use(kPhotoNext); }, true},
      {"the previous plane", [] { use(kPlaneBack); }, true},
      {"the next nose art", [] { use(kNoseArtNext); }, true},
  };
  for (const Case& c : cases) {
    shell::PilotDataSetup(nullptr, nullptr);
    EXPECT_FALSE(shell::PilotDataChanged()) << "after setup, before " << c.what;
    c.act();
    EXPECT_EQ(shell::PilotDataChanged(), c.changed) << c.what;
  }
}

TEST_F(PilotData, PhotoPlaneAndNoseArtStepThroughNone) {
  open();
  const ScreenState& s = State();
  ASSERT_EQ(s.photos.size(), std::size(kStockPhotos));
  for (size_t i = 0; i < s.photos.size(); ++i) EXPECT_EQ(s.photos[i].file, kStockPhotos[i]);
  ChoosePhoto(kNoEntry);
  // Next from none is the first, next from the last is none; back the same way round.
  const int32_t forward[] = {0, 1, 2, 3, 4, kNoEntry, 0};
  for (int32_t expected : forward) {
    use(kPhotoNext);
    EXPECT_EQ(s.photo, expected);
  }
  use(kPhotoBack);
  EXPECT_EQ(s.photo, kNoEntry);
  use(kPhotoBack);
  EXPECT_EQ(s.photo, 4);

  const uint32_t planes[] = {3, 17, 28, 47, 3};
  for (uint32_t type : planes) {
    use(kPlaneNext);
    EXPECT_EQ(s.planeType, type);
  }
  use(kPlaneBack);
  EXPECT_EQ(s.planeType, 47u);
  use(kPlaneBack);
  EXPECT_EQ(s.planeType, 28u);

  ASSERT_EQ(s.noseArts.size(), 3u);
  use(kNoseArtBack);
  EXPECT_EQ(s.noseArt, 2);
  EXPECT_TRUE(shown(kNoseArtLabel));
  use(kNoseArtNext);
  EXPECT_EQ(s.noseArt, kNoEntry);
  EXPECT_FALSE(shown(kNoseArtLabel)) << "no nose art, no label";
}

TEST_F(PilotData, ThePickersCancelKeepsTheChoiceAndItsOkTakesTheRow) {
  open();
  const ScreenState& s = State();
  use(kPhotoNext);
  const int32_t before = s.photo;
  everyMs(150, {[&] { pressButton(kPickerCancel); }, [&] { releaseButton(); }, closeLeftOpen});
  use(kPhotoPick);
  EXPECT_EQ(s.photo, before);

  everyMs(150, {[&] {
                  ASSERT_NE(KVAsStringList(kPickerList), nullptr);
                  EXPECT_EQ(KVAsStringList(kPickerList)->count, 6) << "none and five photos";
                  EXPECT_EQ(std::string(KVAsStringList(kPickerList)->GetString(3)),
                            "Stock Italian 00");
                  KVAsStringList(kPickerList)->SetSelection(3);
                },
                [&] { pressButton(kPickerOk); }, [&] { releaseButton(); }, closeLeftOpen});
  use(kPhotoPick);
  EXPECT_EQ(s.photo, 2);

  // The plane picker: none first, then the three painted types.
  everyMs(150, {[&] { KVAsStringList(kPickerList)->SetSelection(0); },
                [&] { pressButton(kPickerOk); }, [&] { releaseButton(); }, closeLeftOpen});
  use(kPlaneNext);
  use(kPlanePick);
  EXPECT_EQ(s.planeType, 47u);
}

TEST_F(PilotData, ThePickersArrowsScrollItsListAndMoveItsThumb) {
  for (int i = 0; i < 15; ++i)
    folder->write("Custom/Photos/Photo" + std::to_string(i) + ".bmp", "x");
  open();
  bool arrowsShown = false;
  int32_t topAfterDown = -1, topAfterUp = -1, thumbAtTop = -1, thumbAfterDown = -1;
  auto thumbY = [] {
    const auto* thumb = dynamic_cast<const KVScrollThumb*>(TBHotspot::Find(kPickerThumb, 0));
    return thumb != nullptr ? thumb->targetY : -1;
  };
  everyMs(150, {[&] {
                  arrowsShown = shown(kPickerUp) && shown(kPickerDown);
                  KVListSetTop(kPickerList, 0);
                  thumbAtTop = KVThumbSync(kPickerThumb);
                },
                [&] { pressButton(kPickerDown); }, [&] { releaseButton(); },
                [&] {
                  topAfterDown = KVListGetTop(kPickerList);
                  thumbAfterDown = thumbY();
                  pressButton(kPickerUp);
                },
                [&] { releaseButton(); },
                [&] {
                  topAfterUp = KVListGetTop(kPickerList);
                  pressButton(kPickerCancel);
                },
                [&] { releaseButton(); }, closeLeftOpen});
  use(kPhotoPick);
  EXPECT_TRUE(arrowsShown) << "21 rows scroll";
  EXPECT_EQ(topAfterDown, 1);
  EXPECT_GT(thumbAfterDown, thumbAtTop);
  EXPECT_EQ(topAfterUp, 0);
}

TEST_F(PilotData, ANewPilotGivenUpLeavesNoRecordAndNoFile) {
  openFlyNow();
  const uint32_t before = campaign->Players().Count();
  const auto files = plat::listFolder("Players", "*.pyr");
  shell::FlyNowHandler(shell::fly_now::kNewPilot, 0);
  ASSERT_EQ(shell::CurrentScreenNumber(), shell::screen::kPilotData);
  EXPECT_EQ(campaign->Players().Count(), before + 1);
  EXPECT_EQ(plat::listFolder("Players", "*.pyr").size(), files.size() + 1)
      << "the opener saved the new pilot";
  use(kCancel);
  EXPECT_EQ(shell::CurrentScreenNumber(), shell::screen::kFlyNow);
  EXPECT_EQ(campaign->Players().Count(), before);
  EXPECT_EQ(plat::listFolder("Players", "*.pyr"), files);
  ASSERT_NE(campaign->CurrentPlayer(), nullptr);
  EXPECT_EQ(campaign->CurrentPlayer(), campaign->Players().Get(0));

  // Cancelling an edit of a pilot that was there keeps it.
  shell::FlyNowHandler(shell::fly_now::kEditPilot, 0);
  use(kCancel);
  EXPECT_EQ(campaign->Players().Count(), before);
}

TEST_F(PilotData, TheUsersOwnFilesComeFromTheCustomFolders) {
  folder->write("Custom/Photos/Mine.bmp", "x");
  folder->write("Custom/Photos/notes.txt", "x");
  std::filesystem::create_directories(folder->file("Custom/Photos/Folder.bmp"));
  folder->write("Custom/Paint/Shark.bmp", "x");
  folder->write("Custom/Sounds/Roar.wav", "x");
  writePlayers({"Anna"});
  {
    roster::PlayerMgr players;
    ASSERT_TRUE(players.SetMaster(true));
    ASSERT_TRUE(players.LoadAll());
    roster::PlayerRecord* r = players.Get(0);
    r->photo = roster::kCustomPhoto;
    roster::CopyField(r->photoFile, sizeof r->photoFile, "Mine.bmp");
    r->flags |= roster::CustomNoseArt | roster::CustomSoundOn;
    roster::CopyField(r->noseArtFile, sizeof r->noseArtFile, "Shark.bmp");
    roster::CopyField(r->soundFile, sizeof r->soundFile, "Roar.wav");
    ASSERT_TRUE(players.SavePlayer(r));
    players.Clear();
  }
  open();
  const ScreenState& s = State();
  ASSERT_EQ(s.photos.size(), std::size(kStockPhotos) + 1);
  EXPECT_TRUE(s.photos.back().custom);
  EXPECT_EQ(s.photos.back().file, "Mine.bmp");
  EXPECT_EQ(s.photo, int32_t(s.photos.size()) - 1);
  EXPECT_EQ(shell::PhotoEntryName(s.photos.back()), "Mine");
  EXPECT_EQ(shell::PhotoFile(s.photos.back()), "Custom\\Photos\\Mine.bmp");
  ASSERT_EQ(s.noseArts.size(), 4u);
  EXPECT_EQ(s.noseArt, 3);
  EXPECT_STREQ(shell::KVTextGetText(kSoundName), "Roar.wav");

  // Saved again, the choices stay the user's own.
  shell::KVTextSetText(kFirstName, "Anne");
  use(kSave);
  const roster::PlayerRecord& r = *campaign->CurrentPlayer();
  EXPECT_EQ(r.photo, roster::kCustomPhoto);
  EXPECT_STREQ(r.photoFile, "Mine.bmp");
  EXPECT_STREQ(r.noseArtFile, "Shark.bmp");
  EXPECT_TRUE(r.flags & roster::CustomNoseArt);
  EXPECT_STREQ(r.soundFile, "Roar.wav");
}

TEST_F(PilotData, AStoredCustomNameWithAFolderInItIsNotUsed) {
  folder->write("Custom/Photos/Mine.bmp", "x");
  folder->write("Outside.bmp", "x");
  for (const char* name :
       {"..\\Outside.bmp", "../Outside.bmp", "sub/Mine.bmp", "C:Mine.bmp", "..", ""}) {
    EXPECT_FALSE(shell::IsBareFileName(name)) << name;
    char path[300] = "junk";
    EXPECT_FALSE(shell::CustomFilePath(shell::kPhotosTextId, name, path, sizeof path)) << name;
    EXPECT_STREQ(path, "") << name;
    roster::PlayerRecord r{};
    r.photo = roster::kCustomPhoto;
    roster::CopyField(r.photoFile, sizeof r.photoFile, name);
    EXPECT_FALSE(shell::PilotPhotoFile(r, path, sizeof path)) << name;
    int32_t chosen = 0;
    shell::ListPhotos(r, &chosen);
    EXPECT_EQ(chosen, kNoEntry) << name;
  }
  EXPECT_TRUE(shell::IsBareFileName("Mine.bmp"));
}

TEST_F(PilotData, SaveKeepsTheRecordAndMakesThePlayerPilotAgain) {
  open();
  roster::PlayerRecord* record = campaign->CurrentPlayer();
  KVShell::Pilot* old = data.pilots.GetPlayerPilot();
  ASSERT_NE(old, nullptr);
  const uint32_t count = data.pilots.NumPilots();
  shell::KVTextSetText(kFirstName, "Elena");
  shell::KVTextSetText(kCallSign, "Falco");
  KVToggleSet(kPhraseOn, 1);
  use(kPhraseOn);
  shell::KVTextSetText(kPhrase, "Avanti!");
  use(kPhotoNext);
  use(kPlaneNext);
  use(kSave);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(shell::CurrentScreenNumber(), shell::screen::kFlyNow);
  EXPECT_STREQ(record->firstName, "Elena");
  EXPECT_STREQ(record->callSign, "Falco");
  EXPECT_STREQ(record->phrase, "Avanti!");
  EXPECT_TRUE(record->flags & roster::PhraseOn);
  EXPECT_EQ(record->paintShown, 3u);
  EXPECT_TRUE(plat::fileExists("Players/Falco.pyr"));
  KVShell::Pilot* pilot = data.pilots.GetPlayerPilot();
  ASSERT_NE(pilot, nullptr);
  EXPECT_STREQ(pilot->name, "Falco");
  EXPECT_EQ(data.pilots.NumPilots(), count);
  EXPECT_EQ(data.squadrons.GetSquad(pilot->squadron)->members[0], pilot->listIndex);
  // The Fly Now screen shows the pilot as saved.
  EXPECT_STREQ(shell::KVTextGetText(shell::fly_now::kPilotCallSign), "Falco");
}

}  // namespace
