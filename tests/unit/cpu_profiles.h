#pragma once
// The processors the tests of a run-time kernel choice pretend to run on, in this order: none of
// the features, SSE2, AVX2, AVX-512BW, AVX-512F without BW (which must fall back to AVX2), and
// AVX-512BW with the 512-bit registers left out (where they slow the clock: AVX2 again).

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/cpu_features.h"
#include "common/x86_target.h"

namespace ovra::testing {

constexpr size_t kCpuProfileCount = 6;

inline std::array<CpuFeatures, kCpuProfileCount> cpuProfiles() {
  CpuFeatures none, sse2, avx2, avx512, avx512fOnly, narrowAvx512;
  sse2.sse2 = true;
  avx2 = sse2;
  avx2.avx2 = true;
  avx512 = avx2;
  avx512.avx512f = avx512.avx512bw = avx512.zmm = true;
  avx512fOnly = avx2;
  avx512fOnly.avx512f = avx512fOnly.zmm = true;
  narrowAvx512 = avx512;
  narrowAvx512.zmm = false;
  return {none, sse2, avx2, avx512, avx512fOnly, narrowAvx512};
}

// The names of a set of kernels (each has `name`), joined by spaces.
template <class Kernels>
std::string kernelNames(const Kernels& kernels) {
  std::string all;
  for (const auto& k : kernels) all += std::string(all.empty() ? "" : " ") + k.name;
  return all;
}

// What a ladder of kernels (`first`, then SSE2, AVX2 and AVX-512BW forms) offers on each profile,
// as kernelNames joins them; other processors have the first one only.
inline std::array<std::string, kCpuProfileCount> ladderNames(const std::string& first) {
#if defined(OVRA_X86)
  const std::string sse2 = first + " sse2", avx2 = sse2 + " avx2";
  return {first, sse2, avx2, avx2 + " avx512bw", avx2, avx2};
#else
  return {first, first, first, first, first, first};
#endif
}

// `kernelsOf(profile)` offers the ladder starting at `first` on every profile.
template <class KernelsOf>
void expectLadder(const std::string& first, KernelsOf kernelsOf) {
  const auto profiles = cpuProfiles();
  const auto expected = ladderNames(first);
  for (size_t i = 0; i < profiles.size(); ++i)
    EXPECT_EQ(kernelNames(kernelsOf(profiles[i])), expected[i]) << "profile " << i;
}

}  // namespace ovra::testing
