// CRC-32 by folding with carry-less multiplication, after Intel's white paper "Fast CRC
// Computation for Generic Polynomials Using PCLMULQDQ Instruction" (Gopal et al., 2009).
// Accumulators of 128-bit lanes are each folded a fixed distance ahead (multiplied by a power of
// x modulo the polynomial) and added to the data found there, until the data ends; then they are
// folded into one lane, reduced to 64 bits and finished with a Barrett reduction. Three widths:
// PCLMULQDQ on 128-bit registers, VPCLMULQDQ on 256-bit (AVX2) and 512-bit (AVX-512) ones, each
// compiled for its own extensions and run only when cpuFeatures() has them. Fewer than 16 bytes
// left, or too few for a kernel's accumulators, go to the next narrower form and last the table.

#include "common/crc32_kernels.h"
#include "common/x86_target.h"

namespace ovra::detail {

#if defined(OVRA_X86)
namespace {

// In the bit-reflected domain of this CRC, the register value 0x80000000 is x^0 and multiplying
// by x is a right shift that subtracts the polynomial 0xEDB88320 when a bit falls out.
constexpr uint64_t xPowerModP(unsigned n) {
  uint32_t v = 0x80000000u;
  for (unsigned i = 0; i < n; ++i) v = (v >> 1) ^ ((v & 1) ? 0xEDB88320u : 0u);
  return uint64_t(v) << 1;  // as the 33-bit multiplier the folding takes
}

// Folding a lane `bytes` ahead: its low 64 bits (the earlier bytes) are multiplied by
// x^(8 bytes + 32), its high 64 bits by x^(8 bytes - 32).
struct FoldConstants {
  uint64_t low, high;
};
constexpr FoldConstants foldAhead(unsigned bytes) {
  return {xPowerModP(8 * bytes + 32), xPowerModP(8 * bytes - 32)};
}
static_assert(foldAhead(64).low == 0x154442bd4 && foldAhead(64).high == 0x1c6e41596,
              "the paper's k1 and k2");
static_assert(foldAhead(16).low == 0x1751997d0 && foldAhead(16).high == 0x0ccaa009e,
              "the paper's k3 and k4");

constexpr FoldConstants kAhead16 = foldAhead(16), kAhead32 = foldAhead(32);
constexpr FoldConstants kAhead48 = foldAhead(48), kAhead64 = foldAhead(64);
constexpr FoldConstants kAhead128 = foldAhead(128), kAhead256 = foldAhead(256);
// Lanes 0 to 6 of eight folded onto lane 7: 112, 96, ... 16 bytes ahead.
constexpr FoldConstants kOntoLastOfEight[7] = {foldAhead(112), foldAhead(96), foldAhead(80),
                                               foldAhead(64),  foldAhead(48), foldAhead(32),
                                               foldAhead(16)};
constexpr uint64_t kTo32 = xPowerModP(64);          // 64 to 32 bits
constexpr uint64_t kPolynomial33 = 0x1DB710641;      // P, reflected, 33 bits
constexpr uint64_t kBarrettQuotient = 0x1F7011641;   // floor(x^64 / P), reflected

#define OVRA_CLMUL OVRA_TARGET("sse2,pclmul")
#define OVRA_CLMUL_AVX OVRA_TARGET("avx,pclmul")
#define OVRA_CLMUL_AVX512VL OVRA_TARGET("avx512vl,avx512f,avx,pclmul")
#define OVRA_VPCLMUL256 OVRA_TARGET("avx2,pclmul,vpclmulqdq")
#define OVRA_VPCLMUL512 OVRA_TARGET("avx512f,avx2,pclmul,vpclmulqdq")

// A body shared by kernels of several targets is inlined into each, which compiles it for its own.
#if defined(_MSC_VER) && !defined(__clang__)
#define OVRA_INLINE __forceinline
#else
#define OVRA_INLINE inline __attribute__((always_inline))
#endif

OVRA_CLMUL inline __m128i pair128(FoldConstants k) {
  return _mm_set_epi64x(int64_t(k.high), int64_t(k.low));
}
OVRA_CLMUL inline __m128i load128(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
OVRA_CLMUL inline __m128i fold128(__m128i lane, __m128i k, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(lane, k, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// A wide load that straddles two cache lines slows the streaming from main memory: a long run
// goes to the table up to the next 64-byte boundary first.
inline void alignToCacheLine(uint32_t& reg, const uint8_t*& p, size_t& n) {
  if (n < 1024) return;
  const size_t head = size_t(64 - (reinterpret_cast<uintptr_t>(p) & 63)) & 63;
  reg = crc32Table(reg, p, head);
  p += head;
  n -= head;
}

// Main memory streams faster when the lines some way ahead are already asked for: 4 KiB ahead
// read 64 MiB half again as fast as no prefetch here, and faster than 1 or 2 KiB (measured 256 B
// to 16 KiB). Inlined by force: GCC takes a prefetch for a call without effect and drops it.
constexpr size_t kPrefetchAhead = 4096;
OVRA_CLMUL OVRA_INLINE void prefetch(const uint8_t* p) {
  _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
}

// Folds the 16-byte blocks left into `lane`, reduces it to the 32-bit register and hands the last
// bytes (fewer than 16) to the table.
OVRA_CLMUL inline uint32_t finish(__m128i lane, const uint8_t* p, size_t n) {
  const __m128i k16 = pair128(kAhead16);
  for (; n >= 16; n -= 16, p += 16) lane = fold128(lane, k16, load128(p));
  const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
  // 128 to 64 bits.
  __m128i x = _mm_xor_si128(_mm_srli_si128(lane, 8), _mm_clmulepi64_si128(lane, k16, 0x10));
  // 64 to 32 bits.
  const __m128i to32 = _mm_set_epi64x(0, int64_t(kTo32));
  x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), to32, 0x00), _mm_srli_si128(x, 4));
  // Barrett reduction to the register.
  const __m128i barrett = _mm_set_epi64x(int64_t(kBarrettQuotient), int64_t(kPolynomial33));
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
  const uint32_t reg = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(_mm_xor_si128(x, t), 4)));
  return crc32Table(reg, p, n);
}

