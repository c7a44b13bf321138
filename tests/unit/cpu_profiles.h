#pragma once
// The processors the tests of a run-time kernel choice pretend to run on, in this order: none of
// the features, SSE2, AVX2, AVX-512BW, and AVX-512F without BW (which must fall back to AVX2).

#include <array>

#include "common/cpu_features.h"

namespace ovra::testing {

constexpr size_t kCpuProfileCount = 5;

inline std::array<CpuFeatures, kCpuProfileCount> cpuProfiles() {
  CpuFeatures none, sse2, avx2, avx512, avx512fOnly;
  sse2.sse2 = true;
  avx2 = sse2;
  avx2.avx2 = true;
  avx512 = avx2;
  avx512.avx512f = avx512.avx512bw = true;
  avx512fOnly = avx2;
  avx512fOnly.avx512f = true;
  return {none, sse2, avx2, avx512, avx512fOnly};
}

}  // namespace ovra::testing
