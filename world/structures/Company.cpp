#include "world/structures/Company.h"

#include "world/database/EntityWorld.h"
#include "world/display/Viewer.h"

namespace {
CompanySetMaker setMaker = nullptr;
}  // namespace

Company::Company(uint8_t type, uint8_t variant, uint32_t id)
    : DamageableEntity(kClassCompanies, type, variant, id) {
  setCondition(0);
}

Company::~Company() {
  if (set_) set_->release();
}

void Company::setSetMaker(CompanySetMaker maker) { setMaker = maker; }

bool Company::makeSet() {
  if (!set_ && setMaker) set_ = setMaker(*this);
  return set_ != nullptr;
}

void Company::takeSetDamage() {
  setDamageFraction(set_->damageFraction(), kNoShooter);
  updateCondition(true);
}

// Without an object set the company reports no damage.
std::unique_ptr<DamageStateBlob> Company::getDamageState() {
  if (!set_) return nullptr;
  std::unique_ptr<DamageStateBlob> state = set_->damageState();
  takeSetDamage();
  return state;
}

void Company::setDamageState(const DamageStateBlob* blob) {
  if (!blob || !makeSet()) return;
  set_->applyDamageState(*blob);
  takeSetDamage();
}

void Company::frame(float dt) {
  updateAlert(dt);
  const float viewer = world::viewerDistanceSq(*getPosition());
  if (!makeSet()) return;
  set_->maintain(kActivationRange * kActivationRange, dt, viewer);
}

// Companies are walked whether paused or not; their sets keep their members.
void Company::updateAll(bool, float dt) {
  if (!world_ || world_->getClassCount(kClassCompanies) == 0) return;
  WorldIterator* it = world_->acquireIterator();
  it->selectClass(kClassCompanies);
  for (Entity* e = it->first(); e; e = it->next()) static_cast<Company*>(e)->frame(dt);
  world_->releaseIterator(it);
}

void Company::deleteAll() {
  if (!world_) return;
  while (Entity* e = world_->getClassHead(kClassCompanies)) delete static_cast<Company*>(e);
}