// Eight 128-bit accumulators, 128 bytes a step: a multiplication's latency is about eight times
// its issue interval, so eight independent lanes keep the multiplier busy. Shorter runs fold one
// lane 16 bytes at a time.
OVRA_CLMUL OVRA_INLINE uint32_t foldEightLanes(uint32_t reg, const uint8_t* p, size_t n) {
  if (n < 16) return crc32Table(reg, p, n);
  if (n < 128) return finish(_mm_xor_si128(load128(p), _mm_cvtsi32_si128(int(reg))), p + 16, n - 16);
  alignToCacheLine(reg, p, n);
  // Named lanes rather than an array: GCC keeps an array on the stack around the loop.
  __m128i x0 = _mm_xor_si128(load128(p), _mm_cvtsi32_si128(int(reg)));
  __m128i x1 = load128(p + 16), x2 = load128(p + 32), x3 = load128(p + 48);
  __m128i x4 = load128(p + 64), x5 = load128(p + 80), x6 = load128(p + 96), x7 = load128(p + 112);
  const __m128i k128 = pair128(kAhead128);
  for (p += 128, n -= 128; n >= 128; p += 128, n -= 128) {
    prefetch(p + kPrefetchAhead);
    prefetch(p + kPrefetchAhead + 64);
    x0 = fold128(x0, k128, load128(p));
    x1 = fold128(x1, k128, load128(p + 16));
    x2 = fold128(x2, k128, load128(p + 32));
    x3 = fold128(x3, k128, load128(p + 48));
    x4 = fold128(x4, k128, load128(p + 64));
    x5 = fold128(x5, k128, load128(p + 80));
    x6 = fold128(x6, k128, load128(p + 96));
    x7 = fold128(x7, k128, load128(p + 112));
  }
  // Each lane folded onto the last at once: independent multiplications, only the sums chained.
  const __m128i lanes[7] = {x0, x1, x2, x3, x4, x5, x6};
  __m128i lane = x7;
  for (int i = 0; i < 7; ++i) lane = fold128(lanes[i], pair128(kOntoLastOfEight[i]), lane);
  return finish(lane, p, n);
}

// One body, compiled three ways: SSE for the oldest processors, VEX (three operands, no register
// copies) with AVX, and with AVX-512VL, where the compiler makes each three-way exclusive or one
// vpternlogq.
OVRA_CLMUL uint32_t updateClmul(uint32_t reg, const uint8_t* p, size_t n) {
  return foldEightLanes(reg, p, n);
}
OVRA_CLMUL_AVX uint32_t updateClmulAvx(uint32_t reg, const uint8_t* p, size_t n) {
  return foldEightLanes(reg, p, n);
}
OVRA_CLMUL_AVX512VL uint32_t updateClmulAvx512vl(uint32_t reg, const uint8_t* p, size_t n) {
  return foldEightLanes(reg, p, n);
}

