#pragma once
// One point of a flight's route. Way points are made and freed only by the
// transfer block (TransData::NewWPoint and its delete operations).

#include "Core/code/Point.h"
#include "Core/code/UTTime.h"

#include <cstdint>

namespace KVShell {

struct KVWayPoint {
  KVWayPoint();  // builds the points and the time; TransData::NewWPoint sets the rest

  uint32_t sequence;      // numbered from 0 along a route
  Point3F position;       // metres; z is above the ground until the flight is made
  Point3F secondPoint;    // a target point for the AI goals that take one
  uint32_t firstAction;   // the AI goal kind of this point
  uint32_t secondAction;  // a further goal kind; 0 none
  uint32_t reserved;
  KVWayPoint* goalLink;  // the chain the AI pilot walks; writers set it as `next`
  int32_t landmark;      // -1 none; its low byte is the landmark number
  uint32_t flagWord;
  uint8_t flagByte;
  UTTime time;
  uint32_t flightWord;  // the formation word of the in-flight mission generation
  uint8_t flightFlag;
  KVWayPoint* next;  // the route (deleting a chain follows this link)
  KVWayPoint* previous;
};

}  // namespace KVShell
