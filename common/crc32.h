#pragma once
// CRC-32 of ISO-HDLC / IEEE 802.3 (reflected polynomial 0xEDB88320, initial value and final
// complement all ones): the checksum of zlib's crc32, used by the viewer and the CRC rename tool.

#include <cstddef>
#include <cstdint>

namespace ovra {

// Continues `crc` (the finished CRC of the bytes before; 0 for none) over `size` more bytes, so a
// file can be summed one chunk at a time: crc32Update(crc32Update(0, a), b) == CRC of a then b.
uint32_t crc32Update(uint32_t crc, const void* data, size_t size);

inline uint32_t crc32(const void* data, size_t size) { return crc32Update(0, data, size); }

}  // namespace ovra
