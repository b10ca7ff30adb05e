#pragma once
// The shell room: loads the shell library from the current folder when it
// is entered, runs its loop once on its frame and frees it when it is left.
// Until the transfer block carries the shell's decisions back, a return
// from the shell ends the run through the quit room.

#include "app/RoomBase.h"

namespace plat { struct DynamicLibrary; }

class RMShell : public RMRoomBase {
public:
  void Enter() override;
  void Frame() override;
  void Exit() override;

  static const char* libraryName() { return "libKVShell.so"; }
  bool quitRequested() const { return quitRequested_; }

private:
  plat::DynamicLibrary* library_ = nullptr;
  bool quitRequested_ = false;  // the transfer block's quit request, until it exists
};
