// Push and toggle buttons over input sequences: the frame each shows and
// when its logic step runs, driven through the input handler and the input
// pass as a frame of the shell drives them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/WindowMessages.h"
#include "tests/support/TempFolder.h"
#include "tests/toolbox/FakeInterfaceArt.h"
#include "toolbox/draw/TBWinBuffer.h"
#include "toolbox/hotspots/TBHotspot.h"
#include "toolbox/iface/TBAnimationArt.h"
#include "toolbox/iface/TBIButton.h"
#include "toolbox/iface/TBInterface.h"
#include "toolbox/iface/TBInterfaceWriter.h"
#include "toolbox/input/TBInput.h"

namespace {

using namespace plat;

// Mouse events of one frame: M move, D press, U release, each at "in"
// (10, 10, on the button) or "out" (50, 50, beside it).
struct Frame {
  std::string events;
  int32_t frame;  // the button's current frame afterwards
  int logic;      // logic steps so far
};

struct ButtonCase {
  const char* name;
  uint16_t type;
  int32_t length;  // of its sequence, which starts at frame 10
  std::vector<Frame> frames;
};

int gLogic = 0;

class PushButtonTest : public ::testing::TestWithParam<ButtonCase> {
 protected:
  void SetUp() override {
    TBHotspot::ResetAll();
    TBInput::Reset();
    gLogic = 0;
    FakeInterfaceArt::Installed() = &art;
    TBLoadInterfaceArt = FakeInterfaceArt::Load;
    buffer.SetWindow(kWindow);
  }
  void TearDown() override {
    iface.Unload();
    TBLoadInterfaceArt = TBLoadAnimationArt;
    TBHotspot::ResetAll();
  }
  TBIButton* load(uint16_t type, int32_t length) {
    art.lengths = {{1, length}};
    TBInterface maker;
    std::unique_ptr<TBIButton> b(maker.CreateButton(type, nullptr));
    b->id = 1;
    b->width = 20;
    b->height = 20;
    b->sequenceId = 1;
    TBIButton* one[] = {b.get()};
    std::string file = folder.file("b.tbi");
    EXPECT_TRUE(TBWriteInterface(file.c_str(), "art", one, 1));
    iface.SetBuffer(&buffer);
    EXPECT_EQ(iface.Load(file.c_str(), 0), 100u);
    iface.SetBuffer(&buffer);
    TBIButton* loaded = TBIButton::Find(1);
    loaded->logicFunction = [](uint32_t, uint32_t r) {
      ++gLogic;
      return r;
    };
    return loaded;
  }
  void frame(const std::string& events) {
    for (size_t i = 0; i + 1 < events.size(); i += 2) {
      bool in = events[i + 1] == 'i';
      intptr_t at = in ? (10 | 10 << 16) : (50 | 50 << 16);
      uint32_t m = events[i] == 'D'   ? msg::LButtonDown
                   : events[i] == 'U' ? msg::LButtonUp
                                      : msg::MouseMove;
      TBInput::HandleMessage(kWindow, m, 0, at);
    }
    TBInput::Poll();
    TBHotspot::ProcessAll(0);
  }
  static constexpr WindowHandle kWindow{4243};
  testsupport::TempFolder folder;
  FakeInterfaceArt art;
  TBWinBuffer buffer{64, 64, 16, true};
  TBInterface iface;
};

TEST_P(PushButtonTest, FramesAndLogicFollowTheMouse) {
  const ButtonCase& c = GetParam();
  TBIButton* b = load(c.type, c.length);
  ASSERT_NE(b, nullptr);
  int step = 0;
  for (const Frame& f : c.frames) {
    frame(f.events);
    EXPECT_EQ(b->currentFrame, f.frame) << "frame " << step << " (" << f.events << ")";
    EXPECT_EQ(gLogic, f.logic) << "frame " << step << " (" << f.events << ")";
    ++step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, PushButtonTest,
    ::testing::Values(
        ButtonCase{"DefaultReleasedOver",
                   1,
                   4,
                   {{"Mi", 10, 0},
                    {"Di", 11, 0},
                    {"", 12, 0},
                    {"", 13, 0},
                    {"", 13, 0},
                    {"Ui", 10, 1},
                    {"", 10, 1}}},
        ButtonCase{"DefaultReleasedElsewhere", 1, 4, {{"Di", 11, 0}, {"Mo", 10, 0}, {"Uo", 10, 0}}},
        ButtonCase{"AnimatingLoopsFromTheSecondFrame",
                   2,
                   3,
                   {{"Mi", 11, 0}, {"", 12, 0}, {"", 11, 0}, {"Di", 12, 1}, {"Mo", 10, 1}}},
        ButtonCase{"AutoRepeatHeld",
                   5,
                   3,
                   {{"Di", 11, 0},
                    {"", 12, 0},
                    {"", 11, 1},
                    {"", 12, 1},
                    {"", 11, 2},
                    {"Ui", 12, 2},
                    {"", 10, 2},
                    {"", 10, 2}}},
        ButtonCase{"RolloverHoverPressRelease",
                   6,
                   3,
                   {{"Mi", 11, 0},
                    {"Mo", 10, 0},
                    {"Mi", 11, 0},
                    {"Di", 11, 0},
                    {"", 12, 0},
                    {"", 12, 0},
                    {"Ui", 10, 1},
                    {"", 11, 1}}},
        ButtonCase{"RolloverOfOneFrame", 6, 1, {{"Mi", 10, 0}, {"Mo", 10, 0}}},
        ButtonCase{"ToggleIgnoresAClickWhileItAnimates",
                   3,
                   4,
                   {{"Di", 11, 0}, {"Ui", 12, 0}, {"Di", 13, 1}, {"Ui", 13, 1}, {"Di", 12, 1}}},
        ButtonCase{"UserButtonOfOneFrameReportsClicks", 0, 1, {{"Di", 10, 1}, {"UiDi", 10, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
