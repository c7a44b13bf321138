#include "viewer/images/png/huffman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace ovra::images::huffman {
namespace {

struct Code {
  int symbol;  // -1: the bits begin no code
  int length;
};

// Canonical codes as RFC 1951, 3.2.2 assigns them, decoded a bit at a time: the codes of one
// length are consecutive numbers, given to its symbols in order.
class CanonicalCode {
 public:
  explicit CanonicalCode(const std::vector<uint8_t>& lengths) {
    for (uint8_t length : lengths) ++counts_[length];
    counts_[0] = 0;
    for (int length = 1; length < 16; ++length)
      for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s] == length) symbols_.push_back(int(s));
  }
  Code decode(uint32_t bits) const {  // least significant bit first
    int code = 0, first = 0, index = 0;
    for (int length = 1; length < 16; ++length, bits >>= 1) {
      code |= int(bits & 1);
      if (code - first < counts_[length]) return {symbols_[size_t(index + code - first)], length};
      index += counts_[length];
      first = (first + counts_[length]) << 1;
      code <<= 1;
    }
    return {-1, 0};
  }

 private:
  int counts_[16] = {};
  std::vector<int> symbols_;
};

// Code lengths of a complete code of `symbols` symbols: leaves split at random up to 15 bits,
// given out to the symbols at random (end of block among them).
std::vector<uint8_t> randomComplete(int symbols, int leaves, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> leafLengths{0};
  while (int(leafLengths.size()) < leaves) {
    const size_t leaf = random() % leafLengths.size();
    if (leafLengths[leaf] == 15) continue;
    leafLengths.push_back(++leafLengths[leaf]);
  }
  std::vector<uint8_t> lengths(size_t(symbols), 0);
  std::vector<int> order;
  for (int s = 0; s < symbols; ++s) order.push_back(s);
  std::shuffle(order.begin(), order.end(), random);
  if (symbols > 256) std::swap(order[0], *std::find(order.begin(), order.end(), 256));  // end of block
  for (size_t i = 0; i < leafLengths.size(); ++i) lengths[size_t(order[i])] = leafLengths[i];
  return lengths;
}

std::vector<uint8_t> fixedLiteralLengths() {
  std::vector<uint8_t> lengths(288, 8);
  std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
  std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
  return lengths;
}

// Every index of the table, through its subtable where it has one, resolves to the symbol a
// code-by-code decode of the same bits finds; a literal entry holds a second literal exactly when
// that one's code fits in the root bits left.
void expectDecodesEveryIndex(Alphabet alphabet, const std::vector<uint8_t>& lengths) {
  const CanonicalCode canonical(lengths);
  std::vector<uint32_t> table(alphabet == Alphabet::LiteralLength ? kLiteralTableSize : kDistanceTableSize);
  ASSERT_TRUE(buildTable(alphabet, lengths.data(), int(lengths.size()), table.data()));
  const int root = alphabet == Alphabet::LiteralLength ? kLiteralRootBits : kDistanceRootBits;
  for (uint32_t bits = 0; bits < (1u << 15); ++bits) {
    const Code code = canonical.decode(bits);
    uint32_t entry = table[bits & ((1u << root) - 1)];
    int length = code.length;
    if (code.length > root) {
      ASSERT_TRUE(entry & kSubtable) << bits;
      entry = table[entryValue(entry) + ((bits >> root) & ((1u << ((entry >> kSubtableBitsShift) & 0xF)) - 1))];
      length -= root;
    } else if (bits >> root) {
      continue;  // the root alone decides
    }
    SCOPED_TRACE(testing::Message() << "bits " << bits << ", symbol " << code.symbol << ", length " << code.length);
    if (code.symbol < 0 || code.symbol >= (alphabet == Alphabet::LiteralLength ? 286 : 30)) {
      EXPECT_TRUE(entry & kInvalid);  // no code, or one of the two codes no stream may use
    } else if (alphabet == Alphabet::LiteralLength && code.symbol < 256) {
      ASSERT_TRUE(isLiteral(entry));
      EXPECT_EQ(firstLiteral(entry), uint32_t(code.symbol));
      EXPECT_EQ(firstLiteralBits(entry), uint32_t(length));
      const Code second = canonical.decode(bits >> code.length);
      const bool pair = code.length <= root && second.symbol >= 0 && second.symbol < 256 &&
                        code.length + second.length <= root;
      ASSERT_EQ(literalCount(entry), pair ? 2u : 1u);
      EXPECT_EQ(entry & kTotalBitsMask, uint32_t(pair ? length + second.length : length));
      if (pair) {
        EXPECT_EQ((entry >> 16) & 0xFF, uint32_t(second.symbol));
      }
    } else if (alphabet == Alphabet::LiteralLength && code.symbol == 256) {
      EXPECT_TRUE(entry & kEndOfBlock);
      EXPECT_EQ(entry & kTotalBitsMask, uint32_t(length));
    } else {
      ASSERT_FALSE(entry & kExceptional);
      ASSERT_TRUE(alphabet == Alphabet::Distance || !isLiteral(entry));
      EXPECT_EQ((entry >> kCodeLengthShift) & 0xF, uint32_t(length));
    }
  }
}

