#include "tools/sfxsynth/Engine.h"

#include <algorithm>
#include <vector>

namespace sfx {

namespace {

constexpr double kCrackleSeconds = 0.003, kRoarSeconds = 0.015;
constexpr double kLoopTail = 0.25;

}  // namespace

Samples renderEngine(const EngineSpec& spec, double seconds, const OverTime& crankHz,
                     const OverTime& misfire) {
  const int n = samplesFor(seconds);
  Noise noise(spec.seed), chance(spec.seed * 7 + 3);
  // Each cylinder's own strength and timing, the same every cycle.
  std::vector<double> strength(spec.cylinders), late(spec.cylinders);
  for (int k = 0; k < spec.cylinders; ++k) {
    strength[k] = 1.0 + spec.unevenness * noise.next();
    late[k] = 0.02 * noise.next();  // of a firing interval
  }
  const double firingsPerTurn = spec.cylinders / 2.0;
  Samples pulses(n + 2, 0.0);
  double turns = 0, propTurns = 0, whineTurns = 0;
  long fired = 0;
  Samples prop(n, 0.0), whine(n, 0.0);
  std::vector<double> bladeStrength(spec.blades);
  for (double& b : bladeStrength) b = 1.0 + 0.08 * noise.next();
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate, hz = std::max(0.0, crankHz(t));
    turns += hz / kRate;
    propTurns += hz * spec.propRatio / kRate;
    whineTurns += hz * spec.whineRatio / kRate;
    // The firings due by the end of this sample.
    const long due = static_cast<long>(turns * firingsPerTurn);
    for (; fired < due; ++fired) {
      const int k = static_cast<int>(fired % spec.cylinders);
      if (chance.unit() < misfire(t)) continue;
      const double at = i + late[k], frac = at - std::floor(at);
      const int j = std::clamp(static_cast<int>(std::floor(at)), 0, n - 1);
      const double a = strength[k] * (1.0 + 0.05 * chance.next());
      pulses[j] += a * (1 - frac);
      pulses[j + 1] += a * frac;
    }
    // The blades: each passing a pressure pulse, with its harmonics.
    const double bladePhase = 2 * kPi * propTurns * spec.blades;
    const int blade = static_cast<int>(propTurns * spec.blades) % spec.blades;
    double p = 0;
    for (int h = 1; h <= 5; ++h) p += std::sin(h * bladePhase + 0.7 * h) / std::pow(h, 1.4);
    prop[i] = p * bladeStrength[blade] * std::min(1.0, hz / 10.0);
    whine[i] = std::sin(2 * kPi * whineTurns) * std::min(1.0, hz / 20.0);
  }
  Biquad body = Biquad::bandPass(spec.bodyHz, 1.2), stack = Biquad::bandPass(spec.stackHz, 4.0);
  Biquad crackleBand = Biquad::highPass(1800, 0.7), roarBand = Biquad::lowPass(380, 0.7);
  Biquad chop = Biquad::bandPass(650, 1.0), crank = Biquad::lowPass(spec.bodyHz * 0.6, 0.9);
  // The pulse train itself, rolled off: the comb of the firing's harmonics.
  Biquad rasp = Biquad::lowPass(spec.stackHz * 2.5, 0.7),
         rasp2 = Biquad::lowPass(spec.stackHz * 2.5, 0.7);
  Biquad rollOff = Biquad::lowPass(spec.brightness, 0.7),
         rollOff2 = Biquad::lowPass(spec.brightness, 0.7);
  const double fastDecay = std::exp(-1.0 / (kCrackleSeconds * kRate));
  const double slowDecay = std::exp(-1.0 / (kRoarSeconds * kRate));
  double fast = 0, slow = 0;
  Samples out(n);
  for (int i = 0; i < n; ++i) {
    fast = fast * fastDecay + pulses[i];
    slow = slow * slowDecay + pulses[i] * 0.08;
    const double x = pulses[i];
    double v = spec.thump * body(x) * 6.0 + spec.bark * stack(x) * 5.0 + 1.5 * crank(x) +
               spec.bark * rasp2(rasp(x)) * 2.5;
    v += spec.crackle * crackleBand(noise.next() * fast);
    v += spec.roar * roarBand(noise.next()) * (0.4 + std::min(2.0, slow));
    const double bladeChop = 0.5 + 0.5 * std::cos(2 * kPi * prop[i]);
    v += spec.prop * (0.25 * prop[i] + 0.3 * chop(noise.next()) * bladeChop);
    v += spec.whine * whine[i];
    out[i] = rollOff2(rollOff(v));
  }
  return out;
}

Samples engineLoop(const EngineSpec& spec, double loopSeconds, double secondCrankHz) {
  const double seconds = loopSeconds + kLoopTail;
  // The filters settle over a whole loop first, so the seam finds them as
  // the loop's end leaves them.
  const double settle = loopSeconds;
  auto steady = [](double hz) { return [hz](double) { return hz; }; };
  auto none = [](double) { return 0.0; };
  auto render = [&](const EngineSpec& s, double hz) {
    Samples all = renderEngine(s, settle + seconds, steady(hz), none);
    return Samples(all.begin() + samplesFor(settle), all.end());
  };
  Samples one = render(spec, spec.crankHz);
  if (secondCrankHz > 0) {
    EngineSpec other = spec;
    other.seed = spec.seed * 31 + 17;
    Samples two = render(other, secondCrankHz);
    for (size_t i = 0; i < one.size() && i < two.size(); ++i)
      one[i] = 0.55 * one[i] + 0.45 * two[i];
  }
  return foldLoop(one, samplesFor(loopSeconds));
}

Samples engineStart(const EngineSpec& spec, double seconds) {
  const double catches = seconds * 0.45, idle = spec.crankHz * 0.4;
  EngineSpec s = spec;
  s.whine = 0;
  auto speed = [=](double t) {
    if (t < catches) return 1.5 + 2.0 * t / catches;  // the starter turns it over
    return 3.5 + (idle - 3.5) * std::min(1.0, (t - catches) / (seconds - catches) * 1.6);
  };
  auto misfire = [=](double t) {
    if (t < catches) return 0.93;  // compression chuffs, hardly a firing
    return std::max(0.0, 0.6 - 0.9 * (t - catches) / (seconds - catches));
  };
  Samples out = renderEngine(s, seconds, speed, misfire);
  // The inertia starter's whine, rising as it winds up, gone as it engages.
  double phase = 0;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double up = std::min(1.0, t / catches);
    phase += 2 * kPi * (300 + 900 * up) / kRate;
    const double level = t < catches ? 0.25 * up : 0.25 * std::exp(-(t - catches) * 6);
    out[i] += level * (std::sin(phase) + 0.3 * std::sin(2 * phase));
  }
  fadeEnds(out, 0.01, 0.05);
  return out;
}

Samples engineStop(const EngineSpec& spec, double seconds) {
  const double idle = spec.crankHz * 0.4;
  auto speed = [=](double t) { return idle * std::pow(std::max(0.0, 1.0 - t / seconds), 1.5); };
  auto misfire = [=](double t) { return std::min(1.0, 0.15 + 1.1 * t / seconds); };
  Samples out = renderEngine(spec, seconds, speed, misfire);
  fadeEnds(out, 0.005, 0.3);
  return out;
}

}  // namespace sfx
