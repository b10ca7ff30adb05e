#include "toolbox/draw/TBBlitLoops.h"

#include <cstring>
#include <utility>

#include "toolbox/draw/TBBuffer.h"

uint32_t TBModeIndex(uint32_t flags) {
  uint32_t mode = 0;
  if (flags & kTBTransparent) mode |= kTBModeTransparent;
  if (flags & kTBTranslate) mode |= kTBModeTranslate;
  if (flags & kTBUnder) mode |= kTBModeUnder;
  if (flags & kTBStipple) mode |= kTBModeStipple;
  if (flags & kTBExclusiveOr) mode |= kTBModeExclusiveOr;
  return mode;
}

namespace {

// One pixel by the rules of the mode. Under wins over exclusive-or, and both
// make transparency redundant; 16-bit sources are never translated.
template <uint32_t M, class S, class D, bool kRemap>
inline void put(D* d, S source, const uint16_t* remap) {
  uint32_t v = source;
  if constexpr ((M & kTBModeTranslate) != 0 && sizeof(S) == 1) v = TBColorTranslation[v];
  if constexpr (kRemap) v = remap[v];
  // Written without branches (a zero source leaves the pixel as it was
  // under each rule), so that the loops vectorise.
  if constexpr ((M & kTBModeUnder) != 0) {
    *d = D(*d == 0 ? v : *d);
  } else if constexpr ((M & kTBModeExclusiveOr) != 0) {
    *d = D(*d ^ v);
  } else if constexpr ((M & kTBModeTransparent) != 0) {
    // 8 -> 16 without translation skips index 0; with it, colour 0.
    bool skip = (kRemap && (M & kTBModeTranslate) == 0) ? source == 0 : v == 0;
    *d = D(skip ? *d : v);
  } else {
    *d = D(v);
  }
}

template <class S>
inline S load(const uint8_t* p) {
  S v;
  std::memcpy(&v, p, sizeof(S));
  return v;
}

// Four words at a time: each nonzero source word replaces its pixel.
inline void transparentRow16(uint16_t* d, const uint8_t* s, int32_t width) {
  constexpr uint64_t kLow = 0x7FFF7FFF7FFF7FFFull, kHigh = 0x8000800080008000ull;
  int32_t i = 0;
  for (; i + 4 <= width; i += 4) {
    uint64_t source, target;
    std::memcpy(&source, s + 2 * i, 8);
    std::memcpy(&target, d + i, 8);
    uint64_t nonzero = (((source & kLow) + kLow) | source) & kHigh;
    uint64_t mask = (nonzero >> 15) * 0xFFFF;
    target = (target & ~mask) | (source & mask);
    std::memcpy(d + i, &target, 8);
  }
  for (; i < width; ++i) {
    uint16_t v = load<uint16_t>(s + 2 * i);
    if (v != 0) d[i] = v;
  }
}

// kOdd: the stipple writes pixels whose x + y is odd (else even).
template <uint32_t M, class S, class D, bool kRemap, bool kOdd>
void walkLoop(const TBWalk& a) {
  for (int32_t j = 0; j < a.height; ++j) {
    D* d = reinterpret_cast<D*>(a.dst + j * a.dstStride);
    const uint8_t* s = a.src + j * a.srcRowStep;
    if constexpr (M == 0 && !kRemap) {
      if (a.srcColumnStep == ptrdiff_t(sizeof(S))) {
        std::memcpy(d, s, size_t(a.width) * sizeof(D));
        continue;
      }
    }
    if constexpr ((M & kTBModeStipple) != 0) {
      int32_t first = ((a.phase + j) & 1) == (kOdd ? 1 : 0) ? 0 : 1;
      for (int32_t i = first; i < a.width; i += 2)
        put<M, S, D, kRemap>(d + i, load<S>(s + i * a.srcColumnStep), a.remap);
    } else if (M == kTBModeTransparent && sizeof(S) == 2 && !kRemap && a.srcColumnStep == 2) {
      transparentRow16(reinterpret_cast<uint16_t*>(d), s, a.width);
    } else {
      for (int32_t i = 0; i < a.width; ++i, s += a.srcColumnStep)
        put<M, S, D, kRemap>(d + i, load<S>(s), a.remap);
    }
  }
}

template <uint32_t M, class S, class D, bool kRemap>
void mappedLoop(const TBMapped& a) {
  for (int32_t j = 0; j < a.height; ++j) {
    D* d = reinterpret_cast<D*>(a.dst + j * a.dstStride);
    const uint8_t* row = a.src + a.rowOffset[j];
    int32_t first = 0, step = 1;
    if constexpr ((M & kTBModeStipple) != 0) {
      first = ((a.phase + j) & 1) == 1 ? 0 : 1;
      step = 2;
    }
    for (int32_t i = first; i < a.width; i += step)
      put<M, S, D, kRemap>(d + i, load<S>(row + a.columnOffset[i]), a.remap);
  }
}

template <uint32_t M, class D>
void fillLoop(const TBFillArgs& a) {
  D k = D(a.colour);
  if constexpr (sizeof(D) == 1 && (M & kTBModeTranslate) != 0) k = TBColorTranslation[k];
  for (int32_t j = 0; j < a.height; ++j) {
    D* d = reinterpret_cast<D*>(a.dst + j * a.dstStride);
    int32_t first = 0, step = 1;
    if constexpr ((M & kTBModeStipple) != 0) {
      first = ((a.phase + j) & 1) == 1 ? 0 : 1;
      step = 2;
    }
    for (int32_t i = first; i < a.width; i += step) {
      if constexpr ((M & kTBModeUnder) != 0) {
        if (d[i] != 0) continue;
      }
      if constexpr ((M & kTBModeExclusiveOr) != 0)
        d[i] = D(d[i] ^ k);
      else
        d[i] = k;
    }
  }
}

template <class S, class D, bool kRemap, bool kOdd, size_t... M>
constexpr TBLoopTable<TBWalkLoop> walkTable(std::index_sequence<M...>) {
  return {&walkLoop<uint32_t(M), S, D, kRemap, kOdd>...};
}

template <uint32_t M, class S, class D, bool kRemap>
constexpr TBMappedLoop mappedEntry() {
  // A 16-bit source has no translation to scale with.
  if constexpr (sizeof(S) == 2 && (M & kTBModeTranslate) != 0)
    return nullptr;
  else
    return &mappedLoop<M, S, D, kRemap>;
}

template <class S, class D, bool kRemap, size_t... M>
constexpr TBLoopTable<TBMappedLoop> mappedTable(std::index_sequence<M...>) {
  return {mappedEntry<uint32_t(M), S, D, kRemap>()...};
}

template <class D, size_t... M>
constexpr TBLoopTable<TBFillLoop> fillTable(std::index_sequence<M...>) {
  return {&fillLoop<uint32_t(M), D>...};
}

constexpr auto kAll = std::make_index_sequence<kTBModes>();

}  // namespace

// The unscaled 8 -> 16 loops stipple on the even squares, all others odd.
const TBLoopTable<TBWalkLoop> kTBDraw8To8 = walkTable<uint8_t, uint8_t, false, true>(kAll);
const TBLoopTable<TBWalkLoop> kTBDraw8To16 = walkTable<uint8_t, uint16_t, true, false>(kAll);
const TBLoopTable<TBWalkLoop> kTBDraw16To16 = walkTable<uint16_t, uint16_t, false, true>(kAll);
const TBLoopTable<TBMappedLoop> kTBScaled8To8 = mappedTable<uint8_t, uint8_t, false>(kAll);
const TBLoopTable<TBMappedLoop> kTBScaled8To16 = mappedTable<uint8_t, uint16_t, true>(kAll);
const TBLoopTable<TBMappedLoop> kTBScaled16To16 = mappedTable<uint16_t, uint16_t, false>(kAll);
const TBLoopTable<TBFillLoop> kTBFill8 = fillTable<uint8_t>(kAll);
const TBLoopTable<TBFillLoop> kTBFill16 = fillTable<uint16_t>(kAll);
