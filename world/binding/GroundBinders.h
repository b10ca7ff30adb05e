#pragma once
// The binders of the ground's classes: each stores the world in its class
// (and the class's way of making its objects for the object sets), puts the
// class's frame step into the world update's slot and its part of a
// flight's start and end into the flight's slots (the theatre's landmarks
// are loaded from "LndmrksX.dat" as the flight starts).

class EntityWorld;

void bindLandmarks(EntityWorld* world);
void bindCityTiles(EntityWorld* world);
void bindVehicles(EntityWorld* world);
void bindAirDefence(EntityWorld* world);  // with the flak shells' projectiles
void bindGroundForces(EntityWorld* world);
