#include "app/startup/Startup.h"
#include "app/startup/StartupSwitches.h"
#include "services/frame/MainWindow.h"

#include "platform/Path.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupSwitches, CommandLinesGiveSwitches) {
  struct Case {
    const char* line;
    bool window, glide, opengl, demo, res800;
  };
  const Case cases[] = {
      {"", false, false, false, false, false},
      {"-WINDOW", true, false, false, false, false},
      {"-window", true, false, false, false, false},  // upper-cased first
      {"-Glide -OpenGL", false, true, true, false, false},
      {"game-windows.lobby", true, false, false, false, false},  // anywhere, even inside a name
      {"-DEMO -800", false, false, false, true, true},
      {"-WIN -GLID -OPEN", false, false, false, false, false},  // only whole switch texts count
      {"lobby1.dat lobby2.dat -opengl", false, false, true, false, false},
  };
  for (const Case& c : cases) {
    CommandSwitches s = parseCommandSwitches(c.line);
    EXPECT_EQ(s.window, c.window) << c.line;
    EXPECT_EQ(s.glide, c.glide) << c.line;
    EXPECT_EQ(s.opengl, c.opengl) << c.line;
    EXPECT_EQ(s.demo, c.demo) << c.line;
    EXPECT_EQ(s.res800, c.res800) << c.line;
  }
  EXPECT_EQ(upperCaseCommandLine("a-Window x"), "A-WINDOW X");
}

TEST(StartupSwitches, ALongCommandLineIsKeptWhole) {
  std::string line(5000, 'x');
  line += " -window";
  EXPECT_TRUE(parseCommandSwitches(line).window);
  EXPECT_EQ(upperCaseCommandLine(line).size(), line.size());
}

TEST(StartupWindowPlacement, TheWindowIsCentredAndNeverOffTheScreen) {
  constexpr uint32_t popup = plat::ws::Popup | plat::ws::Visible;
  constexpr uint32_t captioned =
      plat::ws::Visible | plat::ws::Caption | plat::ws::SysMenu | plat::ws::MinimizeBox;
  static_assert(popup == 0x90000000u && captioned == 0x10CA0000u);
  struct Case {
    int screenWidth, screenHeight;
    uint32_t style;
    int x, y;
  };
  const Case cases[] = {
      {1920, 1080, captioned, 560, 240},
      {1024, 768, captioned, 112, 84},
      {1024, 601, captioned, 112, 0},
      {1024, 600, popup, 112, 0},
      {800, 600, popup, 0, 0},
      {640, 480, popup, 0, 0},  // a smaller screen: at its edge, not off it
      {0, 0, popup, 0, 0},
  };
  for (const Case& c : cases) {
    MainWindowPlacement p = mainWindowPlacement(c.screenWidth, c.screenHeight);
    EXPECT_EQ(p.style, c.style) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(p.x, c.x) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(p.y, c.y) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 600);
  }
}

TEST(StartupFolder, TheProgramsFolderBecomesCurrentWhereverItStarts) {
  testsupport::TempFolder elsewhere;
  testsupport::ScopedCurrentFolder inside(elsewhere.path());
  std::string problem;
  ASSERT_TRUE(setWorkingDirectory(&problem)) << problem;
  EXPECT_EQ(plat::currentFolder(), plat::programFolder());
}

}  // namespace
