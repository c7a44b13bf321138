#include "common/crc32.h"
#include "common/crc32_kernels.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

uint32_t zlibCrc(const uint8_t* p, size_t n) { return uint32_t(::crc32(0, p, uInt(n))); }

TEST(Crc32, CheckValueOfTheNineDigits) {
  EXPECT_EQ(ovra::crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(ovra::crc32("", 0), 0u);
}

// Every length up to a few folding blocks, at every alignment of a 16-byte lane, and a few large
// sizes: each path (bytes, slices, folding and its tails) against zlib.
TEST(Crc32, MatchesZlibOnRandomDataOfManyLengthsAndAlignments) {
  std::mt19937 random(20261215);
  std::vector<uint8_t> data(1 << 20);
  for (auto& b : data) b = uint8_t(random());
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 600; ++n) lengths.push_back(n);
  for (size_t n : {1023u, 4096u, 65537u, 1000003u}) lengths.push_back(n);
  for (size_t offset = 0; offset < 16; ++offset)
    for (size_t n : lengths) {
      if (offset + n > data.size()) continue;
      ASSERT_EQ(ovra::crc32(&data[offset], n), zlibCrc(&data[offset], n))
          << "length " << n << " offset " << offset;
    }
}

TEST(Crc32, ChunkedUpdatesEqualOneCall) {
  std::vector<uint8_t> data(100000);
  std::mt19937 random(7);
  for (auto& b : data) b = uint8_t(random());
  for (size_t chunk : {1u, 15u, 64u, 4096u, 33333u}) {
    uint32_t crc = 0;
    for (size_t at = 0; at < data.size(); at += chunk)
      crc = ovra::crc32Update(crc, &data[at], std::min(chunk, data.size() - at));
    EXPECT_EQ(crc, zlibCrc(data.data(), data.size())) << "chunk " << chunk;
  }
}

using ovra::CpuFeatures;
using ovra::detail::Crc32Kernel;

std::string names(const std::vector<Crc32Kernel>& kernels) {
  std::string all;
  for (const Crc32Kernel& k : kernels) all += std::string(all.empty() ? "" : " ") + k.name;
  return all;
}

// Each kernel this processor runs against the portable table: every length up to a few of the
// widest kernel's steps (each block size and tail), then random lengths, at random alignments and
// from random registers.
TEST(Crc32Kernels, EachOneThisProcessorRunsMatchesTheTable) {
  const std::vector<Crc32Kernel> kernels = ovra::detail::crc32Kernels();
  ASSERT_EQ(kernels.front().update, &ovra::detail::crc32Table);
  std::mt19937 random(1215);
  std::vector<uint8_t> data((1 << 20) + 64);
  for (auto& b : data) b = uint8_t(random());
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 1100; ++n) lengths.push_back(n);
  for (int i = 0; i < 200; ++i) lengths.push_back(random() % (1 << 20));
  for (const Crc32Kernel& kernel : kernels) {
    for (size_t n : lengths) {
      const size_t offset = random() % 64;
      const uint32_t reg = uint32_t(random());
      ASSERT_EQ(kernel.update(reg, &data[offset], n), ovra::detail::crc32Table(reg, &data[offset], n))
          << kernel.name << " length " << n << " offset " << offset;
    }
  }
  std::printf("CRC-32 kernels tested: %s\n", names(kernels).c_str());
}

// A processor without the newer instructions gets the kernels of what it has, down to the table;
// the VEX-encoded kernels only where the OS saves the AVX registers.
TEST(Crc32Kernels, AProcessorWithoutTheNewerInstructionsRunsTheOlderOnes) {
  CpuFeatures clmul;
  clmul.sse2 = clmul.pclmul = true;
  CpuFeatures avx = clmul;
  avx.avx = true;
  CpuFeatures avx2 = avx;
  avx2.avx2 = avx2.vpclmul = true;
  CpuFeatures avx512NoVl = avx;
  avx512NoVl.avx2 = avx512NoVl.avx512f = avx512NoVl.avx512bw = true;
  CpuFeatures avx512NoVpclmul = avx512NoVl;
  avx512NoVpclmul.avx512vl = true;
  CpuFeatures all = avx512NoVpclmul;
  all.vpclmul = all.zmm = true;
  CpuFeatures narrow = all;  // the 512-bit registers left out
  narrow.zmm = false;
  const struct {
    CpuFeatures cpu;
    const char* kernels;
  } cases[] = {
      {CpuFeatures(), "table"},
      {clmul, "table pclmulqdq"},
      {avx, "table pclmulqdq pclmulqdq-avx"},
      {avx2, "table pclmulqdq pclmulqdq-avx vpclmulqdq-avx2"},
      {avx512NoVl, "table pclmulqdq pclmulqdq-avx"},
      {avx512NoVpclmul, "table pclmulqdq pclmulqdq-avx pclmulqdq-avx512vl"},
      {all, "table pclmulqdq pclmulqdq-avx pclmulqdq-avx512vl vpclmulqdq-avx2 vpclmulqdq-avx512"},
      {narrow, "table pclmulqdq pclmulqdq-avx pclmulqdq-avx512vl vpclmulqdq-avx2"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
    const std::string expected = cases[i].kernels;
#else
    const std::string expected = "table";
#endif
    EXPECT_EQ(names(ovra::detail::crc32Kernels(cases[i].cpu)), expected) << "case " << i;
  }
}

}  // namespace

