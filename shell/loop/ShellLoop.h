#pragma once
// The shell's own frame loop: before the hotspots' input pass it moves the
// keyboard focus (Tab and the arrows between controls, Enter and Escape as
// clicks on the default and cancel buttons).

#include "shell/loop/ProgramLoop.h"

namespace shell {

class ShellLoop : public ProgramLoop {
 public:
  void ProcessInput() override;
};

// The keyboard focus step of a frame.
void HandleShellKeys();

}  // namespace shell
