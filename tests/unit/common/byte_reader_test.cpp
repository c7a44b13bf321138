/*
 * Tests integer loads and stores in a given byte order, and the bounds-checked reader and writer
 * built over a byte vector. The reading tests share one constant array in which the byte at offset
 * n is n + 1, so a value shows which bytes were taken and in what order. A failed access marks the
 * whole reader or writer as failed, so the tests ask ok() after a run of accesses.
 */
#include "common/byte_reader.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

const std::vector<uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

TEST(ByteLoads, BothOrders) {
  EXPECT_EQ(loadLe16(kBytes.data()), 0x0201);
  EXPECT_EQ(loadLe32(kBytes.data()), 0x04030201u);
  EXPECT_EQ(loadLe64(kBytes.data()), 0x0807060504030201u);
  EXPECT_EQ(loadBe16(kBytes.data()), 0x0102);
  EXPECT_EQ(loadBe32(kBytes.data()), 0x01020304u);
  uint8_t out[6] = {};
  storeLe16(out, 0xA1B2);
  storeLe32(out + 2, 0xC1D2E3F4u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{0xB2, 0xA1, 0xF4, 0xE3, 0xD2, 0xC1}));
}

// The reader starts little-endian: after one byte, 02 03 reads as 0x0302. Switched to big-endian
// in mid-stream, it reads 04 05 06 07 as 0x04050607 and stands at 1 + 2 + 4 = 7.
TEST(ByteReader, ReadsInSequenceInEitherOrderAndSignExtends) {
  ByteReader in(kBytes);
  EXPECT_EQ(in.u8(), 0x01);
  EXPECT_EQ(in.u16(), 0x0302);
  in.setOrder(ByteOrder::Big);
  EXPECT_EQ(in.u32(), 0x04050607u);
  EXPECT_EQ(in.position(), 7u);
  const std::vector<uint8_t> negative = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF};
  ByteReader signed_(negative);
  EXPECT_EQ(signed_.s16(), -2);
  signed_.seek(1);
  EXPECT_EQ(signed_.s32(), -1);
  EXPECT_TRUE(in.ok() && signed_.ok());
}

// Every read that passes the end, by one byte or by an offset that would wrap, gives 0 and
// leaves the reader failed; a read that ends exactly at the end succeeds.
TEST(ByteReader, ReadsOutsideTheBytesFailAndGiveZero) {
  struct Case {
    const char* what;
    uint32_t (*read)(ByteReader&);
    bool ok;
    uint32_t value;
  };
  // SIZE_MAX - 1 plus the 4 bytes of a u32 wraps to 2, which a plain comparison of the sum with
  // the size of 8 would let through.
  const Case cases[] = {
      {"u32 ending at the end", [](ByteReader& r) { return r.u32At(4); }, true, 0x08070605u},
      {"u32 one past", [](ByteReader& r) { return r.u32At(5); }, false, 0},
      {"u16 at the size", [](ByteReader& r) { return uint32_t(r.u16At(8)); }, false, 0},
      {"u8 far past", [](ByteReader& r) { return uint32_t(r.u8At(SIZE_MAX)); }, false, 0},
      {"u32 near SIZE_MAX", [](ByteReader& r) { return r.u32At(SIZE_MAX - 1); }, false, 0},
      {"u32 after seek 6", [](ByteReader& r) { r.seek(6); return r.u32(); }, false, 0},
      {"seek past", [](ByteReader& r) { r.seek(9); return 0u; }, false, 0},
  };
  for (const Case& c : cases) {
    ByteReader in(kBytes);
    EXPECT_EQ(c.read(in), c.value) << c.what;
    EXPECT_EQ(in.ok(), c.ok) << c.what;
  }
  ByteReader in(kBytes);
  in.seek(6);
  in.u32();
  EXPECT_EQ(in.position(), 6u);  // a failed read does not move on
  EXPECT_FALSE(in.has(0));       // and every later one fails too
}

// The first store fills offsets 2 to 5 and ends exactly at the size. A u16 at 5 would also need
// offset 6 and is refused whole, so byte 5 keeps its 0x11.
TEST(ByteWriter, StoresInsideAndRefusesOutside) {
  std::vector<uint8_t> bytes(6, 0);
  ByteWriter out(bytes);
  out.u32At(2, 0x11223344u);
  EXPECT_TRUE(out.ok());
  out.u16At(5, 0xFFFF);
  out.u32At(SIZE_MAX - 1, 0xFFFFFFFFu);
  EXPECT_FALSE(out.ok());
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0x44, 0x33, 0x22, 0x11}));
}

}  // namespace
}  // namespace ovra
