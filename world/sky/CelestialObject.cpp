#include "world/sky/CelestialObject.h"

#include <cmath>
#include <vector>

#include "services/frame/GameGlobals.h"
#include "world/database/EntityWorld.h"
#include "world/entity/ObjectClass.h"
#include "world/maths/SimAngles.h"
#include "world/maths/SimVectors.h"

namespace {

constexpr double kYearsPerSecond = 3.1688764e-8;  // 1 / (365.2422 x 86400)
constexpr float kFeetToMetres = 0.3048f;
constexpr uint32_t kPausedFlag = 1;

struct SkyClock {
  EntityWorld* world = nullptr;
  float skyAngle = 0.0f;
  UTTime timeOfDay;
  float latitude = 0.0f;
  // Seconds since day 0 of the calendar: about 2e11 in the 1940s, where a
  // float's step is hours, so a frame would never move it.
  double elapsed = 0.0;
};

SkyClock& sky() {
  static SkyClock clock;
  return clock;
}

double fractionOf(double v) { return v - std::trunc(v); }

std::vector<CelestialObject*> skyObjects() {
  std::vector<CelestialObject*> objects;
  EntityWorld* world = sky().world;
  if (!world || !world->getClassHead(kClassCelestial)) return objects;
  WorldIterator* it = world->acquireIterator();
  it->selectClass(kClassCelestial);
  for (Entity* e = it->first(); e; e = it->next())
    objects.push_back(static_cast<CelestialObject*>(e));
  world->releaseIterator(it);
  return objects;
}

void storeTimeOfDay(const UTTime& time) {
  sky().timeOfDay = time;
  UTDateTime dateTime = gameGlobals().getDateTime();
  dateTime.time = time;
  gameGlobals().setDateTime(dateTime);
}

}  // namespace

CelestialObject::CelestialObject() : Entity(kClassCelestial, 0, 0, 0) {}

void CelestialObject::update(float) {}

void CelestialObject::placeOnSphere(float longitude, float latitude, float distance) {
  sphereLongitude_ = longitude;
  sphereLatitude_ = latitude;
  distance_ = distance;
  const float c = std::cos(degToRad(latitude));
  replaceInterval_ = c < 1.1574074e-5f ? 86400.0f : 60.0f / c;
  setPolar(spherePosition_, distance * kFeetToMetres, longitude, latitude);
  replaceInHorizon();
  setPosition(worldOffset_);
}

void CelestialObject::replaceInHorizon() {
  const Mat3F r = eulerDegToMatrix(0.0f, sky().latitude - 90.0f, sky().skyAngle);
  mulVecMat3(horizonPosition_, spherePosition_, r);
  const Point3F& h = horizonPosition_;
  azimuth_ = headingDegrees(h.y, h.x);
  elevation_ = pitchDegrees(h.z, std::sqrt(h.x * h.x + h.y * h.y));
  worldOffset_ = horizonPosition_ * kFeetToMetres;
}

void CelestialObject::stepPosition(const Point3F& viewer, float dt) {
  replaceTimer_ += dt;
  if (replaceTimer_ >= replaceInterval_) {
    replaceTimer_ = 0.0f;
    replaceInHorizon();
  }
  setPosition(viewer + worldOffset_);
}

void CelestialObject::setWorld(EntityWorld* world) { sky().world = world; }
EntityWorld* CelestialObject::getWorld() { return sky().world; }

void CelestialObject::startSky(float latitude, float longitude, const UTDate& date,
                               const UTTime& time) {
  SkyClock& s = sky();
  s.timeOfDay = time;
  const double localSeconds = time.get() * 0.001 + double(longitude) * 240.0;
  s.elapsed = localSeconds + double(date.get()) * 86400.0;
  s.skyAngle = normalizeDegrees(
      float(fractionOf(0.5369160 - localSeconds / 86400.0 + s.elapsed * kYearsPerSecond) * 360.0));
  s.latitude = latitude;
}

void CelestialObject::updateAll(float dt, const Point3F& viewer) {
  if (gameGlobals().testFlags(kPausedFlag)) return;
  SkyClock& s = sky();
  int month = 1, day = 1, year = 1940;
  gameGlobals().getDateTime().date.get(&month, &day, &year);
  const int season = seasonOf(month, day);
  const int hour = s.timeOfDay.get() / 3600000;
  const bool daytime = hour >= daylightStartHour(season) && hour < daylightEndHour(season);
  dt *= daytime ? gameGlobals().getDayTimeScale() : gameGlobals().getNightTimeScale();

  UTTime time;
  time = s.timeOfDay;
  time.add(int32_t(dt * 1000.0f));
  storeTimeOfDay(time);
  s.elapsed += dt;
  s.skyAngle = normalizeDegrees(s.skyAngle - dt / 240.0f);
  for (CelestialObject* object : skyObjects()) {
    object->update(dt);
    object->stepPosition(viewer, dt);
  }
}

void CelestialObject::syncTimeOfDay(int32_t milliseconds) {
  SkyClock& s = sky();
  double delta = (double(milliseconds) - s.timeOfDay.get()) * 0.001;
  if (delta < 0.0) delta += 86400.0;
  UTTime time;
  time.set(milliseconds);
  storeTimeOfDay(time);
  s.elapsed += delta;
  s.skyAngle = normalizeDegrees(float(s.skyAngle - delta / 240.0));
  for (CelestialObject* object : skyObjects()) object->replaceInHorizon();
}

void CelestialObject::deleteAll() {
  for (CelestialObject* object : skyObjects())
    if (sky().world->remove(object, false)) delete object;
}

float CelestialObject::getSkyAngle() { return sky().skyAngle; }
const UTTime& CelestialObject::getTimeOfDay() { return sky().timeOfDay; }
double CelestialObject::getElapsed() { return sky().elapsed; }
float CelestialObject::getLatitude() { return sky().latitude; }

int CelestialObject::seasonOf(int month, int day) {
  const int md = month * 100 + day;
  if (md >= 620 && md < 920) return 0;
  if (md >= 920 && md < 1220) return 1;
  if (md >= 1220 || md < 320) return 2;
  return 3;
}

int CelestialObject::daylightStartHour(int season) {
  static constexpr int kStart[] = {5, 6, 7, 5};
  return season >= 0 && season < 4 ? kStart[season] : 6;
}

int CelestialObject::daylightEndHour(int season) {
  static constexpr int kEnd[] = {19, 18, 17, 19};
  return season >= 0 && season < 4 ? kEnd[season] : 18;
}
