#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/DesktopOpen.h"
#include "services/frame/HelpSystem.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::ScopedCurrentFolder;
using testsupport::TempFolder;
namespace fs = std::filesystem;

// A game folder with the help page, a desktop and a stand-in opener on the
// PATH; the launcher records what would start, so nothing ever does.
class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* page : {"contents", "topic-0", "topic-5"})
      folder.write(std::string("data/help/") + page + ".html", "<html></html>");
    folder.write("bin/xdg-open", "#!/bin/sh\n");
    fs::permissions(folder.file("bin/xdg-open"), fs::perms::owner_all);
    setenv("PATH", folder.file("bin").c_str(), 1);
    setenv("DISPLAY", ":97", 1);
    plat::setProgramLauncher([this](const std::vector<std::string>& argv) {
      launched.push_back(argv.at(1));
      return true;
    });
  }
  void TearDown() override { plat::setProgramLauncher({}); }

  std::string helpPage(const std::string& page) const {
    return fs::path(folder.file("data/help/" + page + ".html")).lexically_normal().string();
  }

  TempFolder folder;
  ScopedCurrentFolder inFolder{folder.path()};
  std::vector<std::string> launched;
  HelpSystem help;
};

TEST_F(Help, StartsWithTheDefaultTopicAndNoRequest) {
  EXPECT_EQ(help.context(), 0u);
  EXPECT_EQ(help.windowName(), "");
  EXPECT_FALSE(help.isHelpPending());
  EXPECT_EQ(help.path(), "");
}

TEST_F(Help, ARequestWaitsUntilHelpIsShown) {
  help.requestHelp();
  EXPECT_TRUE(help.isHelpPending());
  EXPECT_TRUE(launched.empty());
  help.ShowHelp(HelpSystem::kContents, "");
  EXPECT_FALSE(help.isHelpPending());
  EXPECT_TRUE(help.lastShowSucceeded());
  // After a room switch the stored topic is the default one.
  EXPECT_EQ(launched, (std::vector<std::string>{helpPage("topic-0")}));
}

TEST_F(Help, TheDisplayGivesWayBeforeThePageOpens) {
  std::vector<std::string> order;
  help.setDisplayDeactivator([&] { order.push_back("deactivate"); });
  plat::setProgramLauncher([&](const std::vector<std::string>&) {
    order.push_back("open");
    return true;
  });
  help.ShowHelp(HelpSystem::kContents, "");
  EXPECT_EQ(order, (std::vector<std::string>{"deactivate", "open"}));
}

TEST_F(Help, ContentsKeepsTheStoredTopicAndAnyOtherContextReplacesIt) {
  help.SetTopic(7, "side");
  help.ShowHelp(HelpSystem::kContents, "ignored");
  EXPECT_EQ(help.context(), 7u);
  EXPECT_EQ(help.windowName(), "side");
  help.ShowHelp(0, "");
  EXPECT_EQ(help.context(), 0u);
  EXPECT_EQ(help.windowName(), "");
  help.SetTopic(9, "x");
  help.resetTopic();
  EXPECT_EQ(help.context(), 0u);
  EXPECT_EQ(help.windowName(), "");
}

TEST_F(Help, ALongWindowNameIsCutToItsBuffer) {
  const std::string longName(1000, 'w');
  help.SetTopic(3, longName.c_str());
  EXPECT_EQ(help.windowName(), std::string(HelpSystem::kWindowNameSize - 1, 'w'));
  help.SetTopic(3, nullptr);
  EXPECT_EQ(help.windowName(), "");
}

TEST_F(Help, EachTopicOpensAPageOfItsOwn) {
  struct Case {
    uint32_t stored;
    std::string page;
  };
  // A topic without a page of its own shows the contents.
  for (const Case& c : {Case{0, "topic-0"}, Case{5, "topic-5"},
                        Case{HelpSystem::kContents, "contents"}, Case{7, "contents"}}) {
    launched.clear();
    help.SetTopic(c.stored, "");
    help.ShowHelp(HelpSystem::kContents, "");
    EXPECT_EQ(launched, (std::vector<std::string>{helpPage(c.page)})) << c.stored;
  }
}

TEST_F(Help, TwoShowsOpenTheSamePage) {
  help.ShowHelp(5, "side");
  help.ShowHelp(HelpSystem::kContents, "");
  EXPECT_EQ(launched, (std::vector<std::string>{helpPage("topic-5"), helpPage("topic-5")}));
  EXPECT_EQ(help.path(), ".\\data\\help\\contents.html");
  EXPECT_EQ(help.shownPage(), ".\\data\\help\\topic-5.html");
}

TEST_F(Help, WithoutADesktopOnlyLogs) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  help.requestHelp();
  help.ShowHelp(HelpSystem::kContents, "");
  EXPECT_FALSE(help.isHelpPending());
  EXPECT_FALSE(help.lastShowSucceeded());
  EXPECT_TRUE(launched.empty());
}

TEST_F(Help, AMissingHelpPageStartsNothing) {
  fs::remove(folder.file("data/help/contents.html"));
  fs::remove(folder.file("data/help/topic-0.html"));
  help.ShowHelp(HelpSystem::kContents, "");
  EXPECT_FALSE(help.lastShowSucceeded());
  EXPECT_TRUE(launched.empty());
}

TEST(HelpInGame, TheGameFolderHoldsAPageForTheTopicsTheGameShowsAndEveryLinkLeadsToOne) {
  ScopedCurrentFolder inGame(testsupport::gameFolder());
  EXPECT_TRUE(fs::is_regular_file("data/help/contents.html"));
  EXPECT_TRUE(fs::is_regular_file("data/help/topic-0.html"));  // the default topic
  for (const auto& entry : fs::directory_iterator("data/help")) {
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = text.find("href=\""); at != std::string::npos;
         at = text.find("href=\"", at + 1)) {
      const size_t start = at + 6;
      const std::string target = text.substr(start, text.find('"', start) - start);
      EXPECT_TRUE(fs::is_regular_file(fs::path("data/help") / target))
          << entry.path() << " links " << target;
    }
  }
}

}  // namespace
