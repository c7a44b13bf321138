#include "viewer/images/png/inflate.h"

#include <cstring>

#include "common/byte_reader.h"
#include "viewer/images/png/match_copy.h"

namespace ovra::images {
namespace {

using namespace huffman;

static_assert(ZlibInflater::kMinRoom >= 258 + kMatchCopySlop, "a paused window must fit any match");

uint64_t lowBits(uint64_t bits, uint32_t n) { return bits & ((uint64_t(1) << n) - 1); }

// The value of a length or distance entry: its base plus the extra bits after the code.
uint32_t entryWithExtra(uint64_t bits, uint32_t entry) {
  return entryValue(entry) +
         uint32_t(lowBits(bits, entry & kTotalBitsMask) >> ((entry >> kCodeLengthShift) & 0xF));
}

// Resolves a root entry that points into a subtable; the root bits are consumed.
template <typename Stream>
uint32_t resolve(const uint32_t* table, uint32_t entry, Stream& s) {
  if (!(entry & kSubtable)) return entry;
  s.consume(entry & kTotalBitsMask);
  return table[entryValue(entry) + lowBits(s.bits, (entry >> kSubtableBitsShift) & 0xF)];
}

// The length of a length entry, its bits consumed up to the distance code.
template <typename Stream>
uint32_t takeLength(uint32_t entry, Stream& s) {
  if (entry & kMatchPair) {  // the extra bits are in the length already
    s.consume((entry >> kCodeLengthShift) & 0xF);
    return entryValue(entry);
  }
  const uint32_t length = entryWithExtra(s.bits, entry);
  s.consume(entry & kTotalBitsMask);
  return length;
}

}  // namespace

inline bool ZlibInflater::BitStream::refill() {
  if (end - in >= 8) {
    bits |= loadLe64(in) << count;
    in += (63 - count) >> 3;
    count |= 56;
    return true;
  }
  return refillAtEnd();
}

bool ZlibInflater::BitStream::refillAtEnd() {
  while (count < 56) {
    uint64_t byte = 0;
    if (in < end) byte = *in++;
    else ++overrun;
    bits |= byte << count;
    count += 8;
  }
  return count >= 8 * overrun;
}

ZlibInflater::ZlibInflater(const uint8_t* in, size_t inSize, size_t total, inflate_fast::Loop loop)
    : stream_{in, in + inSize}, remaining_(total), loop_(loop) {}

ZlibInflater::Status ZlibInflater::run(uint8_t* window, uint8_t*& out, uint8_t* limit) {
  start_ = window;
  out_ = out;
  final_ = remaining_ <= size_t(limit - out);
  end_ = final_ ? out + remaining_ : limit;
  const Status status = step();
  remaining_ -= size_t(out_ - out);
  out = out_;
  return status;
}

ZlibInflater::Status ZlibInflater::step() {
  for (;;) {
    switch (mode_) {
      case Mode::Header:
        if (!readZlibHeader()) return Status::Failed;
        mode_ = Mode::BlockStart;
        break;
      case Mode::BlockStart:
        if (out_ == end_) return final_ ? finish() : Status::More;
        if (lastBlock_) return Status::Failed;  // the stream ended before the output did
        if (!startBlock()) return Status::Failed;
        break;
      case Mode::Stored:
      case Mode::Huffman:
        switch (mode_ == Mode::Stored ? copyStored() : huffmanBlock()) {
          case Step::BlockEnd: mode_ = Mode::BlockStart; break;
          case Step::Full: return finish();
          case Step::Paused: return Status::More;
          case Step::Failed: return Status::Failed;
        }
        break;
    }
  }
}

bool ZlibInflater::readZlibHeader() {
  if (stream_.end - stream_.in < 2) return false;
  const uint32_t cmf = stream_.in[0], flg = stream_.in[1];
  if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (flg & 0x20) || (cmf * 256 + flg) % 31 != 0) return false;
  stream_.in += 2;
  return true;
}

