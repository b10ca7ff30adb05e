// Point transforms and quaternion interpolation, each against a plain loop that does the same
// arithmetic on bare float arrays.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Core/code/Matrix.h"
#include "Core/code/Quaternion.h"
#include "bench/support/RatioReporter.h"

namespace {

constexpr int kCount = 4096;

std::vector<Point3F> makePoints() {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> d(-100.0f, 100.0f);
  std::vector<Point3F> points(kCount);
  for (Point3F& p : points) p.setXYZ(d(gen), d(gen), d(gen));
  return points;
}

TMat3F makeMatrix() {
  TMat3F m;
  m.set(EulerF(0.3f, -1.2f, 2.1f), Point3F(5, -7, 11));
  return m;
}

void BM_MulPointByMatrix(benchmark::State& state) {
  std::vector<Point3F> in = makePoints(), out(kCount);
  TMat3F m = makeMatrix();
  for (auto _ : state) {
    for (int i = 0; i < kCount; i++) mulPointByMatrix(in[i], m, out[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_MulPointByMatrix);

// The same arithmetic written out in the loop, on the same points, with the matrix in locals.
void BM_ReferencePointTransform(benchmark::State& state) {
  std::vector<Point3F> in = makePoints(), out(kCount);
  TMat3F tm = makeMatrix();
  const float r00 = tm.m[0][0], r01 = tm.m[0][1], r02 = tm.m[0][2];
  const float r10 = tm.m[1][0], r11 = tm.m[1][1], r12 = tm.m[1][2];
  const float r20 = tm.m[2][0], r21 = tm.m[2][1], r22 = tm.m[2][2];
  const float tx = tm.translation.x, ty = tm.translation.y, tz = tm.translation.z;
  for (auto _ : state) {
    for (int i = 0; i < kCount; i++) {
      const Point3F& p = in[i];
      out[i].x = p.x * r00 + p.y * r10 + p.z * r20 + tx;
      out[i].y = p.x * r01 + p.y * r11 + p.z * r21 + ty;
      out[i].z = p.x * r02 + p.y * r12 + p.z * r22 + tz;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReferencePointTransform);

// The same on bare float arrays, which the compiler can vectorise four points at a time.
void BM_ReferencePointTransformFlat(benchmark::State& state) {
  std::vector<Point3F> points = makePoints();
  std::vector<float> in(kCount * 3), out(kCount * 3);
  for (int i = 0; i < kCount; i++) {
    in[i * 3] = points[i].x;
    in[i * 3 + 1] = points[i].y;
    in[i * 3 + 2] = points[i].z;
  }
  TMat3F tm = makeMatrix();
  float r[9], t[3] = {tm.translation.x, tm.translation.y, tm.translation.z};
  for (int i = 0; i < 9; i++) r[i] = tm.m[i / 3][i % 3];
  for (auto _ : state) {
    const float* s = in.data();
    float* d = out.data();
    for (int i = 0; i < kCount; i++, s += 3, d += 3) {
      d[0] = s[0] * r[0] + s[1] * r[3] + s[2] * r[6] + t[0];
      d[1] = s[0] * r[1] + s[1] * r[4] + s[2] * r[7] + t[1];
      d[2] = s[0] * r[2] + s[1] * r[5] + s[2] * r[8] + t[2];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReferencePointTransformFlat);

std::vector<QuatF> makeQuats() {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<QuatF> quats(kCount);
  for (QuatF& q : quats) q = QuatF(d(gen), d(gen), d(gen), d(gen)).normalize();
  return quats;
}

void BM_QuatInterpolate(benchmark::State& state) {
  std::vector<QuatF> a = makeQuats(), b = a, out(kCount);
  std::rotate(b.begin(), b.begin() + 1, b.end());
  for (auto _ : state) {
    for (int i = 0; i < kCount; i++) out[i].interpolate(a[i], b[i], 0.37f);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_QuatInterpolate);

// The textbook slerp in float on bare arrays: shorter arc, linear when nearly equal.
void BM_ReferenceSlerp(benchmark::State& state) {
  std::vector<QuatF> qa = makeQuats(), qb = qa;
  std::rotate(qb.begin(), qb.begin() + 1, qb.end());
  std::vector<float> a(kCount * 4), b(kCount * 4), out(kCount * 4);
  for (int i = 0; i < kCount; i++) {
    const float va[4] = {qa[i].x, qa[i].y, qa[i].z, qa[i].w},
                vb[4] = {qb[i].x, qb[i].y, qb[i].z, qb[i].w};
    for (int k = 0; k < 4; k++) {
      a[i * 4 + k] = va[k];
      b[i * 4 + k] = vb[k];
    }
  }
  const float t = 0.37f;
  for (auto _ : state) {
    for (int i = 0; i < kCount; i++) {
      const float* p = &a[i * 4];
      const float* q = &b[i * 4];
      float c = p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3];
      float sign = c < 0 ? -1.0f : 1.0f;
      c *= sign;
      float s0 = 1 - t, s1 = t;
      if (1 - c > 1e-5f) {
        float omega = std::acos(c), inv = 1.0f / std::sin(omega);
        s0 = std::sin((1 - t) * omega) * inv;
        s1 = std::sin(t * omega) * inv;
      }
      s1 *= sign;
      for (int k = 0; k < 4; k++) out[i * 4 + k] = s0 * p[k] + s1 * q[k];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReferenceSlerp);

void BM_VectorLengthFast(benchmark::State& state) {
  std::vector<Point3F> in = makePoints();
  std::vector<float> out(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; i++) out[i] = vectorLengthFast(in[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_VectorLengthFast);

void BM_VectorLengthExact(benchmark::State& state) {
  std::vector<Point3F> in = makePoints();
  std::vector<float> out(kCount);
  for (auto _ : state) {
    for (int i = 0; i < kCount; i++) out[i] = vectorLength(in[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_VectorLengthExact);

}  // namespace

BENCHMARK_RATIO("point by matrix against a plain transform", "BM_MulPointByMatrix",
                "BM_ReferencePointTransform");
BENCHMARK_RATIO("point by matrix against a flat plain transform", "BM_MulPointByMatrix",
                "BM_ReferencePointTransformFlat");
BENCHMARK_RATIO("quaternion interpolation against a plain slerp", "BM_QuatInterpolate",
                "BM_ReferenceSlerp");
BENCHMARK_RATIO("fast vector length against the exact one", "BM_VectorLengthFast",
                "BM_VectorLengthExact");
