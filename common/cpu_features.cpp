/*
 * Asks CPUID what the processor offers and XCR0 which registers the OS saves, and turns the
 * answers into flags. detect() works from the baseline up and returns early, leaving the later
 * flags false, when a leaf or the OS support is absent. cpuFeatures() keeps that result, and
 * kernelFeatures() keeps a copy passed through forKernels().
 */
#include "common/cpu_features.h"

#include "common/x86_target.h"

#if defined(OVRA_X86)
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace ovra {
namespace {

#if defined(OVRA_X86)

struct CpuidRegisters {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

CpuidRegisters cpuid(unsigned leaf, unsigned subleaf) {
  CpuidRegisters r;
#if defined(_MSC_VER) && !defined(__clang__)
  int out[4];
  __cpuidex(out, int(leaf), int(subleaf));
  r = {unsigned(out[0]), unsigned(out[1]), unsigned(out[2]), unsigned(out[3])};
#else
  if (!__get_cpuid_count(leaf, subleaf, &r.eax, &r.ebx, &r.ecx, &r.edx)) r = {};
#endif
  return r;
}

// The register state the OS saves on a task switch (XCR0); only asked when CPUID says OSXSAVE.
OVRA_TARGET("xsave") unsigned long long savedStateMask() { return _xgetbv(0); }

bool bit(unsigned value, int n) { return (value >> n) & 1u; }

CpuFeatures detect() {
  CpuFeatures f;
  const unsigned maxLeaf = cpuid(0, 0).eax;
  if (maxLeaf < 1) return f;
  const CpuidRegisters one = cpuid(1, 0);
  f.sse2 = bit(one.edx, 26);
  f.pclmul = f.sse2 && bit(one.ecx, 1);
  f.popcnt = bit(one.ecx, 23);
  // CPUID may answer a leaf above the highest one with another leaf's data, so leaf 7 is read only
  // when reported.
  if (maxLeaf < 7) return f;
  const CpuidRegisters seven = cpuid(7, 0);
  f.bmi2 = bit(seven.ebx, 3) && bit(seven.ebx, 8);  // no OS state needed
  // XGETBV faults without OSXSAVE, so this test must come before savedStateMask().
  if (!bit(one.ecx, 27) || !bit(one.ecx, 28)) return f;  // no OSXSAVE or AVX
  const unsigned long long xcr0 = savedStateMask();
  const bool ymmSaved = (xcr0 & 0x6) == 0x6;     // SSE and AVX state
  // 0xE6 contains the bits of 0x6, so avx512f implies avx: an XCR0 of 0x7 sets ymmSaved only, 0xE7
  // sets both.
  const bool zmmSaved = (xcr0 & 0xE6) == 0xE6;   // and the opmask, ZMM_Hi256 and Hi16_ZMM state
  f.avx = ymmSaved;
  f.avx2 = f.avx && bit(seven.ebx, 5);
  f.avx512f = zmmSaved && bit(seven.ebx, 16);
  f.avx512bw = f.avx512f && bit(seven.ebx, 30);
  f.avx512vl = f.avx512f && bit(seven.ebx, 31);
  f.vpclmul = f.pclmul && bit(seven.ecx, 10);
  f.zmm = f.avx512f;
  f.zmmSlowsClock = f.avx512f && !bit(seven.ecx, 10);
  return f;
}

#else

CpuFeatures detect() { return {}; }

#endif

}  // namespace

const CpuFeatures& cpuFeatures() {
  static const CpuFeatures features = detect();
  return features;
}

// Changes its own copy, so cpuFeatures() still reports zmm.
CpuFeatures forKernels(CpuFeatures features) {
  if (features.zmmSlowsClock) features.zmm = false;
  return features;
}

const CpuFeatures& kernelFeatures() {
  static const CpuFeatures features = forKernels(cpuFeatures());
  return features;
}

}  // namespace ovra
