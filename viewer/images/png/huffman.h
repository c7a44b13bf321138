#pragma once
// Decoding tables for the canonical Huffman codes of DEFLATE. One lookup of the low bits of the
// bit buffer resolves a literal, an end of block, or a length or distance with its extra bits (the
// entry tells how many bits the code and its extra bits take together); codes longer than the
// table's root bits continue in a second-level table.

#include <cstdint>

namespace ovra::images::huffman {

// Entry layout (32 bits).
constexpr uint32_t kTotalBitsMask = 0x1F;  // bits 0-4: code length + extra bits, consumed at once
constexpr uint32_t kSubtable = 0x20;       // bits 16-30 give the subtable start, 12-15 its bits
constexpr uint32_t kEndOfBlock = 0x40;
constexpr uint32_t kInvalid = 0x80;        // a code the stream must not use
constexpr uint32_t kExceptional = kSubtable | kEndOfBlock | kInvalid;
constexpr int kCodeLengthShift = 8;        // bits 8-11: code length (where the extra bits start)
constexpr int kSubtableBitsShift = 12;
constexpr int kValueShift = 16;            // bits 16-30: length base or distance base

// Literal entries have a layout of their own. A root entry may hold two literals whose codes
// together fit in the root bits: both are written with one 16-bit store, and the bits 0-4 give
// the length of both codes.
// Their bits 5-7 are zero, so the low byte is the count of bits to consume. Their bits 30-31 are
// the count of literals, 1 or 2; in the other entries of a literal/length table they are zero.
constexpr uint32_t kOneLiteral = 0x40000000u;
constexpr uint32_t kLiteralPair = 0x80000000u;  // a second literal follows in bits 16-23
constexpr int kLiteralShift = 8;                // bits 8-15: the (first) literal
constexpr int kFirstLengthShift = 24;           // bits 24-27: the first literal's code length

// A root length entry whose code and extra bits leave room in the root for the distance code that
// follows becomes, at each index, a match pair: the length with its extra bits already added
// (bits 16-24), the bits before the distance code (bits 8-11), and in bits 0-4 every bit of the
// match, the distance's extra bits included, to be consumed at once. The next symbol is then
// looked up without waiting for the distance's lookup. (Its flag lies where subtable entries keep
// their bits, so kSubtable is tested first.)
constexpr uint32_t kMatchPair = 0x1000;

constexpr int kLiteralRootBits = 12;
constexpr int kDistanceRootBits = 8;
constexpr int kMaxCodeLength = 15;

// Room for the root table and the worst case of subtables (one per code longer than the root).
constexpr int kLiteralTableSize = (1 << kLiteralRootBits) + 288 * (1 << (kMaxCodeLength - kLiteralRootBits));
constexpr int kDistanceTableSize = (1 << kDistanceRootBits) + 32 * (1 << (kMaxCodeLength - kDistanceRootBits));
constexpr int kCodeLengthTableSize = 1 << 7;

enum class Alphabet { LiteralLength, Distance, CodeLength };

// Builds the table of `count` code lengths (0 = symbol unused). Fails for an over-subscribed code,
// for an incomplete one (except a single code of length 1, which RFC 1951 allows and zlib accepts
// for literals and distances), and for a literal/length code without end of block. A literal/length
// table given the distance table of its block gets match pairs.
bool buildTable(Alphabet alphabet, const uint8_t* lengths, int count, uint32_t* table,
                const uint32_t* distances = nullptr);

inline uint32_t entryValue(uint32_t entry) { return (entry >> kValueShift) & 0x7FFF; }
inline uint32_t firstLiteral(uint32_t entry) { return (entry >> kLiteralShift) & 0xFF; }
inline uint32_t firstLiteralBits(uint32_t entry) { return (entry >> kFirstLengthShift) & 0xF; }
inline bool isLiteral(uint32_t entry) { return entry >= kOneLiteral; }
inline uint32_t literalCount(uint32_t entry) { return entry >> 30; }

}  // namespace ovra::images::huffman
