#include "world/effects/EffectKinds.h"

namespace world {

namespace {

constexpr ExplosionKindRow kExplosions[kExplosionKinds] = {
    {true, 1, 2, kNoSmoke, 0.0f, 0.0f, 140, "ExpFiery.qzs"},
    {true, 1, 2, kNoSmoke, 0.0f, 0.0f, 270, "ExpFiery.qzs"},
    {true, 1, 2, kNoSmoke, 0.0f, 0.0f, 520, "ExpFiery.qzs"},
    {true, 1, 2, kNoSmoke, 0.0f, 0.0f, 140, "ExpFiery.qzs"},
    {true, 1, 2, kNoSmoke, 0.0f, 0.0f, 270, "expdirt-02.qzs"},
    {true, 1, 2, kNoSmoke, 0.0f, 0.0f, 520, "ExpDirt.qzs"},
    {false, 0, 0, kNoSmoke, 0.0f, 0.0f, 0, "ExpDirt.qzs"},
    {false, 0, 0, kNoSmoke, 0.0f, 0.0f, 0, "expsplsh.qzs"},
    {false, 22, 0, 6, 0.0f, 0.0f, 0, "sparks.QZS"},
    {false, 31, 0, kNoSmoke, 0.0f, 0.0f, 0, "3d_tumult.qzs"},
    {false, 17, 0, 3, 1.0f, 2.0f, 0, "3d_tumult.qzs"},
    {false, 17, 0, 4, 1.0f, 2.0f, 0, "3d_tumult.qzs"},
    {false, 17, 0, 4, 1.0f, 2.0f, 140, "3d_tumult.qzs"},
};

constexpr const char* kSmokeShapes[kSmokeKinds] = {
    "LightSmokeLil.QZS", "ExpFire.QZS",       "BlkSmkMed.QZS",      "BlkSmkMed.QZS",
    "BlkSmkBig.QZS",     "LightSmokeBig.QZS", "LightSmokeTiny.QZS",
};

}  // namespace

const ExplosionKindRow* explosionKind(int kind) {
  return kind >= 0 && kind < kExplosionKinds ? &kExplosions[kind] : nullptr;
}

const char* smokeShape(int kind) {
  return kind >= 0 && kind < kSmokeKinds ? kSmokeShapes[kind] : nullptr;
}

}  // namespace world