OVRA_VPCLMUL256 inline __m256i load256(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
OVRA_VPCLMUL256 inline __m256i pair256(FoldConstants k) {
  return _mm256_set_epi64x(int64_t(k.high), int64_t(k.low), int64_t(k.high), int64_t(k.low));
}
OVRA_VPCLMUL256 inline __m256i fold256(__m256i lanes, __m256i k, __m256i next) {
  const __m256i low = _mm256_clmulepi64_epi128(lanes, k, 0x00);
  const __m256i high = _mm256_clmulepi64_epi128(lanes, k, 0x11);
  return _mm256_xor_si256(_mm256_xor_si256(low, high), next);
}

// Four 256-bit accumulators, 128 bytes a step.
OVRA_VPCLMUL256 uint32_t updateVpclmul256(uint32_t reg, const uint8_t* p, size_t n) {
  if (n < 128) return updateClmulAvx(reg, p, n);
  alignToCacheLine(reg, p, n);
  const __m256i k128 = pair256(kAhead128), k32 = pair256(kAhead32);
  __m256i x0 = _mm256_xor_si256(load256(p), _mm256_set_epi32(0, 0, 0, 0, 0, 0, 0, int(reg)));
  __m256i x1 = load256(p + 32), x2 = load256(p + 64), x3 = load256(p + 96);
  for (p += 128, n -= 128; n >= 128; p += 128, n -= 128) {
    x0 = fold256(x0, k128, load256(p));
    x1 = fold256(x1, k128, load256(p + 32));
    x2 = fold256(x2, k128, load256(p + 64));
    x3 = fold256(x3, k128, load256(p + 96));
  }
  x0 = fold256(fold256(fold256(x0, k32, x1), k32, x2), k32, x3);
  for (; n >= 32; p += 32, n -= 32) x0 = fold256(x0, k32, load256(p));
  const __m128i lane =
      fold128(_mm256_castsi256_si128(x0), pair128(kAhead16), _mm256_extracti128_si256(x0, 1));
  return finish(lane, p, n);
}

// GCC 12 warns about the don't-care lanes its AVX-512 intrinsics leave undefined (its bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

OVRA_VPCLMUL512 inline __m512i load512(const uint8_t* p) { return _mm512_loadu_si512(p); }
OVRA_VPCLMUL512 inline __m512i pair512(FoldConstants k) {
  const int64_t low = int64_t(k.low), high = int64_t(k.high);
  return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}
OVRA_VPCLMUL512 inline __m512i fold512(__m512i lanes, __m512i k, __m512i next) {
  const __m512i low = _mm512_clmulepi64_epi128(lanes, k, 0x00);
  const __m512i high = _mm512_clmulepi64_epi128(lanes, k, 0x11);
  return _mm512_ternarylogic_epi64(low, high, next, 0x96);  // three-way exclusive or
}

// Four 512-bit accumulators, 256 bytes a step.
OVRA_VPCLMUL512 uint32_t updateVpclmul512(uint32_t reg, const uint8_t* p, size_t n) {
  if (n < 256) return updateVpclmul256(reg, p, n);
  alignToCacheLine(reg, p, n);
  const __m512i k256 = pair512(kAhead256), k64 = pair512(kAhead64);
  __m512i x0 = _mm512_xor_si512(load512(p), _mm512_maskz_set1_epi32(1, int(reg)));
  __m512i x1 = load512(p + 64), x2 = load512(p + 128), x3 = load512(p + 192);
  for (p += 256, n -= 256; n >= 256; p += 256, n -= 256) {
    x0 = fold512(x0, k256, load512(p));
    x1 = fold512(x1, k256, load512(p + 64));
    x2 = fold512(x2, k256, load512(p + 128));
    x3 = fold512(x3, k256, load512(p + 192));
  }
  x0 = fold512(fold512(fold512(x0, k64, x1), k64, x2), k64, x3);
  for (; n >= 64; p += 64, n -= 64) x0 = fold512(x0, k64, load512(p));
  // Lanes 0, 1 and 2 folded 48, 32 and 16 bytes ahead onto lane 3, in one multiplication.
  const __m512i k = _mm512_set_epi64(0, 0, int64_t(kAhead16.high), int64_t(kAhead16.low),
                                     int64_t(kAhead32.high), int64_t(kAhead32.low),
                                     int64_t(kAhead48.high), int64_t(kAhead48.low));
  const __m512i folded = fold512(x0, k, _mm512_maskz_mov_epi64(0xC0, x0));
  const __m512i swapped = _mm512_shuffle_i64x2(folded, folded, 0x4E);  // 256-bit halves swapped
  const __m256i halves = _mm512_castsi512_si256(_mm512_xor_si512(folded, swapped));
  const __m128i lane =
      _mm_xor_si128(_mm256_castsi256_si128(halves), _mm256_extracti128_si256(halves, 1));
  return finish(lane, p, n);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

std::vector<Crc32Kernel> crc32Kernels(const CpuFeatures& cpu) {
  std::vector<Crc32Kernel> kernels = {{"table", crc32Table}};
  if (cpu.pclmul) kernels.push_back({"pclmulqdq", updateClmul});
  if (cpu.pclmul && cpu.avx) kernels.push_back({"pclmulqdq-avx", updateClmulAvx});
  if (cpu.pclmul && cpu.avx512f && cpu.avx512vl)
    kernels.push_back({"pclmulqdq-avx512vl", updateClmulAvx512vl});
  if (cpu.pclmul && cpu.avx && cpu.avx2 && cpu.vpclmul) kernels.push_back({"vpclmulqdq-avx2", updateVpclmul256});
  if (cpu.pclmul && cpu.avx && cpu.avx2 && cpu.avx512f && cpu.zmm && cpu.vpclmul)
    kernels.push_back({"vpclmulqdq-avx512", updateVpclmul512});
  return kernels;
}

#else

std::vector<Crc32Kernel> crc32Kernels(const CpuFeatures&) { return {{"table", crc32Table}}; }

#endif

}  // namespace ovra::detail
