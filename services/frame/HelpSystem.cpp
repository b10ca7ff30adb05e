#include "services/frame/HelpSystem.h"

#include <cstdio>
#include <filesystem>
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

void HelpSystem::ShowHelp(uint32_t context, const char* windowName) {
  if (context != kContents) SetTopic(context, windowName);
  if (!searched_) findHelpFile();
  pending_ = false;
  lastShowSucceeded_ = false;

  const std::string hostPath = plat::resolvePath(path_);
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
