#include "app/rooms/SimFlight.h"

#include "Core/code/UTDateTime.h"
#include "simview/scene/SimFlightView.h"
#include "world/maths/TheatreProjection.h"
#include "world/sky/CelestialObject.h"
#include "world/sky/SkyLighting.h"

SimFlight::SimFlight(EntityWorld* world, SimFlightView& view) : world_(world), view_(view) {}

SimFlight::~SimFlight() = default;

void SimFlight::startSky(uint32_t theatre, const UTDateTime& when) {
  sky_ = std::make_unique<SkyLighting>();
  view_.setSkyLighting(viewports_, sky_.get());
  CelestialObject::startSky(theatreOriginLatitude(theatre), theatreOriginLongitude(theatre),
                            when.date, when.time);
}
