#pragma once
// The shell room: loads the shell library from the program's own folder
// when it is entered, runs its loop once on its frame with the game
// object's transfer block, takes the shell's decisions over and asks for
// the simulation room (or, on the shell's quit request, the quit room). A
// missing library or entry is reported and ends the run through the quit
// room. It frees the library when it is left, so none is loaded in flight.

#include "services/frame/RoomBase.h"

#include <string>

namespace plat {
struct DynamicLibrary;
}

class RMShell : public RMRoomBase {
 public:
  void Enter() override;
  void Frame() override;
  void Exit() override;

  static const char* libraryName() { return "libKVShell.so"; }
  // The library's path: in the folder of the running program, never in a
  // folder taken from the current directory or the command line; empty when
  // that folder cannot be found.
  static std::string libraryPath();
  // Tests load another library file in its place (empty: the program's own).
  static void useLibraryFile(std::string path);
  bool libraryLoaded() const { return library_ != nullptr; }

 private:
  plat::DynamicLibrary* library_ = nullptr;
};
