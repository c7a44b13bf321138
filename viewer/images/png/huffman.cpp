#include "viewer/images/png/huffman.h"

#include <cstring>

namespace ovra::images::huffman {
namespace {

// RFC 1951, 3.2.5: base values and extra bits of the length symbols 257..285 and of the distance
// symbols 0..29.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                        33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

int rootBits(Alphabet alphabet) {
  switch (alphabet) {
    case Alphabet::LiteralLength: return kLiteralRootBits;
    case Alphabet::Distance: return kDistanceRootBits;
    case Alphabet::CodeLength: break;
  }
  return 7;
}

int capacity(Alphabet alphabet) {
  switch (alphabet) {
    case Alphabet::LiteralLength: return kLiteralTableSize;
    case Alphabet::Distance: return kDistanceTableSize;
    case Alphabet::CodeLength: break;
  }
  return kCodeLengthTableSize;
}

uint32_t makeEntry(uint32_t value, int codeLength, int extraBits) {
  return value << kValueShift | uint32_t(codeLength) << kCodeLengthShift |
         uint32_t(codeLength + extraBits);
}

static_assert(uint64_t(kLiteralTableSize) << kValueShift < kOneLiteral && 258 << kValueShift < kOneLiteral,
              "no other entry of a literal/length table looks like a literal");

// The entry of `symbol` whose code takes `codeLength` bits of this table level.
uint32_t symbolEntry(Alphabet alphabet, int symbol, int codeLength) {
  switch (alphabet) {
    case Alphabet::LiteralLength:
      if (symbol < 256)
        return kOneLiteral | uint32_t(codeLength) << kFirstLengthShift | uint32_t(symbol) << kLiteralShift |
               uint32_t(codeLength);
      if (symbol == 256) return kEndOfBlock | makeEntry(0, codeLength, 0);
      if (symbol <= 285) return makeEntry(kLengthBase[symbol - 257], codeLength, kLengthExtra[symbol - 257]);
      return kInvalid;
    case Alphabet::Distance:
      if (symbol < 30) return makeEntry(kDistanceBase[symbol], codeLength, kDistanceExtra[symbol]);
      return kInvalid;
    case Alphabet::CodeLength: break;
  }
  return makeEntry(uint32_t(symbol), codeLength, 0);
}

// Codes are stored most significant bit first and read from the bit buffer's low end: each index
// of a table is a code reversed. Reversed a byte at a time.
struct ByteReversal {
  uint8_t of[256];
  constexpr ByteReversal() : of() {
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i) of[b] |= uint8_t(((b >> i) & 1) << (7 - i));
  }
};
constexpr ByteReversal kReversed;

uint32_t reverseBits(uint32_t code, int length) {  // length 1 to 15
  return uint32_t(kReversed.of[code & 0xFF] << 8 | kReversed.of[(code >> 8) & 0xFF]) >> (16 - length);
}

// A literal whose code leaves room in the root for another literal code, at its index in the root.
struct FirstLiteral {
  uint32_t index;
  uint32_t entry;
};

// Root entries of literals followed by a literal whose code fits in the root bits left become
// pairs. The entries of a first literal are its index plus every k shifted past its code; the
// second symbol is the one whose code starts k, that is the entry at index k when its code is no
// longer than the bits left (pairs keep the fields of their first literal, which is read there).
void pairLiterals(uint32_t* table, const FirstLiteral* firsts, int count, int root) {
  for (const FirstLiteral* f = firsts; f < firsts + count; ++f) {
    const uint32_t firstBits = firstLiteralBits(f->entry);
    const uint32_t pair = kLiteralPair | (f->entry & 0x0F00FF00u) | firstBits;
    const uint32_t room = uint32_t(root) - firstBits;
    for (uint32_t k = 0; k < (1u << room); ++k) {
      const uint32_t second = table[k];
      if (isLiteral(second) && firstLiteralBits(second) <= room)
        table[f->index | k << firstBits] = pair + (firstLiteral(second) << 16) + firstLiteralBits(second);
    }
  }
}

// A code in the root of a table, at its own index, with its entry.
struct RootCode {
  uint32_t index;
  uint32_t entry;
};

inline uint32_t codeLength(uint32_t entry) { return (entry >> kCodeLengthShift) & 0xF; }

// The codes in the root of a distance table, each at its own index (below 1 << its length),
// shortest first.
int rootDistanceCodes(const uint32_t* distances, RootCode* codes) {
  int count = 0;
  for (uint32_t index = 0; index < (1u << kDistanceRootBits); ++index) {
    const uint32_t entry = distances[index];
    if ((entry & kExceptional) || index >> codeLength(entry)) continue;
    int at = count++;
    for (; at > 0 && codeLength(codes[at - 1].entry) > codeLength(entry); --at) codes[at] = codes[at - 1];
    codes[at] = {index, entry};
  }
  return count;
}

// Every index of a length code whose extra bits and the distance code after them fit in the root
// becomes a match pair: for each value of the extra bits and each distance code short enough, the
// same entry at every index that continues with that code.
void pairMatches(uint32_t* table, const RootCode* lengths, int count, int root, const uint32_t* distances) {
  RootCode distanceCodes[30];
  const int distanceCount = rootDistanceCodes(distances, distanceCodes);
  for (const RootCode* l = lengths; l < lengths + count; ++l) {
    const uint32_t codeBits = codeLength(l->entry), before = l->entry & kTotalBitsMask;
    if (before >= uint32_t(root)) continue;
    const uint32_t room = uint32_t(root) - before;
    for (uint32_t extra = 0; extra < (1u << (before - codeBits)); ++extra) {
      const uint32_t prefix = l->index | extra << codeBits;
      const uint32_t pair = kMatchPair | ((l->entry >> kValueShift) + extra) << kValueShift | before << kCodeLengthShift;
      for (const RootCode* d = distanceCodes; d < distanceCodes + distanceCount; ++d) {
        const uint32_t distanceBits = codeLength(d->entry);
        if (distanceBits > room) break;
        const uint32_t entry = pair | (before + (d->entry & kTotalBitsMask)), step = 1u << (before + distanceBits);
        for (uint32_t i = prefix | d->index << before; i < (1u << root); i += step) table[i] = entry;
      }
    }
  }
}

}  // namespace

