#include "common/crc32_clmul.h"

// Folding with carry-less multiplication, after Intel's white paper "Fast CRC Computation for
// Generic Polynomials Using PCLMULQDQ Instruction" (Gopal et al., 2009): four 128-bit lanes are
// folded 512 bits ahead until the data ends, then folded into one lane, reduced to 64 bits and
// finished with a Barrett reduction. The constants are powers of x modulo the CRC polynomial, in
// the bit-reflected domain of this CRC.

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define OVRA_X86 1
#include <emmintrin.h>
#include <wmmintrin.h>
#if defined(_MSC_VER)
#include <intrin.h>
#define OVRA_TARGET_CLMUL
#else
#include <cpuid.h>
#define OVRA_TARGET_CLMUL __attribute__((target("pclmul,sse2")))
#endif
#endif

namespace ovra::detail {

#ifdef OVRA_X86

bool clmulAvailable() {
  unsigned regs[4] = {0, 0, 0, 0};  // eax, ebx, ecx, edx of leaf 1
#if defined(_MSC_VER)
  int r[4];
  __cpuid(r, 1);
  for (int i = 0; i < 4; ++i) regs[i] = unsigned(r[i]);
#else
  if (!__get_cpuid(1, &regs[0], &regs[1], &regs[2], &regs[3])) return false;
#endif
  const bool pclmul = regs[2] & (1u << 1);
  const bool sse2 = regs[3] & (1u << 26);
  return pclmul && sse2;
}

OVRA_TARGET_CLMUL
static __m128i fold(__m128i lane, __m128i k, __m128i next) {
  const __m128i lo = _mm_clmulepi64_si128(lane, k, 0x00);
  const __m128i hi = _mm_clmulepi64_si128(lane, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

OVRA_TARGET_CLMUL
static __m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

OVRA_TARGET_CLMUL
uint32_t crc32FoldClmul(uint32_t reg, const uint8_t* p, size_t size) {
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);  // fold by 512 bits
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);  // fold by 128 bits
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);               // 64 to 32 bits
  const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);  // P' and Barrett's u'
  const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);

  __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(reg)));
  __m128i x2 = load(p + 16);
  __m128i x3 = load(p + 32);
  __m128i x4 = load(p + 48);
  p += 64;
  size -= 64;
  for (; size >= 64; size -= 64, p += 64) {
    x1 = fold(x1, k1k2, load(p));
    x2 = fold(x2, k1k2, load(p + 16));
    x3 = fold(x3, k1k2, load(p + 32));
    x4 = fold(x4, k1k2, load(p + 48));
  }
  x1 = fold(x1, k3k4, x2);
  x1 = fold(x1, k3k4, x3);
  x1 = fold(x1, k3k4, x4);
  for (; size >= 16; size -= 16, p += 16) x1 = fold(x1, k3k4, load(p));

  // 128 to 64 bits.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
  // 64 to 32 bits.
  x2 = _mm_srli_si128(x1, 4);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), x2);
  // Barrett reduction to the 32-bit register.
  x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
  x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, low32), poly, 0x00);
  x1 = _mm_xor_si128(x1, x2);
  return uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(x1, 4)));
}

#else

bool clmulAvailable() { return false; }
uint32_t crc32FoldClmul(uint32_t reg, const uint8_t*, size_t) { return reg; }

#endif

}  // namespace ovra::detail