TEST(HuffmanTable, EveryIndexDecodesAsTheCanonicalCode) {
  const struct {
    const char* what;
    Alphabet alphabet;
    std::vector<uint8_t> lengths;
  } cases[] = {
      {"fixed literal/length code", Alphabet::LiteralLength, fixedLiteralLengths()},
      {"short literal codes, pairs everywhere", Alphabet::LiteralLength, randomComplete(286, 40, 1)},
      {"a spread of lengths up to 15 bits", Alphabet::LiteralLength, randomComplete(286, 286, 2)},
      {"a few codes", Alphabet::LiteralLength, randomComplete(286, 5, 3)},
      {"distances up to 15 bits", Alphabet::Distance, randomComplete(30, 30, 4)},
      {"one distance code of one bit", Alphabet::Distance, {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectDecodesEveryIndex(c.alphabet, c.lengths);
  }
}

// A literal/length table built with its block's distance table: every root index whose length
// code, extra bits and distance code fit in the root is a match pair, with the length its bits
// give, the bits before the distance code, and the bits of the whole match; every other index is
// as without the distance table.
TEST(HuffmanTable, LengthAndDistanceCodesInTheRootMakeMatchPairs) {
  const struct {
    const char* what;
    std::vector<uint8_t> literals, distances;
    int fewestPairs;
  } cases[] = {
      {"fixed codes: the lengths without extra bits", fixedLiteralLengths(), std::vector<uint8_t>(32, 5), 8 * 30},
      {"short codes", randomComplete(286, 40, 5), randomComplete(30, 8, 6), 1},
      {"a spread of lengths", randomComplete(286, 286, 7), randomComplete(30, 30, 8), 1},
      {"one distance code of one bit", randomComplete(286, 60, 9), {0, 0, 0, 1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> distances(kDistanceTableSize), plain(kLiteralTableSize), paired(kLiteralTableSize);
    ASSERT_TRUE(buildTable(Alphabet::Distance, c.distances.data(), int(c.distances.size()), distances.data()));
    ASSERT_TRUE(buildTable(Alphabet::LiteralLength, c.literals.data(), int(c.literals.size()), plain.data()));
    ASSERT_TRUE(buildTable(Alphabet::LiteralLength, c.literals.data(), int(c.literals.size()), paired.data(),
                           distances.data()));
    const CanonicalCode literal(c.literals), distance(c.distances);
    int pairs = 0;
    for (uint32_t bits = 0; bits < (1u << kLiteralRootBits); ++bits) {
      SCOPED_TRACE(testing::Message() << "bits " << bits);
      const Code code = literal.decode(bits);
      const uint32_t lengthEntry = plain[bits];
      uint32_t before = 0;
      Code next{-1, 0};
      if (code.symbol > 256 && code.symbol < 286 && code.length <= kLiteralRootBits) {
        before = lengthEntry & kTotalBitsMask;  // the code and its extra bits
        if (before < uint32_t(kLiteralRootBits)) next = distance.decode(bits >> before);
      }
      if (next.symbol < 0 || next.symbol >= 30 || before + uint32_t(next.length) > uint32_t(kLiteralRootBits) ||
          next.length > kDistanceRootBits) {
        EXPECT_EQ(paired[bits], lengthEntry);
        continue;
      }
      ++pairs;
      const uint32_t entry = paired[bits];
      ASSERT_TRUE(entry & kMatchPair);
      ASSERT_FALSE(isLiteral(entry) || (entry & kExceptional));
      const uint32_t extra = (bits & ((1u << before) - 1)) >> code.length;
      EXPECT_EQ(entryValue(entry), entryValue(lengthEntry) + extra);
      EXPECT_EQ((entry >> kCodeLengthShift) & 0xF, before);
      const uint32_t distanceEntry = distances[(bits >> before) & ((1u << kDistanceRootBits) - 1)];
      EXPECT_EQ(entry & kTotalBitsMask, before + (distanceEntry & kTotalBitsMask));
    }
    EXPECT_GE(pairs, c.fewestPairs);
  }
}

// Lengths and distances carry their base and extra bits: the entry of a symbol gives its base
// plus the bits after its code.
TEST(HuffmanTable, LengthAndDistanceEntriesCarryBaseAndExtraBits) {
  const std::vector<uint8_t> literals = fixedLiteralLengths();
  std::vector<uint32_t> table(kLiteralTableSize), distanceTable(kDistanceTableSize);
  ASSERT_TRUE(buildTable(Alphabet::LiteralLength, literals.data(), 288, table.data()));
  const std::vector<uint8_t> distances(32, 5);
  ASSERT_TRUE(buildTable(Alphabet::Distance, distances.data(), 32, distanceTable.data()));
  // Fixed codes: 257..279 are 7 bits from 0000000, 280..287 8 bits from 11000000; distances 5 bits.
  const struct {
    const uint32_t* table;
    uint32_t code;
    int length;
    uint32_t base, extraBits;
  } cases[] = {{table.data(), 1, 7, 3, 0},       {table.data(), 8, 7, 10, 0},    {table.data(), 9, 7, 11, 1},
               {table.data(), 0xC4, 8, 227, 5}, {table.data(), 0xC5, 8, 258, 0}, {distanceTable.data(), 0, 5, 1, 0},
               {distanceTable.data(), 4, 5, 5, 1}, {distanceTable.data(), 29, 5, 24577, 13}};
  for (const auto& c : cases) {
    uint32_t reversed = 0;
    for (int i = 0; i < c.length; ++i) reversed |= ((c.code >> i) & 1) << (c.length - 1 - i);
    const uint32_t entry = c.table[reversed];
    EXPECT_EQ(entryValue(entry), c.base) << c.code;
    EXPECT_EQ((entry >> kCodeLengthShift) & 0xF, uint32_t(c.length)) << c.code;
    EXPECT_EQ(entry & kTotalBitsMask, c.length + c.extraBits) << c.code;
  }
}

}  // namespace
}  // namespace ovra::images::huffman