bool ZlibInflater::startBlock() {
  if (!stream_.refill()) return false;
  lastBlock_ = stream_.take(1) != 0;
  switch (stream_.take(2)) {
    case 0: return startStored();
    case 1: {
      uint8_t lengths[288 + 32];
      std::memset(lengths, 8, 144);
      std::memset(lengths + 144, 9, 112);
      std::memset(lengths + 256, 7, 24);
      std::memset(lengths + 280, 8, 8);
      std::memset(lengths + 288, 5, 32);
      buildTable(Alphabet::Distance, lengths + 288, 32, distances_);
      buildTable(Alphabet::LiteralLength, lengths, 288, literals_, distances_);
      mode_ = Mode::Huffman;
      return true;
    }
    case 2:
      if (!readDynamicTables()) return false;
      mode_ = Mode::Huffman;
      return true;
  }
  return false;
}

bool ZlibInflater::startStored() {
  stream_.consume(stream_.count & 7);
  if (!stream_.refill()) return false;
  const uint32_t length = stream_.take(16);
  if (length != (stream_.take(16) ^ 0xFFFF)) return false;
  // Hand the whole bytes still buffered back to the input and copy straight from it.
  const size_t buffered = stream_.count / 8;
  if (stream_.overrun > buffered) return false;
  stream_.in -= buffered - stream_.overrun;
  stream_.overrun = 0;
  stream_.bits = 0;
  stream_.count = 0;
  if (size_t(stream_.end - stream_.in) < length) return false;
  storedLeft_ = length;
  mode_ = Mode::Stored;
  return true;
}

ZlibInflater::Step ZlibInflater::copyStored() {
  const size_t room = size_t(end_ - out_);
  const size_t n = storedLeft_ < room ? storedLeft_ : room;
  std::memcpy(out_, stream_.in, n);
  stream_.in += n;
  out_ += n;
  storedLeft_ -= uint32_t(n);
  if (storedLeft_ == 0) return Step::BlockEnd;
  return final_ ? Step::Full : Step::Paused;
}

bool ZlibInflater::readDynamicTables() {
  static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  BitStream& s = stream_;
  const uint32_t literalCount = s.take(5) + 257;
  const uint32_t distanceCount = s.take(5) + 1;
  const uint32_t codeLengthCount = s.take(4) + 4;
  if (literalCount > 286 || distanceCount > 30) return false;

  uint8_t codeLengthLengths[19] = {};
  for (uint32_t i = 0; i < codeLengthCount; ++i) {
    if (!s.refill()) return false;
    codeLengthLengths[kOrder[i]] = uint8_t(s.take(3));
  }
  uint32_t codeLengthTable[kCodeLengthTableSize];
  if (!buildTable(Alphabet::CodeLength, codeLengthLengths, 19, codeLengthTable)) return false;

  uint8_t lengths[286 + 30];
  const uint32_t total = literalCount + distanceCount;
  for (uint32_t i = 0; i < total;) {
    if (!s.refill()) return false;
    const uint32_t entry = codeLengthTable[lowBits(s.bits, 7)];
    if (entry & kInvalid) return false;
    s.consume(entry & kTotalBitsMask);
    const uint32_t symbol = entryValue(entry);
    if (symbol < 16) {
      lengths[i++] = uint8_t(symbol);
      continue;
    }
    uint8_t value = 0;
    uint32_t repeat;
    if (symbol == 16) {
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + s.take(2);
    } else if (symbol == 17) {
      repeat = 3 + s.take(3);
    } else {
      repeat = 11 + s.take(7);
    }
    if (repeat > total - i) return false;
    std::memset(lengths + i, value, repeat);
    i += repeat;
  }
  return buildTable(Alphabet::Distance, lengths + literalCount, int(distanceCount), distances_) &&
         buildTable(Alphabet::LiteralLength, lengths, int(literalCount), literals_, distances_);
}

