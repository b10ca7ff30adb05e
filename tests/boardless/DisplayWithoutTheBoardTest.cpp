// Without the board's library the device manager has no Glide renderer to
// list, and a stored preference for it gives way to the software display.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/DynamicLibrary.h"
#include "platform/Video.h"
#include "platform/glide/GlideApi.h"
#include "services/display/DisplayGfxBackend.h"
#include "services/display/DisplayState.h"
#include "services/display/syDisplay.h"
#include "services/display/syDisplayQueries.h"
#include "services/frame/FrameDisplay.h"
#include "services/frame/MainWindow.h"
#include "services/prefs/Preferences.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kSoftwareType = 0, kGlideType = 1;

TEST(DisplayWithoutTheBoard, GlideIsNotListedAndItsPreferenceFallsBackToTheSoftwareDisplay) {
  testsupport::TempFolder empty;
  testsupport::ScopedCurrentFolder here(empty.path());
  // The set-up itself: the board's library is nowhere this process looks.
  plat::DynamicLibrary* library = plat::loadDynamicLibrary(glide::kLibraryName);
  if (library) plat::freeDynamicLibrary(library);
  ASSERT_EQ(library, nullptr) << "found the board's library; the test's folder is wrong";

  ASSERT_TRUE(plat::startVideo()) << plat::videoError();
  ASSERT_TRUE(createMainWindow());
  installGfxDisplayBackend();
  setPreferenceUInt32(PREF_SIM_DISPLAY_MODE, uint32_t(kDisplayGlide));
  ASSERT_TRUE(syInitDisplay());

  std::vector<int> types;
  for (int i = 0; i < syGetNumRenderModes(); ++i) types.push_back(syGetDeviceType(i));
  EXPECT_THAT(types, testing::Contains(kSoftwareType));
  EXPECT_THAT(types, testing::Not(testing::Contains(kGlideType)));
  EXPECT_EQ(displayState().devices[DisplayState::kGlide], nullptr);
  EXPECT_EQ(getPreferenceUInt32(PREF_SIM_DISPLAY_MODE), 0u);

  syShutdownDisplay();
  resetDisplayState();
  setFrameDisplay(nullptr);
  destroyMainWindow();
  plat::stopVideo();
}

}  // namespace
