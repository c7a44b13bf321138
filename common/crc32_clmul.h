#pragma once
// Carry-less multiplication folding of the CRC-32 (x86 PCLMULQDQ), used when the processor has it.

#include <cstddef>
#include <cstdint>

namespace ovra::detail {

// True when this build and this processor can run crc32FoldClmul.
bool clmulAvailable();

// Advances the raw CRC register `reg` (not complemented) over `size` bytes; size is a multiple of
// 16 and at least 64. Returns the new raw register.
uint32_t crc32FoldClmul(uint32_t reg, const uint8_t* data, size_t size);

}  // namespace ovra::detail
