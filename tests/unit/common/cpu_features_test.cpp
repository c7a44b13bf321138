#include "common/cpu_features.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

CpuFeatures withAvx512(bool vpclmul) {
  CpuFeatures f;
  f.sse2 = f.pclmul = f.avx2 = f.bmi2 = true;
  f.avx512f = f.avx512bw = f.avx512vl = f.zmm = true;
  f.vpclmul = vpclmul;
  f.zmmSlowsClock = !vpclmul;
  return f;
}

// The kernels leave the 512-bit registers out only where they slow the clock, and keep every
// instruction on narrower ones (AVX-512's included).
TEST(CpuFeatures, KernelsLeaveOutTheWideRegistersOnlyWhereTheySlowTheClock) {
  const CpuFeatures slow = forKernels(withAvx512(false));
  EXPECT_FALSE(slow.zmm);
  EXPECT_TRUE(slow.avx512f && slow.avx512bw && slow.avx512vl);
  EXPECT_TRUE(slow.avx2 && slow.pclmul && slow.bmi2 && slow.sse2);

  EXPECT_TRUE(forKernels(withAvx512(true)).zmm);
}

// On this machine: the chosen features are the detected ones, less AVX-512 exactly when flagged.
TEST(CpuFeatures, KernelFeaturesFollowTheProcessor) {
  const CpuFeatures& all = cpuFeatures();
  const CpuFeatures& chosen = kernelFeatures();
  EXPECT_EQ(chosen.avx2, all.avx2);
  EXPECT_EQ(chosen.vpclmul, all.vpclmul);
  EXPECT_EQ(chosen.avx512vl, all.avx512vl);
  EXPECT_EQ(all.zmm, all.avx512f);
  EXPECT_EQ(chosen.zmm, all.zmm && !all.zmmSlowsClock);
  EXPECT_EQ(all.zmmSlowsClock, all.avx512f && !all.vpclmul);
}

}  // namespace
}  // namespace ovra
