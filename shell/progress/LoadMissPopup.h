#pragma once
// The progress popup on the screen: the shell's popup interface
// "LoadMiss.tbi" over the shell's window. No frame runs while a campaign is
// generated, so every change is drawn and shown at once.

#include "platform/Window.h"
#include "shell/progress/GenerationProgress.h"

class TBBuffer;

namespace progress {

class LoadMissPopup : public LoadMissView {
 public:
  bool Open(const char* interfaceName) override;
  void Close() override;
  void SetCaption(const char* text) override;
  void SetBarWidth(int pixels) override;

  // The popup's window, while it is shown.
  plat::WindowHandle window() const { return window_; }

 private:
  void Show(TBBuffer* buffer);
  plat::WindowHandle window_;
};

// The shell's popup, which the shell hands to loadMissProgress while it runs.
LoadMissPopup& loadMissPopup();

}  // namespace progress
