#include "viewer/images/png/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace ovra::images {
namespace {

// Data with long and short repeats, text-like runs and noise, as images have.
std::string mixedData(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string d;
  while (d.size() < size) {
    switch (random() % 4) {
      case 0: d.append(1 + random() % 300, char(random())); break;
      case 1:
        for (int i = random() % 200; i > 0; --i) d += char('a' + random() % 8);
        break;
      case 2:
        if (!d.empty()) {
          const size_t distance = 1 + random() % (d.size() < 40000 ? d.size() : 40000);
          for (int i = 3 + random() % 300; i > 0; --i) d += d[d.size() - distance];
        }
        break;
      default:
        for (int i = random() % 100; i > 0; --i) d += char(random());
    }
  }
  d.resize(size);
  return d;
}

std::string deflateWith(const std::string& data, int level, int windowBits, int strategy) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, strategy);
  std::string out(deflateBound(&z, uLong(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

bool inflateInto(const std::string& stream, std::vector<uint8_t>& out,
                 inflate_fast::Loop loop = inflate_fast::chosen()) {
  return inflateZlib(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), out.data(), out.size(), loop);
}

// Every inner loop this processor runs (the portable one first), each test run with each.
class InflateWith : public testing::TestWithParam<inflate_fast::Variant> {};

INSTANTIATE_TEST_SUITE_P(Variants, InflateWith, testing::ValuesIn(inflate_fast::variants()),
                         [](const testing::TestParamInfo<inflate_fast::Variant>& info) { return info.param.name; });

TEST(Inflate, VariantsFollowTheProcessor) {
  CpuFeatures none, bmi2, avx2, both;
  bmi2.bmi2 = both.bmi2 = true;
  avx2.avx2 = both.avx2 = true;
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
  const bool x86 = true;
#else
  const bool x86 = false;
#endif
  const struct {
    const CpuFeatures& cpu;
    std::vector<std::string> names;
  } cases[] = {{none, {"portable"}},
               {avx2, {"portable"}},
               {bmi2, x86 ? std::vector<std::string>{"portable", "bmi2"} : std::vector<std::string>{"portable"}},
               {both, x86 ? std::vector<std::string>{"portable", "bmi2", "avx2"} : std::vector<std::string>{"portable"}}};
  for (const auto& c : cases) {
    std::vector<std::string> names;
    for (const auto& variant : inflate_fast::variants(c.cpu)) names.push_back(variant.name);
    EXPECT_EQ(names, c.names);
  }
}

TEST_P(InflateWith, DecodesWhatZlibMakes) {
  const struct {
    int level, windowBits, strategy;
  } settings[] = {{0, 15, Z_DEFAULT_STRATEGY}, {1, 15, Z_DEFAULT_STRATEGY}, {6, 15, Z_DEFAULT_STRATEGY},
                  {9, 15, Z_DEFAULT_STRATEGY}, {6, 9, Z_DEFAULT_STRATEGY},  {6, 15, Z_FILTERED},
                  {6, 15, Z_HUFFMAN_ONLY},     {6, 15, Z_RLE},              {6, 15, Z_FIXED}};
  for (size_t size : {size_t(1), size_t(100), size_t(70000), size_t(1) << 20}) {
    const std::string data = mixedData(size, uint32_t(size));
    for (const auto& s : settings) {
      SCOPED_TRACE(testing::Message() << size << " bytes, level " << s.level << ", window " << s.windowBits
                                      << ", strategy " << s.strategy);
      std::vector<uint8_t> out(size);
      ASSERT_TRUE(inflateInto(deflateWith(data, s.level, s.windowBits, s.strategy), out, GetParam().run));
      EXPECT_TRUE(std::string(out.begin(), out.end()) == data);
    }
  }
}

TEST(Inflate, OutputSizeDecides) {
  const std::string data = mixedData(5000, 7);
  const std::string stream = deflateWith(data, 6, 15, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> shorter(4999), longer(5001);
  EXPECT_TRUE(inflateInto(stream, shorter));  // the image is complete; the rest is not looked at
  EXPECT_TRUE(std::string(shorter.begin(), shorter.end()) == data.substr(0, 4999));
  EXPECT_FALSE(inflateInto(stream, longer));  // the stream ends before the image
}

// Random data, levels, windows and strategies, into outputs of random size at every alignment,
// each in a block of exactly its size: the bytes are zlib's input, and the same as the portable
// loop gives.
TEST_P(InflateWith, MatchesThePortableLoopAtAnySizeAndAlignment) {
  std::mt19937 random(11);
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  for (int round = 0; round < 60; ++round) {
    const size_t size = 1 + random() % (round % 4 == 0 ? 300000 : 3000);
    const int level = int(random() % 10), windowBits = 9 + int(random() % 7);
    const int strategy = strategies[random() % 5];
    const size_t offset = size_t(round % 16);
    SCOPED_TRACE(testing::Message() << size << " bytes at offset " << offset << ", level " << level << ", window "
                                    << windowBits << ", strategy " << strategy);
    const std::string data = mixedData(size, uint32_t(round));
    const std::string stream = deflateWith(data, level, windowBits, strategy);
    std::vector<uint8_t> block(offset + size), portable(size);
    ASSERT_TRUE(inflateZlib(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), block.data() + offset,
                            size, GetParam().run));
    ASSERT_TRUE(inflateInto(stream, portable, inflate_fast::variants().front().run));
    EXPECT_TRUE(std::equal(portable.begin(), portable.end(), block.begin() + ptrdiff_t(offset)));
    EXPECT_TRUE(std::string(portable.begin(), portable.end()) == data);
  }
}

// Matches that copy from the very first byte, from anywhere in the window, and runs of every
// short period, with the output ending inside a long match.
TEST_P(InflateWith, CopiesFromTheStartAndShortPeriods) {
  std::string data = mixedData(700, 5);
  data += data;  // a match reaching back to the first byte
  for (size_t period = 1; period <= 17; ++period)
    for (size_t i = 0; i < 300; ++i) data += data[data.size() - period];
  data += data.substr(0, 1000);
  for (size_t cut : {data.size(), data.size() - 1, data.size() - 100}) {
    const std::string stream = deflateWith(data, 9, 15, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(cut);
    ASSERT_TRUE(inflateInto(stream, out, GetParam().run)) << cut;
    EXPECT_TRUE(std::string(out.begin(), out.end()) == data.substr(0, cut)) << cut;
  }
}

// A cut anywhere inside the DEFLATE data is noticed, also when the zero bits that stand in for
// the missing bytes would decode.
TEST_P(InflateWith, EveryTruncationFails) {
  const std::string data = mixedData(3000, 3);
  for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
    const std::string stream = deflateWith(data, 6, 15, strategy);
    std::vector<uint8_t> out(data.size());
    for (size_t cut = 0; cut + 6 < stream.size(); ++cut)
      EXPECT_FALSE(inflateInto(stream.substr(0, cut), out, GetParam().run))
          << "cut at " << cut << ", strategy " << strategy;
  }
  const std::string stored = deflateWith(data, 0, 15, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(data.size());
  for (size_t cut = 0; cut + 4 < stored.size(); cut += 7)
    EXPECT_FALSE(inflateInto(stored.substr(0, cut), out, GetParam().run));
}

// Hand-made streams, least significant bit first, behind the zlib header 78 01.
class Bits {
 public:
  Bits& put(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) putBit((value >> i) & 1);
    return *this;
  }
  // A Huffman code, most significant bit first.
  Bits& code(uint32_t value, int length) {
    for (int i = length - 1; i >= 0; --i) putBit((value >> i) & 1);
    return *this;
  }
  std::string stream() const { return std::string("\x78\x01", 2) + bytes_ + std::string(8, '\0'); }

 private:
  void putBit(uint32_t bit) {
    if (used_ % 8 == 0) bytes_ += '\0';
    bytes_.back() = char(bytes_.back() | bit << (used_ % 8));
    ++used_;
  }
  std::string bytes_;
  int used_ = 0;
};

TEST(Inflate, HandMadeStreams) {
  // Fixed codes: literal 'a' is 0x30 + 0x61 in 8 bits, length 3 is 0000001, distance 1 is 00000.
  const struct {
    const char* what;
    std::string stream;
    std::string output;  // empty: must fail (decoded into 4 bytes)
  } cases[] = {
      {"literal and a match of distance 1", Bits().put(1, 1).put(1, 2).code(0x91, 8).code(1, 7).code(0, 5).code(0, 7).stream(),
       "aaaa"},
      {"match before the start", Bits().put(1, 1).put(1, 2).code(1, 7).code(0, 5).code(0, 7).stream(), ""},
      {"distance 2 after one byte", Bits().put(1, 1).put(1, 2).code(0x91, 8).code(1, 7).code(1, 5).stream(), ""},
      {"distance code 30", Bits().put(1, 1).put(1, 2).code(0x91, 8).code(1, 7).code(30, 5).stream(), ""},
      {"length code 286", Bits().put(1, 1).put(1, 2).code(0x91, 8).code(0xC6, 8).code(0, 5).stream(), ""},
      {"stored block", Bits().put(1, 1).put(0, 2).put(0, 5).put(4, 16).put(0xFFFB, 16).put('w', 8).put('x', 8).put('y', 8).put('z', 8).stream(),
       "wxyz"},
      {"stored length check wrong", Bits().put(1, 1).put(0, 2).put(0, 5).put(4, 16).put(0xFFFA, 16).put(0, 32).stream(), ""},
      {"block type 3", Bits().put(1, 1).put(3, 2).stream(), ""},
      {"287 literal/length codes", Bits().put(1, 1).put(2, 2).put(30, 5).put(0, 5).put(0, 4).stream(), ""},
      {"31 distance codes", Bits().put(1, 1).put(2, 2).put(0, 5).put(30, 5).put(0, 4).stream(), ""},
      // Code-length code with lengths for 16, 17, 18, 0 of 1, 0, 0, 1: symbol 0 is 0, 16 is 1.
      {"repeat with nothing before", Bits().put(1, 1).put(2, 2).put(0, 5).put(0, 5).put(0, 4).put(1, 3).put(0, 3).put(0, 3).put(1, 3).code(1, 1).stream(), ""},
      {"over-subscribed code lengths", Bits().put(1, 1).put(2, 2).put(0, 5).put(0, 5).put(0, 4).put(1, 3).put(1, 3).put(1, 3).put(0, 3).stream(), ""},
      // 18 and 0 of length 1: 18 is 1; 138 + 120 zero lengths leave no end of block.
      {"no end-of-block code", Bits().put(1, 1).put(2, 2).put(0, 5).put(0, 5).put(0, 4).put(0, 3).put(0, 3).put(1, 3).put(1, 3).code(1, 1).put(127, 7).code(1, 1).put(109, 7).stream(), ""},
      {"repeat past the last length", Bits().put(1, 1).put(2, 2).put(0, 5).put(0, 5).put(0, 4).put(0, 3).put(0, 3).put(1, 3).put(1, 3).code(1, 1).put(127, 7).code(1, 1).put(127, 7).stream(), ""},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out(4);
    const bool ok = inflateInto(c.stream, out);
    EXPECT_EQ(ok, !c.output.empty()) << c.what;
    if (ok) {
      EXPECT_EQ(std::string(out.begin(), out.end()), c.output) << c.what;
    }
  }
}

// Long outputs, so the checks of the inner loop decide: 'a' (fixed code 0x91) and three matches
// of length 258 (0xC5) and distance 1 or 2 (codes 0 and 1), 775 bytes.
TEST_P(InflateWith, InnerLoopChecksEveryMatch) {
  const auto start = [] { return Bits().put(1, 1).put(1, 2).code(0x91, 8); };
  const std::string run(775, 'a');
  const struct {
    const char* what;
    std::string stream;
    bool ok;
  } cases[] = {
      {"three matches of distance 1", start().code(0xC5, 8).code(0, 5).code(0xC5, 8).code(0, 5).code(0xC5, 8).code(0, 5).stream(), true},
      // Each bad stream would give 775 bytes if its bad code were taken.
      {"distance 2 after one byte", start().code(0xC5, 8).code(1, 5).code(0xC5, 8).code(0, 5).code(0xC5, 8).code(0, 5).stream(), false},
      {"a match first", Bits().put(1, 1).put(1, 2).code(0xC5, 8).code(0, 5).code(0x91, 8).code(0xC5, 8).code(0, 5).code(0xC5, 8).code(0, 5).stream(), false},
      {"distance code 30", start().code(0xC5, 8).code(0, 5).code(0xC5, 8).code(0, 5).code(0xC5, 8).code(30, 5).stream(), false},
      {"length code 286", start().code(0xC5, 8).code(0, 5).code(0xC5, 8).code(0, 5).code(0xC6, 8).code(0, 5).stream(), false},
      {"end of block before the output is full", start().code(0xC5, 8).code(0, 5).code(0, 7).stream(), false},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out(run.size());
    // Trailing bytes, not looked at, let the inner loop take the stream.
    const bool ok = inflateInto(c.stream + std::string(32, '\0'), out, GetParam().run);
    EXPECT_EQ(ok, c.ok) << c.what;
    if (ok) {
      EXPECT_TRUE(std::string(out.begin(), out.end()) == run) << c.what;
    }
  }
}

// Fixed codes for literals, lengths (3 to 34) and distances (1 to 12), with their extra bits.
Bits& literal(Bits& bits, uint8_t byte) {
  return byte < 144 ? bits.code(0x30 + byte, 8) : bits.code(0x190 + byte - 144, 9);
}
Bits& match(Bits& bits, uint32_t length, uint32_t distance) {
  if (length <= 10) bits.code(length - 2, 7);
  else if (length <= 18) bits.code(9 + (length - 11) / 2, 7).put((length - 11) % 2, 1);
  else bits.code(13 + (length - 19) / 4, 7).put((length - 19) % 4, 2);
  if (distance <= 4) return bits.code(distance - 1, 5);
  if (distance <= 8) return bits.code(4 + (distance - 5) / 2, 5).put((distance - 5) % 2, 1);
  return bits.code(6, 5).put(distance - 9, 2);
}

// A match of every length from 3 to 34 at every distance from 1 to 12, each after a few new
// literals: runs of every short period that end anywhere in or past the words copied at once.
TEST_P(InflateWith, ShortMatchesOfEveryShortDistanceAndLength) {
  Bits bits;
  bits.put(1, 1).put(1, 2);
  std::string expected;
  for (uint32_t distance = 1; distance <= 12; ++distance)
    for (uint32_t length = 3; length <= 34; ++length) {
      for (uint32_t i = 0; i < 12; ++i) {
        const uint8_t byte = uint8_t(distance * 31 + length * 7 + i * 13);
        literal(bits, byte);
        expected += char(byte);
      }
      match(bits, length, distance);
      for (uint32_t i = 0; i < length; ++i) expected += expected[expected.size() - distance];
    }
  bits.code(0, 7);  // end of block
  std::vector<uint8_t> out(expected.size());
  ASSERT_TRUE(inflateInto(bits.stream() + std::string(32, '\0'), out, GetParam().run));
  EXPECT_TRUE(std::string(out.begin(), out.end()) == expected);
}

}  // namespace
}  // namespace ovra::images
