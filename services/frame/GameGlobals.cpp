#include "services/frame/GameGlobals.h"

#include "platform/Clock.h"

namespace {
uint8_t season = 0;
uint32_t theatre = 2;

constexpr int32_t kModulus1 = 32771;
constexpr int32_t kModulus2 = 32779;
constexpr int32_t kModulus3 = 32783;
}  // namespace

GameGlobals::GameGlobals() : lastTick_(plat::tickMs()) { recorder_.setFileName("Debrief.Dat"); }

float GameGlobals::random() {
  // With seeds below their moduli no product leaves 32 bits. A seed given
  // negative stays negative; the sum's low 16 bits still give [0, 1).
  seed1_ = (seed1_ * 179) % kModulus1;
  seed2_ = (seed2_ * 183) % kModulus2;
  seed3_ = (seed3_ * 182) % kModulus3;
  int32_t sum = seed1_ + seed2_ + seed3_;
  return static_cast<float>(static_cast<uint32_t>(sum) & 0xFFFF) * (1.0f / 65536.0f);
}

void GameGlobals::seedRandom(int32_t r1, int32_t r2, int32_t r3) {
  seed1_ = r1 % kModulus1;
  seed2_ = r2 % kModulus2;
  seed3_ = r3 % kModulus3;
}

void GameGlobals::tick() {
  uint32_t now = plat::tickMs();
  frameTime_ = now - lastTick_;  // unsigned: right across a wrap of the tick
  lastTick_ = now;
}

uint8_t GameGlobals::seasonOf(int month, int day) {
  if (month < 3 || (month == 3 && day < 20) || (month == 12 && day >= 21)) return 2;
  if (month < 9 || (month == 9 && day < 20)) return 0;
  return 1;
}

void GameGlobals::setSeason(uint8_t value) { season = value; }
uint8_t GameGlobals::getSeason() { return season; }

GameGlobals& gameGlobals() {
  static GameGlobals game;
  return game;
}

uint32_t currentTheatre() { return theatre; }
void setCurrentTheatre(uint32_t value) { theatre = value; }
