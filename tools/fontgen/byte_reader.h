#pragma once
// Bounds-checked reading of little- or big-endian integers from a byte buffer. A read past the
// end yields 0 and clears `ok`, so a parser can read a whole record and test once.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovra::fontgen {

class ByteReader {
 public:
  explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  bool ok = true;
  bool bigEndian = false;

  size_t position() const { return pos_; }
  void seek(size_t pos) {
    if (pos > bytes_.size()) ok = false;
    else pos_ = pos;
  }
  bool has(size_t count) const { return ok && bytes_.size() - pos_ >= count; }
  const uint8_t* here() const { return bytes_.data() + pos_; }

  uint32_t u8() { return take(1); }
  uint32_t u16() { return take(2); }
  uint32_t u32() { return take(4); }
  int32_t s16() { return int16_t(uint16_t(take(2))); }
  int32_t s32() { return int32_t(take(4)); }

 private:
  uint32_t take(size_t count) {
    if (!has(count)) {
      ok = false;
      return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
      const uint32_t byte = bytes_[pos_ + (bigEndian ? i : count - 1 - i)];
      value = (value << 8) | byte;
    }
    pos_ += count;
    return value;
  }

  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

}  // namespace ovra::fontgen
