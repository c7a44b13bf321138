#pragma once
// Integers in byte buffers, in little- or big-endian order. ByteReader and ByteWriter check the
// bounds: a read outside the bytes yields 0, a write outside changes nothing, and either clears
// ok(), so a parser can take a whole record and test once. The plain loads and stores are for
// loops that have checked their bounds already (the inflate's bit refill, the CRC's slices); the
// compilers make each of them one move.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ovra {

inline uint16_t loadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t loadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t loadLe64(const uint8_t* p) { return uint64_t(loadLe32(p)) | uint64_t(loadLe32(p + 4)) << 32; }
inline uint16_t loadBe16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t loadBe32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void storeLe16(uint8_t* p, uint16_t value) {
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}
inline void storeLe32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

enum class ByteOrder { Little, Big };

// Reads at a position that moves on (u8, u16, ...) or at a given offset (u16At, ...), in the
// reader's byte order.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size, ByteOrder order = ByteOrder::Little)
      : data_(data), size_(size), order_(order) {}
  explicit ByteReader(const std::vector<uint8_t>& bytes, ByteOrder order = ByteOrder::Little)
      : ByteReader(bytes.data(), bytes.size(), order) {}
  explicit ByteReader(const std::string& bytes, ByteOrder order = ByteOrder::Little)
      : ByteReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), order) {}

  bool ok() const { return ok_; }
  ByteOrder order() const { return order_; }
  void setOrder(ByteOrder order) { order_ = order; }

  size_t position() const { return pos_; }
  void seek(size_t pos) {
    if (pos > size_) ok_ = false;
    else pos_ = pos;
  }
  // True while the reader is ok and `count` bytes lie at the position.
  bool has(size_t count) const { return ok_ && size_ - pos_ >= count; }
  const uint8_t* here() const { return data_ + pos_; }

  uint8_t u8() { return uint8_t(take(1)); }
  uint16_t u16() { return uint16_t(take(2)); }
  uint32_t u32() { return uint32_t(take(4)); }
  int16_t s16() { return int16_t(u16()); }
  int32_t s32() { return int32_t(u32()); }

  uint8_t u8At(size_t offset) { return uint8_t(at(offset, 1)); }
  uint16_t u16At(size_t offset) { return uint16_t(at(offset, 2)); }
  uint32_t u32At(size_t offset) { return uint32_t(at(offset, 4)); }

 private:
  uint32_t take(size_t count) {
    const uint32_t value = at(pos_, count);
    if (ok_) pos_ += count;
    return value;
  }

  uint32_t at(size_t offset, size_t count) {
    if (offset > size_ || size_ - offset < count) {
      ok_ = false;
      return 0;
    }
    const uint8_t* p = data_ + offset;
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | p[order_ == ByteOrder::Big ? i : count - 1 - i];
    return value;
  }

  const uint8_t* data_;
  size_t size_;
  ByteOrder order_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Little-endian stores at given offsets of a buffer of known size.
class ByteWriter {
 public:
  ByteWriter(uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit ByteWriter(std::vector<uint8_t>& bytes) : ByteWriter(bytes.data(), bytes.size()) {}

  bool ok() const { return ok_; }

  void u16At(size_t offset, uint16_t value) {
    if (fits(offset, 2)) storeLe16(data_ + offset, value);
  }
  void u32At(size_t offset, uint32_t value) {
    if (fits(offset, 4)) storeLe32(data_ + offset, value);
  }

 private:
  bool fits(size_t offset, size_t count) {
    if (offset <= size_ && size_ - offset >= count) return true;
    ok_ = false;
    return false;
  }

  uint8_t* data_;
  size_t size_;
  bool ok_ = true;
};

}  // namespace ovra
