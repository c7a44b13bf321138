#pragma once
// A zlib (RFC 1950) stream of DEFLATE data (RFC 1951) inflated into a buffer whose size is known
// beforehand, as the PNG header tells it. Writes never pass the end of the buffer and matches never
// copy from before its start; the Adler-32 value at the end of the stream is not compared.

#include <cstddef>
#include <cstdint>

namespace ovra::images {

// Succeeds when the stream fills `out` completely (data beyond that is not looked at). Fails on a
// bad zlib header (method other than 8, window field above 7, preset dictionary, check bits),
// on any invalid DEFLATE data, and when the stream ends or the input runs out before `out` is full.
bool inflateZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

}  // namespace ovra::images