bool buildTable(Alphabet alphabet, const uint8_t* lengths, int count, uint32_t* table, const uint32_t* distances) {
  int counts[kMaxCodeLength + 1] = {};
  for (int s = 0; s < count; ++s) {
    if (lengths[s] > kMaxCodeLength) return false;
    ++counts[lengths[s]];
  }
  counts[0] = 0;

  int left = 1;  // codes still free at the current length
  int maxLength = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    left = left * 2 - counts[len];
    if (left < 0) return false;  // over-subscribed
    if (counts[len]) maxLength = len;
  }
  if (left > 0 && (alphabet == Alphabet::CodeLength || maxLength > 1)) return false;
  if (alphabet == Alphabet::LiteralLength && (count <= 256 || lengths[256] == 0)) return false;

  // Symbols in canonical order: by code length, then by symbol.
  int offsets[kMaxCodeLength + 2] = {};
  for (int len = 1; len <= kMaxCodeLength; ++len) offsets[len + 1] = offsets[len] + counts[len];
  const int coded = offsets[kMaxCodeLength + 1];
  uint16_t sorted[320];
  for (int s = 0; s < count; ++s)
    if (lengths[s]) sorted[offsets[lengths[s]]++] = uint16_t(s);

  const int root = rootBits(alphabet);
  // Pairs need two literal codes that fit in the root together. The shortest literal code comes
  // first among the literals in canonical order.
  int shortestLiteral = kMaxCodeLength + 1;
  if (alphabet == Alphabet::LiteralLength)
    for (int i = 0; i < coded; ++i)
      if (sorted[i] < 256) {
        shortestLiteral = lengths[sorted[i]];
        break;
      }
  FirstLiteral firsts[256];
  int firstCount = 0;
  const bool matchPairs = alphabet == Alphabet::LiteralLength && distances;
  RootCode lengthCodes[29];
  int lengthCount = 0;

  // The root: the codes of each length set the entry at their index, then the part filled so far
  // is repeated for the next length (an index selects the code its low bits begin with). Indices
  // that begin no code keep the invalid entry they start with.
  uint32_t code = 0;
  int index = 0;
  table[0] = kInvalid;
  for (int len = 1; len <= root; ++len, code <<= 1) {
    std::memcpy(table + (1u << (len - 1)), table, sizeof(*table) << (len - 1));
    for (int n = counts[len]; n > 0; --n, ++code) {
      const int symbol = sorted[index++];
      const uint32_t reversed = reverseBits(code, len);
      table[reversed] = symbolEntry(alphabet, symbol, len);
      if (symbol < 256 && len + shortestLiteral <= root) firsts[firstCount++] = {reversed, table[reversed]};
      if (matchPairs && symbol > 256 && symbol <= 285) lengthCodes[lengthCount++] = {reversed, table[reversed]};
    }
  }

  // Longer codes: each root index they begin with points to a subtable.
  const uint32_t rootSize = 1u << root;
  uint32_t nextFree = rootSize;
  uint32_t subPrefix = ~0u, subStart = 0;
  int subBits = 0;
  for (int len = root + 1; len <= maxLength; ++len, code <<= 1) {
    for (int n = counts[len]; n > 0; --n, ++code, --counts[len]) {
      const int symbol = sorted[index++];
      const uint32_t reversed = reverseBits(code, len);
      const uint32_t prefix = reversed & (rootSize - 1);
      if (prefix != subPrefix) {
        // A new subtable, just large enough for the remaining codes that share this prefix.
        subBits = len - root;
        int room = 1 << subBits;
        while (subBits + root < maxLength) {
          room -= counts[subBits + root];
          if (room <= 0) break;
          ++subBits;
          room <<= 1;
        }
        if (nextFree + (1u << subBits) > uint32_t(capacity(alphabet))) return false;
        subStart = nextFree;
        nextFree += 1u << subBits;
        for (uint32_t i = 0; i < (1u << subBits); ++i) table[subStart + i] = kInvalid;
        table[prefix] = kSubtable | subStart << kValueShift |
                        uint32_t(subBits) << kSubtableBitsShift | uint32_t(root);
        subPrefix = prefix;
      }
      const uint32_t entry = symbolEntry(alphabet, symbol, len - root);
      for (uint32_t i = reversed >> root; i < (1u << subBits); i += 1u << (len - root))
        table[subStart + i] = entry;
    }
  }
  pairLiterals(table, firsts, firstCount, root);
  if (matchPairs) pairMatches(table, lengthCodes, lengthCount, root, distances);
  return true;
}

}  // namespace ovra::images::huffman
