// One flight step of 2,000 live rounds against 40 aircraft and 300 ground
// objects: with the wait heuristic (a test is skipped while the nearest
// candidate it closes on is out of reach), against the test of every pair
// in every step. The rounds fly as a dogfight's would, 150 to 3,000 m up.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "world/damage/DamageableEntity.h"
#include "world/database/EntityWorld.h"
#include "world/projectiles/Projectile.h"
#include "world/projectiles/ProjectileTargets.h"

namespace {

constexpr int kRounds = 2000, kAircraft = 40, kGround = 300;
constexpr float kSpan = 20000.0f;
constexpr int kStepsPerVolley = 40;  // two seconds of flight, then a new volley
constexpr float kStep = 0.05f;

struct Plane : Entity {
  Plane() : Entity(kClassAircraft, 0, 0, 0) {}
};

struct House : DamageableEntity {
  House() : DamageableEntity(kClassBuildings, 0, 0, 0) {}
};

// Aircraft flown here whose line test asks: does the segment pass within
// 6 m of it?
struct SphereTargets : ProjectileTargets {
  bool isFlownHere(const Entity&) const override { return true; }
  bool hit(Entity& a, const Point3F& startFeet, const Point3F& endFeet, float, float,
           Entity*) const override {
    const Point3F s = startFeet * 0.3048f, d = endFeet * 0.3048f - s, c = *a.getPosition() - s;
    const float l2 = dotProduct(d, d);
    float t = l2 > 0.0f ? dotProduct(c, d) / l2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const Point3F off = c - d * t;
    return dotProduct(off, off) < 36.0f;
  }
};

struct Scene {
  EntityWorld world;
  std::vector<Entity*> owned;
  std::mt19937 random{7};

  Scene() {
    static const SphereTargets targets;
    setProjectileTargets(&targets);
    Projectile::setWorld(&world);
    IADSEntity::setWorld(&world);
    std::uniform_real_distribution<float> x(0.0f, kSpan), z(150.0f, 3000.0f);
    for (int i = 0; i < kAircraft; ++i) {
      auto* p = new Plane;
      p->setPosition(Point3F(x(random), x(random), z(random)));
      world.add(p);
      owned.push_back(p);
    }
    for (int i = 0; i < kGround; ++i) {
      auto* h = new House;
      h->setPosition(Point3F(x(random), x(random), 0.0f));
      owned.push_back(h);
    }
  }
  ~Scene() {
    Projectile::deleteAll();
    for (Entity* e : owned) delete e;
    Projectile::setWorld(nullptr);
    IADSEntity::setWorld(nullptr);
    setProjectileTargets(nullptr);
  }
  void volley() {
    Projectile::deleteAll();
    std::uniform_real_distribution<float> x(0.0f, kSpan), z(150.0f, 3000.0f), a(-1.0f, 1.0f);
    for (int i = 0; i < kRounds; ++i) {
      Point3F dir(a(random), a(random), a(random) * 0.3f);
      dir.normalize();
      Projectile::fireAlong(0, owned[size_t(i % kAircraft)],
                            Point3F(x(random), x(random), z(random)), dir, 800.0f, Point3F(0, 0, 0),
                            0.0113f);
    }
  }
};

void run(benchmark::State& state, bool waits) {
  Scene scene;
  Projectile::setWaitHeuristic(waits);
  int steps = kStepsPerVolley;
  for (auto _ : state) {
    if (steps == kStepsPerVolley) {
      state.PauseTiming();
      scene.volley();
      steps = 0;
      state.ResumeTiming();
    }
    Projectile::stepAll(kStep);
    ++steps;
  }
  Projectile::setWaitHeuristic(true);
  state.SetItemsProcessed(state.iterations() * kRounds);
}

void StepWithWaits(benchmark::State& state) { run(state, true); }
void StepTestingEveryPair(benchmark::State& state) { run(state, false); }

BENCHMARK(StepWithWaits)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepTestingEveryPair)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_RATIO("projectile steps with waits against testing every pair", "StepWithWaits",
                "StepTestingEveryPair");
