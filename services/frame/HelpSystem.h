#pragma once
// The game's help: a request (the help command) waits for the idle pass,
// which opens the stored topic's page in the game folder with the desktop's
// opener. The help is a folder of pages, one a topic ("topic-N.html" for
// context N) and the contents page, which is the help file itself: a page
// per topic rather than one page with anchors, which openers may drop.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class HelpSystem {
 public:
  static constexpr uint32_t kContents = 0xFFFFFFFF;  // the contents page / the stored topic
  static constexpr size_t kWindowNameSize = 256;

  HelpSystem();

  void SetTopic(uint32_t context, const char* windowName);
  void resetTopic();   // the default topic, on every room switch
  void requestHelp();  // the help command
  bool isHelpPending() const { return pending_; }
  // Shows help now: a context other than kContents becomes the stored topic.
  void ShowHelp(uint32_t context, const char* windowName);

  // Called before the help page opens, so that a full-screen display can give
  // way to the viewer (the display layer installs it).
  void setDisplayDeactivator(std::function<void()> deactivate) {
    deactivate_ = std::move(deactivate);
  }

  uint32_t context() const { return context_; }
  const std::string& windowName() const { return windowName_; }
  bool lastShowSucceeded() const { return lastShowSucceeded_; }
  // The help file (the contents page), empty until the first show.
  const std::string& path() const { return path_; }
  // The page the last show opened, as the game names it.
  const std::string& shownPage() const { return shownPage_; }
  static const char* fileName() { return "help\\contents.html"; }

 private:
  void findHelpFile();
  std::string topicPage() const;

  uint32_t context_ = 0;
  bool lastShowSucceeded_ = false;
  bool pending_ = false;
  bool searched_ = false;
  std::string path_;
  std::string shownPage_;
  uint32_t defaultContext_ = 0;
  std::string windowName_;
  std::function<void()> deactivate_;
};

// The program's one help object.
HelpSystem& helpSystem();
