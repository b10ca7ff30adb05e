#pragma once
// What a flight asks of the view, the in-flight menus, the overlay, the chat
// console and the camera: the room calls these hooks, and each does nothing
// until the part that answers it fills it in.

#include <cstdint>

#include "Core/code/Euler.h"
#include "Core/code/Point.h"

struct SimViewHooks {
  // The scene viewport: made at enter (field of view in radians), drawn once
  // a frame, fitted to the screen after a display change, gone at exit.
  void (*createViewport)(float fieldOfView) = nullptr;
  void (*renderViewport)(float dt, bool paused) = nullptr;
  void (*resizeViewport)() = nullptr;
  void (*destroyViewport)() = nullptr;
  // Where the view is, for the sound's listener; false without a view.
  bool (*viewPlace)(Point3F& position, EulerF& angles, Point3F& velocity) = nullptr;
  void (*createCameraController)() = nullptr;
  // The in-flight menus and overlay.
  void (*initMenus)() = nullptr;
  void (*initOverlay)() = nullptr;
  void (*drawOverlay)(float dt, float framesPerSecond) = nullptr;
  void (*shutdownOverlay)() = nullptr;
  // The frame-rate line of the overlay, switched by the player.
  void (*setFrameRateShown)(bool on) = nullptr;
  void (*shutdownMenus)() = nullptr;
  // Once a rendered frame, after the overlay: the open in-flight page.
  void (*updateMenus)() = nullptr;
  // True while an in-flight dialog is open (display changes wait), or a
  // message box is queued (the end of the mission waits).
  bool (*dialogOpen)() = nullptr;
  bool (*messageBoxQueued)() = nullptr;
  void (*openInFlightMenu)() = nullptr;
  // Queues a message box of the program's texts (text and caption ids).
  void (*queueMessageBox)(uint32_t text, uint32_t caption) = nullptr;
  void (*releaseCockpit)() = nullptr;
  void (*redrawCockpit)() = nullptr;
};

SimViewHooks& simViewHooks();
