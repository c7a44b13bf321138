#pragma once
// A zlib (RFC 1950) stream of DEFLATE data (RFC 1951) inflated into output whose total size is
// known beforehand, as the PNG header tells it: into one buffer, or piece by piece through a small
// window that keeps the last 32 KiB, so the output can be used while it is still in the cache.
// Writes never pass the end of the output and matches never copy from before its start; the
// Adler-32 value at the end of the stream is not compared.

#include <cstddef>
#include <cstdint>

#include "viewer/images/png/huffman.h"
#include "viewer/images/png/inflate_fast.h"

namespace ovra::images {

class ZlibInflater {
 public:
  // The farthest back a match can copy from.
  static constexpr size_t kHistory = 32768;
  // The room a window must have ahead of the output to take another piece.
  static constexpr size_t kMinRoom = 258 + 32;

  enum class Status { More, Done, Failed };

  // Inflates `total` bytes from `in`; the inner loop is this processor's fastest unless one is given.
  ZlibInflater(const uint8_t* in, size_t inSize, size_t total, inflate_fast::Loop loop = inflate_fast::chosen());

  // Continues the output at `out` and advances it, without passing `limit`. Matches may copy from
  // `window` on: the bytes between `window` and `out` must be the last ones produced (at least
  // kHistory of them, or all). More: the window is full (less than kMinRoom left); Done: all
  // `total` bytes are out; Failed: a bad zlib header, invalid DEFLATE data, or the stream or the
  // input ends before the output is complete.
  Status run(uint8_t* window, uint8_t*& out, uint8_t* limit);

 private:
  enum class Mode { Header, BlockStart, Stored, Huffman };
  enum class Step { BlockEnd, Full, Paused, Failed };

  // The DEFLATE bit stream, least significant bit first, in a 64-bit buffer refilled eight bytes
  // at a time. Near the end of the input it is filled with zero bytes, counted in `overrun`, so
  // that a stream that really uses them is recognised as truncated.
  struct BitStream {
    const uint8_t* in;
    const uint8_t* end;
    uint64_t bits = 0;
    uint32_t count = 0;  // valid bits in `bits`
    size_t overrun = 0;  // zero bytes added past the end

    bool refill();  // at least 56 bits afterwards; false once a bit past the end was consumed
    bool refillAtEnd();
    void consume(uint32_t n) {
      bits >>= n;
      count -= n;
    }
    uint32_t take(uint32_t n) {
      const uint32_t v = uint32_t(bits & ((uint64_t(1) << n) - 1));
      consume(n);
      return v;
    }
    bool tookPastEnd() const { return count < 8 * overrun; }
  };

  Status step();
  Status finish() const { return stream_.tookPastEnd() ? Status::Failed : Status::Done; }
  bool readZlibHeader();
  bool startBlock();
  bool startStored();
  bool readDynamicTables();
  Step copyStored();
  Step huffmanBlock();
  Step lastSymbols(BitStream& s, uint8_t*& out);

  BitStream stream_;
  size_t remaining_;  // output bytes still to come
  Mode mode_ = Mode::Header;
  bool lastBlock_ = false;
  uint32_t storedLeft_ = 0;
  // The current window of run().
  uint8_t* start_ = nullptr;
  uint8_t* out_ = nullptr;
  uint8_t* end_ = nullptr;  // the window's limit or the end of the output, whichever is first
  bool final_ = false;      // the end of the output lies in this window
  inflate_fast::Loop loop_;
  uint32_t literals_[huffman::kLiteralTableSize];
  uint32_t distances_[huffman::kDistanceTableSize];
};

// The whole stream into `out`. Succeeds when the stream fills `out` completely (data beyond that
// is not looked at).
bool inflateZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                 inflate_fast::Loop loop = inflate_fast::chosen());

}  // namespace ovra::images
