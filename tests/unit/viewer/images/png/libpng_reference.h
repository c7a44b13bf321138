#pragma once
// The oracle: libpng decodes the file to plain rows (no transformations but deinterlacing, and for
// images with a tRNS chunk its expansion to red-green-blue-alpha; chunk CRCs not checked, as in
// the decoder), and a straightforward per-pixel conversion gives the bitmap layout the decoder must
// produce (gray with alpha: its gray samples only).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fake/fake_dib_factory.h"

namespace ovra::images::test {

struct ReferenceBitmap {
  bool ok = false;
  uint32_t width = 0, height = 0;
  uint32_t bitCount = 0;
  std::vector<uint32_t> palette;  // RGBQUADs as blue | green << 8 | red << 16
  std::vector<uint8_t> bits;      // top-down rows, 4-byte aligned, padding zero
};

ReferenceBitmap decodeWithLibpng(const std::string& file);

// Header, palette and every byte of the rows equal.
::testing::AssertionResult matchesReference(const platform::FakeDibFactory::Bitmap& bitmap,
                                            const ReferenceBitmap& reference);

}  // namespace ovra::images::test
