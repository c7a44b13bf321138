#pragma once
// The byte classification under the line index: for each 64-byte block, where its line feeds,
// carriage returns and zero bytes are. Text has few of them, so the index looks at 64 bytes per
// step and then only at the marked ones. Kernels of several widths do the same; the index runs the
// widest this processor has, and the tests run each against the portable one.

#include <cstdint>
#include <vector>

#include "common/cpu_features.h"

namespace ovra::viewer::viewing {

constexpr uint32_t kMarkBlock = 64;

// Bit k is set when byte k of the block is that byte.
struct ByteMarks {
  uint64_t lf = 0;
  uint64_t cr = 0;
  uint64_t nul = 0;
};

// Marks `blocks` whole blocks from `bytes` (any alignment) into `marks`.
using MarkBlocks = void (*)(const uint8_t* bytes, uint32_t blocks, ByteMarks* marks);

struct LineScanKernel {
  const char* name;
  MarkBlocks mark;
};

// The kernels this build runs on a processor with `cpu`: the portable one (64-bit words) first,
// the widest last.
std::vector<LineScanKernel> lineScanKernels(const CpuFeatures& cpu = cpuFeatures());

}  // namespace ovra::viewer::viewing
