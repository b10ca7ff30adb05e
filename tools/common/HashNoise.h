#pragma once
// The data generators' noise: a hash of whole numbers and smooth value noise
// on a square lattice, the same on every machine and every run.

#include <cstdint>
#include <string_view>

namespace tools {

// A well-mixed 32-bit hash.
inline uint32_t mixBits(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// 0 to 1 (not 1) from a lattice point and a seed.
inline double unitHash(uint32_t a, uint32_t b, uint32_t seed) {
  return double(mixBits(a * 0x9E3779B1u ^ mixBits(b * 0x85EBCA77u ^ mixBits(seed)))) / 4294967296.0;
}

inline uint32_t seedOf(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

// Value noise, 0 to 1, at (x, y) in lattice cells (x, y >= 0), smoothly
// interpolated; with a period the lattice wraps every `period` cells.
inline double valueNoise(double x, double y, uint32_t seed, uint32_t period = 0) {
  const auto cx = uint32_t(x), cy = uint32_t(y);
  const double fx = x - cx, fy = y - cy;
  auto corner = [&](uint32_t i, uint32_t j) {
    return period ? unitHash((cx + i) % period, (cy + j) % period, seed)
                  : unitHash(cx + i, cy + j, seed);
  };
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double bottom = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
  const double top = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
  return bottom + (top - bottom) * sy;
}

// Octaves of value noise, 0 to 1: the first of `cell` units, each next one
// half as wide and `gain` times as strong.
inline double fractalNoise(double x, double y, double cell, int octaves, double gain, uint32_t seed,
                           uint32_t period = 0) {
  double sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * valueNoise(x / cell, y / cell, seed + uint32_t(o), period);
    weight += amplitude;
    amplitude *= gain;
    cell /= 2;
    period *= 2;
  }
  return sum / weight;
}

}  // namespace tools
