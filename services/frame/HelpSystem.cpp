#include "services/frame/HelpSystem.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/DesktopOpen.h"
#include "platform/Path.h"

namespace {

// The game's data root; the help lives under its "data" folder.
constexpr const char* kDataRoot = ".\\";

}  // namespace

HelpSystem::HelpSystem() { resetTopic(); }

void HelpSystem::SetTopic(uint32_t context, const char* windowName) {
  context_ = context;
  // The name goes into a buffer of fixed size in the help call; keep it bounded.
  const std::string_view name = windowName ? windowName : "";
  windowName_.assign(name.substr(0, kWindowNameSize - 1));
}

void HelpSystem::resetTopic() { SetTopic(defaultContext_, ""); }

void HelpSystem::requestHelp() { pending_ = true; }

void HelpSystem::findHelpFile() {
  searched_ = true;
  path_ = std::string(kDataRoot) + "data\\" + fileName();
}

// The stored topic's page beside the help file; the help file itself for
// the contents and for a topic without a page.
std::string HelpSystem::topicPage() const {
  if (context_ == kContents) return path_;
  const size_t folderEnd = path_.find_last_of('\\');
  const std::string page =
      path_.substr(0, folderEnd + 1) + "topic-" + std::to_string(context_) + ".html";
  if (plat::fileExists(plat::resolvePath(page))) return page;
  std::fprintf(stderr, "ulmara: help: no page for topic %u, showing the contents\n", context_);
  return path_;
}

void HelpSystem::ShowHelp(uint32_t context, const char* windowName) {
  if (context != kContents) SetTopic(context, windowName);
  if (!searched_) findHelpFile();
  pending_ = false;
  lastShowSucceeded_ = false;

  shownPage_ = topicPage();
  const std::string hostPath = plat::resolvePath(shownPage_);
  if (!plat::fileExists(hostPath)) {
    std::fprintf(stderr, "ulmara: help: the help file %s is missing\n", hostPath.c_str());
    return;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(hostPath, error);
  const std::string target = error ? hostPath : absolute.lexically_normal().string();
  if (deactivate_) deactivate_();
  switch (plat::openWithDesktop(target)) {
    case plat::DesktopOpenResult::Started: lastShowSucceeded_ = true; break;
    case plat::DesktopOpenResult::NoDesktop:
      std::fprintf(stderr, "ulmara: help: no desktop to show %s\n", target.c_str());
      break;
    case plat::DesktopOpenResult::NoOpener:
      std::fprintf(stderr, "ulmara: help: no xdg-open to show %s\n", target.c_str());
      break;
    case plat::DesktopOpenResult::Failed:
      std::fprintf(stderr, "ulmara: help: xdg-open could not be started for %s\n", target.c_str());
      break;
  }
}

HelpSystem& helpSystem() {
  static HelpSystem instance;
  return instance;
}
