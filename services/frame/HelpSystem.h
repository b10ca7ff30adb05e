#pragma once
// The game's help: a request (the help command) waits for the idle pass,
// which opens the help page in the game folder with the desktop's opener.
// Topics are kept as the callers set them; our help is one page, so every
// topic opens it at the top.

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
  const std::string& path() const { return path_; }  // empty until the first show
  static const char* fileName() { return "help\\ulmara-help.html"; }

 private:
  void findHelpFile();

  uint32_t context_ = 0;
  bool lastShowSucceeded_ = false;
  bool pending_ = false;
  bool searched_ = false;
  std::string path_;
  uint32_t defaultContext_ = 0;
  std::string windowName_;
  std::function<void()> deactivate_;
};

// The program's one help object.
HelpSystem& helpSystem();
