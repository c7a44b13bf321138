#pragma once
// The ways of advancing a CRC-32 register, for the dispatch of crc32Update and for the tests,
// which run every one this processor has against the portable table.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/cpu_features.h"

namespace ovra::detail {

// Advances the raw register (the CRC before its final complement) over `size` bytes of any
// size and alignment and returns the new raw register.
using Crc32Update = uint32_t (*)(uint32_t reg, const uint8_t* data, size_t size);

struct Crc32Kernel {
  const char* name;
  Crc32Update update;
};

// The portable form: tables, sixteen bytes per step.
uint32_t crc32Table(uint32_t reg, const uint8_t* data, size_t size);

// Every kernel this build can run on a processor with `cpu`, the portable table first and the
// fastest last.
std::vector<Crc32Kernel> crc32Kernels(const CpuFeatures& cpu = cpuFeatures());

}  // namespace ovra::detail
