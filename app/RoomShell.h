#pragma once
// The shell room: loads the shell library from the current folder when it
// is entered, runs its loop once on its frame with the game object's
// transfer block, takes the shell's decisions over and asks for the
// simulation room (or, on the shell's quit request, the quit room). It
// frees the library when it is left.

#include "app/RoomBase.h"

namespace plat { struct DynamicLibrary; }

class RMShell : public RMRoomBase {
public:
  void Enter() override;
  void Frame() override;
  void Exit() override;

  static const char* libraryName() { return "libKVShell.so"; }

private:
  plat::DynamicLibrary* library_ = nullptr;
};
