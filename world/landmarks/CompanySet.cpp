/*
 * Lets a company own a landmark-style object set through the CompanyObjectSet interface. Each call
 * is passed to one LandmarkObjectSet, built for the company with Landmark's object counter, and
 * callers get only the interface pointer from makeCompanySet.
 */
#include "world/landmarks/CompanySet.h"

#include "world/landmarks/Landmark.h"
#include "world/landmarks/LandmarkObjectSet.h"

namespace {

class LandmarkCompanySet final : public CompanyObjectSet {
 public:
  explicit LandmarkCompanySet(Company& company) : set_(company, Landmark::objectCounter()) {}

  void maintain(float activationRangeSq, float dt, float viewerDistanceSq) override {
    set_.update(activationRangeSq, dt, viewerDistanceSq);
  }
  std::unique_ptr<DamageStateBlob> damageState() override { return set_.getDamageState(); }
  void applyDamageState(const DamageStateBlob& state) override { set_.setDamageState(&state); }
  // The members' damage as it stands now, not as last summed.
  float damageFraction() const override { return set_.damageFraction(); }
  void release() override { set_.despawnAll(); }

 private:
  // Mutable so that damageFraction, which is const, can still work on the set as a non-const
  // object.
  mutable LandmarkObjectSet set_;
};

}  // namespace

std::unique_ptr<CompanyObjectSet> makeCompanySet(Company& company) {
  return std::make_unique<LandmarkCompanySet>(company);
}
