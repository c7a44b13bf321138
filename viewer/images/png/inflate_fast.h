#pragma once
// The inner loop of a Huffman block, where nearly all the time of an inflate goes: symbols decoded
// with no bounds check inside, while the output has room for any match and the input for the
// refills of one symbol. The same loop is compiled for the baseline and for newer instruction sets
// (bzhi and shrx make the bit buffer's work shorter; AVX2 copies long matches 32 bytes at a time),
// and chosen at the first inflate.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/cpu_features.h"

namespace ovra::images::inflate_fast {

// The loop runs while this much output room is left (the longest match and the up to 31 bytes its
// copy may write past its end; a round of literals writes eight at most)...
constexpr size_t kRoom = 258 + 32;
// ...and this much input, for a refill and the word of the next one, read ahead.
constexpr size_t kInput = 8 + 7;

// The bit stream and output position, as the caller keeps them.
struct Cursor {
  const uint8_t* in;
  uint64_t bits;
  uint32_t count;  // valid bits in `bits` (the bits above them are the next input bits or zero)
  uint8_t* out;
};

enum class End { Margin, BlockEnd, Failed };

// Decodes until a margin above is reached (Margin), the end of block (BlockEnd, its code consumed)
// or invalid data (Failed). `start` is the first byte a match may copy from. The caller has
// checked both margins and refilled; `cursor` is left consistent in every case.
using Loop = End (*)(Cursor& cursor, const uint8_t* inEnd, const uint8_t* start, uint8_t* end,
                     const uint32_t* literals, const uint32_t* distances);

struct Variant {
  const char* name;
  Loop run;
};

// Every variant this build can run on a processor with `cpu`, the portable one first and the
// fastest last.
std::vector<Variant> variants(const CpuFeatures& cpu = cpuFeatures());

// The variant inflates use: the fastest of kernelFeatures() (the sanitizer tree keeps the
// portable one).
Loop chosen();

}  // namespace ovra::images::inflate_fast
