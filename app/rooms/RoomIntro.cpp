#include "app/rooms/RoomIntro.h"

#include "services/display/DisplayWindow.h"
#include "services/frame/MainWindow.h"
#include "services/frame/RoomManager.h"
#include "services/prefs/GamePreferences.h"
#include "services/video/VideoPlayback.h"

#include "Core/code/ResourceStream.h"

#include "platform/Path.h"
#include "platform/VideoPlayer.h"
#include "platform/Window.h"

namespace {

constexpr int32_t kIntroFrames = 200;
constexpr uint32_t kVideosSeen = 100;
constexpr char kLogoVideo[] = "Data\\Video\\qorvel.avi";
constexpr char kIntroVideo[] = "Data\\Video\\intro.avi";

void makeWindowPopup() {
  DisplayWindow& window = mainDisplayWindow();
  window.setPopupStyle(true);
  window.show(plat::ShowCommand::Restore);
  window.show(plat::ShowCommand::Maximize);
}

}  // namespace

std::string introVideoPath(const char* name) {
  for (const char* root : {ResourceStream::getHDPath(), ResourceStream::getCDPath()}) {
    std::string path = plat::resolvePath(std::string(root) + name);
    if (isVideoPlayable(path)) return path;
  }
  return {};
}

void playIntroVideo(const char* name, uint32_t flags) {
  std::string path = introVideoPath(name);
  if (!path.empty()) playVideo(mainWindow(), path, flags);
}

void RMIntro::Enter() {
  loadPreferences();
  countdown_ = kIntroFrames;
}

void RMIntro::Frame() {
  // The 201st frame after entry goes on.
  if (countdown_-- != 0) return;
  if (prefs::introSeen() == 0) {
    plat::WindowHandle window = mainWindow();
    makeWindowPopup();
    playIntroVideo(kLogoVideo, 0);
    plat::clearWindowBlack(window);
    playIntroVideo(kIntroVideo, VideoFlag::DoubleSize);
    plat::clearWindowBlack(window);
    prefs::setIntroSeen(kVideosSeen);
  }
  rmRequestRoom(kRoomStart);
}
