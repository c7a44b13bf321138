#pragma once
// Little-endian integers as the bytes of the files the tests write.

#include <cstdint>
#include <string>

namespace ovra::testing {

inline std::string le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
inline std::string le32(uint32_t v) { return le16(uint16_t(v)) + le16(uint16_t(v >> 16)); }

}  // namespace ovra::testing
