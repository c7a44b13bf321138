/*
 * Holds each kernel set after the first to the portable results on random rows drawn from fixed
 * seeds, so a failing run repeats. Row supplies inputs and destinations, and the tests run the
 * portable form and the tested set on the same input. The last test checks the portable channel
 * swaps against literal bytes, since the other swap test takes them as correct.
 */
#include "viewer/images/png/png_kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/unit/cpu_profiles.h"

namespace ovra::images {
namespace {

constexpr size_t kGuard = 64;  // bytes around each row: room for misaligned starts and the slack

// A row at a random offset in a buffer of random bytes; writes past size + kFilterSlack show as
// changed guard bytes.
struct Row {
  std::vector<uint8_t> buffer;
  size_t offset;
  // The offset is 32 to 47, which leaves 81 to 96 bytes after the row; kFilterSlack has to fit in
  // them.
  Row(std::mt19937& random, size_t size) : buffer(size + 2 * kGuard), offset(kGuard / 2 + random() % 16) {
    for (uint8_t& b : buffer) b = uint8_t(random());
  }
  uint8_t* data() { return buffer.data() + offset; }
};

// The portable set comes first and is dropped; where it is the only one, the loops over the result
// compare nothing.
std::vector<PngKernels> fasterSets() {
  std::vector<PngKernels> sets = pngKernelSets();
  sets.erase(sets.begin());
  return sets;
}

TEST(PngKernels, SetsFollowTheProcessor) {
  testing::expectLadder("portable", [](const CpuFeatures& cpu) { return pngKernelSets(cpu); });
}

// Every filter type (and an unknown one) on random rows of every pixel size, against the portable form.
TEST(PngKernels, UnfilterMatchesPortable) {
  std::mt19937 random(11);
  for (const PngKernels& set : fasterSets()) {
    for (uint32_t bpp : {1, 2, 3, 4, 6, 8}) {
      for (uint8_t filter = 0; filter <= 5; ++filter) {
        for (int trial = 0; trial < 20; ++trial) {
          const size_t size = bpp * (1 + random() % 80);
          Row row(random, size), prior(random, size), out(random, size);
          // Copied before either call, so both outputs start with equal guard bytes and a stray
          // write makes them differ.
          std::vector<uint8_t> expected = out.buffer;
          const bool ok = unfilterRowPortable(filter, row.data(), prior.data(), expected.data() + out.offset, size, bpp);
          // Filter 5 is the unknown type: both forms must return the same and leave the same row
          // bytes.
          EXPECT_EQ(set.unfilter(filter, row.data(), prior.data(), out.data(), size, bpp), ok);
          // The bytes of the row must match; the slack may differ, nothing beyond it may change.
          const auto begin = out.buffer.begin() + ptrdiff_t(out.offset);
          ASSERT_TRUE(std::equal(begin, begin + ptrdiff_t(size), expected.begin() + ptrdiff_t(out.offset)))
              << set.name << " filter " << int(filter) << " bpp " << bpp << " size " << size;
          ASSERT_TRUE(std::equal(begin + ptrdiff_t(size + kFilterSlack), out.buffer.end(),
                                 expected.begin() + ptrdiff_t(out.offset + size + kFilterSlack)));
          ASSERT_TRUE(std::equal(out.buffer.begin(), begin, expected.begin()));
        }
      }
    }
  }
}

// Groups of Paeth rows, each unfiltered against the one before, as the portable form does row by row.
TEST(PngKernels, PaethRowsMatchPortable) {
  std::mt19937 random(12);
  for (const PngKernels& set : fasterSets()) {
    if (!set.paethRows) continue;
    size_t served = 0;
    for (uint32_t bpp = 1; bpp <= 8; ++bpp) {
      for (int trial = 0; trial < 40; ++trial) {
        // The first 8 trials cover widths of 1 to 8 pixels, the rest 1 to 300; bpp 3 at trial 7
        // gives 24 bytes.
        const size_t size = bpp * (1 + (trial < 8 ? trial : random() % 300));
        Row prior(random, size);
        std::vector<Row> rows, outs;
        for (size_t i = 0; i < set.paethGroup; ++i) {
          rows.emplace_back(random, size);
          outs.emplace_back(random, size);
        }
        const uint8_t* in[kMaxPaethRows];
        uint8_t* out[kMaxPaethRows];
        for (size_t i = 0; i < set.paethGroup; ++i) {
          in[i] = rows[i].data();
          out[i] = outs[i].data();
        }
        // A false return means the kernel declines this case, which is skipped; served then proves
        // that at least one group was compared.
        if (!set.paethRows(in, prior.data(), out, size, bpp)) continue;
        ++served;
        std::vector<uint8_t> above(prior.data(), prior.data() + size), expected(size);
        for (size_t i = 0; i < set.paethGroup; ++i) {
          unfilterRowPortable(4, in[i], above.data(), expected.data(), size, bpp);
          ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out[i]))
              << set.name << " bpp " << bpp << " size " << size << " row " << i;
          // The portable row, not the kernel's, becomes the row above, so a mismatch is reported
          // at the first wrong row.
          above = expected;
        }
      }
    }
    EXPECT_GT(served, 0u) << set.name;
  }
}

TEST(PngKernels, ChannelSwapsMatchPortable) {
  std::mt19937 random(13);
  const PngKernels portable = pngKernelSets().front();
  for (const PngKernels& set : fasterSets()) {
    for (size_t pixel : {3, 4}) {
      for (int trial = 0; trial < 200; ++trial) {
        // Counts 0 to 39 are tried in turn, the empty row included; later ones are random up to
        // 499.
        const size_t count = trial < 40 ? trial : random() % 500;
        Row in(random, count * pixel), out(random, count * pixel);
        std::vector<uint8_t> expected = out.buffer;
        (pixel == 3 ? portable.bgrFromRgb : portable.bgraFromRgba)(in.data(), count, expected.data() + out.offset);
        (pixel == 3 ? set.bgrFromRgb : set.bgraFromRgba)(in.data(), count, out.data());
        // Whole buffers are compared, so unlike the row filters a swap gets no slack past its last
        // pixel.
        ASSERT_EQ(out.buffer, expected) << set.name << " pixel " << pixel << " count " << count;
      }
    }
  }
}

TEST(PngKernels, PortableSwapReordersChannels) {
  const uint8_t in[] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t out[8] = {};
  // Two pixels take 6 bytes, so the last 2 of out must keep their zeros.
  pngKernelSets().front().bgrFromRgb(in, 2, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 0, 0}));
  pngKernelSets().front().bgraFromRgba(in, 2, out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
}

}  // namespace
}  // namespace ovra::images
