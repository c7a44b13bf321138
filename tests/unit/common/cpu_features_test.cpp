#include "common/cpu_features.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

CpuFeatures withAvx512(bool vpclmul) {
  CpuFeatures f;
  f.sse2 = f.pclmul = f.avx2 = f.bmi2 = true;
  f.avx512f = f.avx512bw = true;
  f.vpclmul = vpclmul;
  f.zmmSlowsClock = !vpclmul;
  return f;
}

// The kernels leave AVX-512 out only where it slows the clock, and keep every narrower width.
TEST(CpuFeatures, KernelsLeaveOutAvx512OnlyWhereItSlowsTheClock) {
  const CpuFeatures slow = forKernels(withAvx512(false));
  EXPECT_FALSE(slow.avx512f);
  EXPECT_FALSE(slow.avx512bw);
  EXPECT_TRUE(slow.avx2 && slow.pclmul && slow.bmi2 && slow.sse2);

  const CpuFeatures fast = forKernels(withAvx512(true));
  EXPECT_TRUE(fast.avx512f && fast.avx512bw && fast.vpclmul && fast.avx2);
}

// On this machine: the chosen features are the detected ones, less AVX-512 exactly when flagged.
TEST(CpuFeatures, KernelFeaturesFollowTheProcessor) {
  const CpuFeatures& all = cpuFeatures();
  const CpuFeatures& chosen = kernelFeatures();
  EXPECT_EQ(chosen.avx2, all.avx2);
  EXPECT_EQ(chosen.vpclmul, all.vpclmul);
  EXPECT_EQ(chosen.avx512bw, all.avx512bw && !all.zmmSlowsClock);
  EXPECT_EQ(all.zmmSlowsClock, all.avx512f && !all.vpclmul);
}

}  // namespace
}  // namespace ovra
