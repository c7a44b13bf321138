/*
 * Turns each 64-byte block into three 64-bit masks, for line feeds, carriage returns and zero
 * bytes, with byte k of the block at bit k. The kernels differ only in how many bytes they compare
 * at once, so a caller may use any one that lineScanKernels lists. Each block is treated alone: a
 * carriage return in byte 63 is just marked, and pairing it with a line feed in the next block is
 * left to the caller.
 */
#include "viewer/viewing/line_index_scan.h"

#include "common/x86_target.h"

namespace ovra::viewer::viewing {
namespace {

constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;

// 64-bit words: the high bit of each byte equal to the one sought, exactly, then packed.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
// Adding 0x7F to the low seven bits sets bit 7 unless they are all zero, and `| w` adds the byte's
// own bit 7, so only 0x00 leaves it clear. A byte's sum is at most 0xFE, so nothing carries into
// its neighbour: 0x00 gives 0x80, 0x01 gives 0.
constexpr uint64_t zeroBytes(uint64_t w) { return ~(((w & kLow7) + kLow7) | w) & kHighBits; }
// The product moves the high bit of byte j to bit 56 + j: a match in byte 2 alone, bit 23, lands
// on bit 58 and returns 0x04.
constexpr uint64_t packHighBits(uint64_t w) { return ((w & kHighBits) * 0x0002040810204081ull) >> 56; }

void markWords(const uint8_t* p, uint32_t blocks, ByteMarks* marks) {
  for (uint32_t b = 0; b < blocks; ++b, p += kMarkBlock) {
    ByteMarks m;
    for (int k = 0; k < 8; ++k) {
      uint64_t w = 0;
      // Built byte by byte so that byte 0 is lowest on either byte order.
      for (int i = 0; i < 8; ++i) w |= uint64_t(p[8 * k + i]) << (8 * i);
      m.lf |= packHighBits(zeroBytes(w ^ (kOnes * kLf))) << (8 * k);
      m.cr |= packHighBits(zeroBytes(w ^ (kOnes * kCr))) << (8 * k);
      m.nul |= packHighBits(zeroBytes(w)) << (8 * k);
    }
    marks[b] = m;
  }
}

#if defined(OVRA_X86)

OVRA_TARGET("sse2") void markSse2(const uint8_t* p, uint32_t blocks, ByteMarks* marks) {
  const __m128i lf = _mm_set1_epi8(char(kLf)), cr = _mm_set1_epi8(char(kCr)), zero = _mm_setzero_si128();
  for (uint32_t b = 0; b < blocks; ++b, p += kMarkBlock) {
    ByteMarks m;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      m.lf |= uint64_t(uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))) << (16 * k);
      m.cr |= uint64_t(uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))) << (16 * k);
      m.nul |= uint64_t(uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))) << (16 * k);
    }
    marks[b] = m;
  }
}

OVRA_TARGET("avx2") inline uint64_t bits(__m256i hits) {
  // The mask comes back as a signed int; without the 32-bit cast a hit in byte 31 would
  // sign-extend over the upper half.
  return uint64_t(uint32_t(_mm256_movemask_epi8(hits)));
}

OVRA_TARGET("avx2") void markAvx2(const uint8_t* p, uint32_t blocks, ByteMarks* marks) {
  const __m256i lf = _mm256_set1_epi8(char(kLf)), cr = _mm256_set1_epi8(char(kCr));
  const __m256i zero = _mm256_setzero_si256();
  for (uint32_t b = 0; b < blocks; ++b, p += kMarkBlock) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    marks[b].lf = bits(_mm256_cmpeq_epi8(low, lf)) | bits(_mm256_cmpeq_epi8(high, lf)) << 32;
    marks[b].cr = bits(_mm256_cmpeq_epi8(low, cr)) | bits(_mm256_cmpeq_epi8(high, cr)) << 32;
    marks[b].nul = bits(_mm256_cmpeq_epi8(low, zero)) | bits(_mm256_cmpeq_epi8(high, zero)) << 32;
  }
}

OVRA_TARGET("avx512f,avx512bw") void markAvx512(const uint8_t* p, uint32_t blocks, ByteMarks* marks) {
  const __m512i lf = _mm512_set1_epi8(char(kLf)), cr = _mm512_set1_epi8(char(kCr));
  for (uint32_t b = 0; b < blocks; ++b, p += kMarkBlock) {
    const __m512i v = _mm512_loadu_si512(p);
    marks[b].lf = _mm512_cmpeq_epi8_mask(v, lf);
    marks[b].cr = _mm512_cmpeq_epi8_mask(v, cr);
    marks[b].nul = _mm512_testn_epi8_mask(v, v);
  }
}

#endif

}  // namespace

std::vector<LineScanKernel> lineScanKernels(const CpuFeatures& cpu) {
  // Added unconditionally, so the list is never empty and front() and back() are valid.
  std::vector<LineScanKernel> kernels = {{"words", markWords}};
#if defined(OVRA_X86)
  if (cpu.sse2) kernels.push_back({"sse2", markSse2});
  if (cpu.avx2) kernels.push_back({"avx2", markAvx2});
  if (cpu.avx512bw && cpu.zmm) kernels.push_back({"avx512bw", markAvx512});
#else
  (void)cpu;
#endif
  return kernels;
}

}  // namespace ovra::viewer::viewing
