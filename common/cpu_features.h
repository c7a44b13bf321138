#pragma once
// What the processor and the operating system let this program run beyond the baseline x86
// instruction set, read once (CPUID, and XGETBV for the register state the OS saves). Kernels
// with wider instructions are chosen from it at their first use; on other processors every flag
// is false and the portable code runs.

namespace ovra {

struct CpuFeatures {
  bool sse2 = false;
  bool pclmul = false;     // PCLMULQDQ with SSE2
  bool avx = false;        // AVX (VEX encoding), with the OS saving the 256-bit registers
  bool avx2 = false;       // AVX2, likewise
  bool avx512f = false;    // AVX-512 F, with the OS saving the 512-bit and mask registers
  bool avx512bw = false;   // and its byte and word instructions
  bool avx512vl = false;   // and its instructions on 128- and 256-bit registers
  bool vpclmul = false;    // VPCLMULQDQ (its 256- and 512-bit forms need avx2 / avx512f too)
  bool bmi2 = false;       // BMI1 and BMI2 (bit-field instructions on the general registers)
  bool popcnt = false;     // POPCNT
  // Kernels may use the 512-bit registers (with avx512f; forKernels may turn it off). The
  // 128- and 256-bit forms of AVX-512 (avx512vl) do not depend on it.
  bool zmm = false;
  // 512-bit work lowers this core's clock for a while after it (the first AVX-512 generation,
  // told apart by its lack of VPCLMULQDQ): the scalar code around a 512-bit kernel then runs up to
  // a third slower, which costs more than the kernel gains.
  bool zmmSlowsClock = false;
};

// Everything this processor and OS can run: what the tests try every kernel against.
const CpuFeatures& cpuFeatures();

// What the kernels are chosen from: these features without the 512-bit registers where they slow
// the clock.
CpuFeatures forKernels(CpuFeatures features);
// forKernels(cpuFeatures()), worked out once.
const CpuFeatures& kernelFeatures();

}  // namespace ovra