// The fast loop while it can run, then symbols decoded without output checks while the window
// has room for any of them, then one at a time up to the end of the output. Works on local copies so that stores
// through the output pointer cannot be taken to change the stream's state.
ZlibInflater::Step ZlibInflater::huffmanBlock() {
  const uint32_t* const literals = literals_;
  const uint32_t* const distances = distances_;
  BitStream s = stream_;
  uint8_t* out = out_;
  uint8_t* const start = start_;
  uint8_t* const end = end_;
  Step step = Step::Failed;
  if (size_t(end - out) >= inflate_fast::kRoom && size_t(s.end - s.in) >= inflate_fast::kInput) {
    inflate_fast::Cursor cursor{s.in, s.bits, s.count, out};
    const inflate_fast::End fastEnd = loop_(cursor, s.end, start, end, literals, distances);
    s.in = cursor.in;
    s.bits = cursor.bits;
    s.count = cursor.count;
    out = cursor.out;
    if (fastEnd != inflate_fast::End::Margin) {
      stream_ = s;
      out_ = out;
      return fastEnd == inflate_fast::End::BlockEnd ? Step::BlockEnd : Step::Failed;
    }
  }
  // Near the end of the window or of the input: each symbol checked.
  for (;;) {
    if (size_t(end - out) < kMinRoom) {
      step = final_ ? lastSymbols(s, out) : Step::Paused;
      break;
    }
    // After a refill: a literal/length code with extra bits takes at most 20 bits, a distance
    // code with extra bits at most 28, so one refill covers a whole match.
    if (!s.refill()) break;
    uint32_t entry = literals[lowBits(s.bits, kLiteralRootBits)];
    if (isLiteral(entry)) {
      // One or two literals per root entry, and up to three more entries from the bits left in
      // the buffer (a root entry takes at most 11 bits of the 56).
      int more = 3;
      do {
        s.consume(entry & 0x3F);  // = entry & kTotalBitsMask, in the form of a shift count
        const uint16_t pair = uint16_t(entry >> kLiteralShift);
        std::memcpy(out, &pair, 2);
        out += literalCount(entry);
        entry = literals[lowBits(s.bits, kLiteralRootBits)];
      } while (isLiteral(entry) && --more);
      continue;
    }
    entry = resolve(literals, entry, s);
    if (isLiteral(entry)) {  // a long literal code, from a subtable
      s.consume(entry & kTotalBitsMask);
      *out++ = uint8_t(firstLiteral(entry));
      continue;
    }
    if (entry & kExceptional) {
      if (!(entry & kEndOfBlock)) break;
      s.consume(entry & kTotalBitsMask);
      step = Step::BlockEnd;
      break;
    }
    const uint32_t length = takeLength(entry, s);
    entry = resolve(distances, distances[lowBits(s.bits, kDistanceRootBits)], s);
    if (entry & kExceptional) break;
    const uint32_t distance = entryWithExtra(s.bits, entry);
    s.consume(entry & kTotalBitsMask);
    if (distance > size_t(out - start)) break;  // before the start of the output
    copyMatch(out, distance, length);
    out += length;
  }
  stream_ = s;
  out_ = out;
  return step;
}

// The symbols before the end of the output, each checked against it.
ZlibInflater::Step ZlibInflater::lastSymbols(BitStream& s, uint8_t*& out) {
  const uint32_t* const literals = literals_;
  const uint32_t* const distances = distances_;
  for (;;) {
    if (!s.refill()) return Step::Failed;
    uint32_t entry = literals[lowBits(s.bits, kLiteralRootBits)];
    if (!isLiteral(entry)) entry = resolve(literals, entry, s);  // (pairs are not subtables)
    if (isLiteral(entry)) {
      if (out == end_) return Step::Full;
      s.consume(firstLiteralBits(entry));
      *out++ = uint8_t(firstLiteral(entry));
      continue;
    }
    if (entry & kExceptional) {
      if (!(entry & kEndOfBlock)) return Step::Failed;
      s.consume(entry & kTotalBitsMask);
      return Step::BlockEnd;
    }
    const uint32_t length = takeLength(entry, s);
    entry = resolve(distances, distances[lowBits(s.bits, kDistanceRootBits)], s);
    if (entry & kExceptional) return Step::Failed;
    const uint32_t distance = entryWithExtra(s.bits, entry);
    s.consume(entry & kTotalBitsMask);
    if (distance > size_t(out - start_)) return Step::Failed;
    const size_t room = size_t(end_ - out);
    const size_t n = length < room ? length : room;
    const uint8_t* from = out - distance;
    for (size_t i = 0; i < n; ++i) out[i] = from[i];
    out += n;
    if (n < length) return Step::Full;
  }
}

bool inflateZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, inflate_fast::Loop loop) {
  ZlibInflater inflater(in, inSize, outSize, loop);  // about 44 KB of tables
  uint8_t* at = out;
  return inflater.run(out, at, out + outSize) == ZlibInflater::Status::Done;
}

}  // namespace ovra::images
