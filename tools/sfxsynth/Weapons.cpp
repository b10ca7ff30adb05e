#include "tools/sfxsynth/Weapons.h"

#include <algorithm>

namespace sfx {

namespace {

// One round fired at `start` (samples) into `out`.
void addRound(Samples& out, int start, const GunSpec& g, Noise& noise, double strength) {
  const int n = static_cast<int>(out.size());
  Biquad crackBand = Biquad::highPass(g.crackHz, 0.8), clatterBand = Biquad::bandPass(3200, 3);
  Biquad boomBand = Biquad::lowPass(g.boomHz * 3, 0.8);
  const int length = samplesFor(std::max(0.12, g.boomSeconds * 8 + g.tail * 0.4));
  const double drift = 1.0 + 0.03 * noise.next();
  for (int j = 0; j < length; ++j) {
    const int i = (start + j) % n;  // a loop's last rounds ring on into its start
    const double t = static_cast<double>(j) / kRate;
    const double crack = g.crack * crackBand(noise.next()) * std::exp(-t / 0.0015) * 2.0;
    const double body = g.boom *
                        (std::sin(2 * kPi * g.boomHz * drift * t * (1 - 2 * t)) * 0.8 +
                         boomBand(noise.next()) * 1.2) *
                        std::exp(-t / g.boomSeconds) * std::min(1.0, t / 0.0008);
    // The action: bolt and links, a few milliseconds after the round.
    const double back = t - 0.6 / g.perSecond;
    const double clatter =
        back > 0 ? g.clatter * clatterBand(noise.next()) * std::exp(-back / 0.004) * 3.0 : 0.0;
    const double echo =
        g.tail * boomBand(noise.next()) * std::exp(-t / 0.25) * std::min(1.0, t / 0.03) * 0.6;
    out[i] += strength * (crack + body + clatter + echo);
  }
}

}  // namespace

Samples gunLoop(const GunSpec& g) {
  const double seconds = g.rounds / g.perSecond;
  Samples out(samplesFor(seconds), 0.0);
  Noise noise(g.seed);
  for (int r = 0; r < g.rounds; ++r) {
    const double jitter = 0.04 * noise.next() / g.perSecond;
    const int start = samplesFor(r / g.perSecond + jitter + 0.0005) % static_cast<int>(out.size());
    addRound(out, start, g, noise, 1.0 + 0.12 * noise.next());
  }
  saturate(out, 2.5);
  return out;
}

Samples gunShot(const GunSpec& g, double seconds) {
  Samples out(samplesFor(seconds), 0.0);
  Noise noise(g.seed);
  GunSpec once = g;
  once.perSecond = std::min(g.perSecond, 8.0);
  addRound(out, samplesFor(0.002), once, noise, 1.0);
  fadeEnds(out, 0.0, 0.05);
  return out;
}

Samples blast(const BlastSpec& b) {
  const int n = samplesFor(b.seconds);
  Samples out(n, 0.0);
  Noise noise(b.seed), clicks(b.seed * 5 + 1);
  const double delay = 0.02 + 0.15 * b.distance;
  Biquad crackBand = Biquad::highPass(1200 * (1 - 0.7 * b.distance), 0.7);
  Biquad boomBand = Biquad::lowPass(b.boomHz * 4, 0.7),
         rumbleBand = Biquad::lowPass(b.rumbleHz, 0.6);
  Biquad rumbleBand2 = Biquad::lowPass(b.rumbleHz, 0.6), debrisBand = Biquad::bandPass(2500, 2);
  double sweep = 0, swell = 0, piece = 0;
  const double pieceDecay = std::exp(-1.0 / (0.002 * kRate));
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate, after = t - delay;
    double v = 0;
    // The shock: a few milliseconds of everything, loudest at once.
    if (t < 0.05) v += b.crack * crackBand(noise.next()) * std::exp(-t / 0.004) * 1.5;
    if (after > 0) {
      // The boom: a falling low note under a burst of low noise.
      sweep += 2 * kPi * b.boomHz * (1.0 + 0.8 * std::exp(-after / 0.05)) / kRate;
      const double boomEnv = std::exp(-after / 0.3) * std::min(1.0, after / 0.004);
      v += b.boom * (std::sin(sweep) + 1.5 * boomBand(noise.next())) * boomEnv;
      // The rumble rolls on, swelling and fading unevenly.
      swell += (noise.next() * 0.5 - swell) * 0.0005;
      const double rumbleEnv = std::exp(-after / b.rumbleSeconds) * std::min(1.0, after / 0.08);
      v += b.rumble * rumbleBand2(rumbleBand(noise.next())) * 8.0 * rumbleEnv * (1 + swell * 3);
      // Debris: pieces falling back, each a short rattle.
      if (clicks.unit() < 0.003 * std::exp(-after / 0.6)) piece = 0.5 + 0.5 * clicks.unit();
      piece *= pieceDecay;
      v += b.debris * debrisBand(noise.next()) * (std::exp(-after / 0.3) * 0.5 + piece * 2.0);
    }
    out[i] = v;
  }
  fadeEnds(out, 0.0, 0.1);
  saturate(out, 4.0);
  return out;
}

}  // namespace sfx
