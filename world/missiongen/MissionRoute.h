#pragma once
// The routes the in-flight generation gives the flights it makes: three
// way points of the transfer block, at the flight's start, at its meeting
// point and at a turning point between them, chained by the mode.

#include <cstdint>

#include "Core/code/Point.h"

struct TransData;
namespace KVShell {
struct KVWayPoint;
}

struct MissionRoute {
  KVShell::KVWayPoint* first = nullptr;
  int count = 0;
};

enum RouteMode : int {
  kRouteThroughTurn = 1,  // turn, meeting point, start
  kRouteTurnThenStart = 2,
  // any other: meeting point, start
};

// The way points the route leaves out stay in the transfer block's list,
// which frees them with the rest when the shell resets it.
MissionRoute makeRoute(TransData& trans, const Point3F& from, const Point3F& to, int mode,
                       uint32_t flightWord, bool dogfight);

// A way point of the transfer block at `at` with its two goal kinds, no
// landmark, flags, time or links; null when none can be made.
KVShell::KVWayPoint* newRoutePoint(TransData& trans, const Point3F& at, uint32_t first,
                                   uint32_t second);

// Links a chain: each point's next and goal links to the following one,
// each previous link back; the last point's forward links stay clear.
void chainWayPoints(KVShell::KVWayPoint* const* points, int count);
