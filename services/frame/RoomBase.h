#pragma once
// A room: one state of the program (intro, start, shell, simulation, quit)
// with its enter, frame and exit operations, run by the room manager.

class RMRoomBase {
 public:
  virtual ~RMRoomBase() = default;
  virtual void Enter() {}
  virtual void Frame() {}
  virtual void Exit() {}
  virtual void Reserved() {}  // no room uses it
  // The room's loading progress, redrawn while it loads (the start room's
  // bar, the simulation's loading screen); most rooms show none.
  virtual void DrawProgress(int /*percent*/) {}
};
