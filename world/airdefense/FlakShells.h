#pragma once
// What the ground's guns hand to the rest of the world when they fire: a
// shell to be made by the projectiles, the growing flak exposure of the
// aircraft fired at, and whether guns may fire at all in this game.

#include <cstdint>

#include "Core/code/Point.h"

class Entity;

// The shell's speed. The firing solution takes 2700 feet per second, so the
// shell is made with the same speed in metres per second.
inline constexpr float kFlakMuzzleSpeedFps = 2700.0f;
inline constexpr float kFlakShellSpeed = 822.96f;  // m/s, 2700 ft/s
inline constexpr float kFlakShellMass = 0.1f;

struct FlakShot {
  Entity* shooter;
  int32_t kind;      // projectile kind: 4 the flak gun's, 3 the anti-aircraft vehicle's
  Point3F muzzle;    // metres
  Point3F rotation;  // radians: (pitch, 0, -heading)
  float speed;       // metres per second
  float mass;
  float burstAltitudeFeet;
  bool zeroFuse;     // the flak gun's shell sets its fuse to 0; the vehicle's leaves it
  bool muzzleSmoke;  // the flak gun's shot puffs smoke at the muzzle (kind 0, 0.125 s)
};

// The projectiles install the maker; without one no shell is made (false).
using FlakShellMaker = bool (*)(const FlakShot& shot);
void setFlakShellMaker(FlakShellMaker maker);
bool makeFlakShell(const FlakShot& shot);

// An aircraft gains flak exposure each time a gun fires at it: the
// projectiles' targets (ProjectileTargets::addFlakExposure) are told.
void addFlakExposure(Entity* target, Entity* shooter);

// Guns take targets and fire in a single-player game, at aircraft hostile
// to their side, and in a team game; never in the other network games.
bool groundGunsMayFire();
