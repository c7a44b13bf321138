#pragma once
// The five PNG row filters (None, Sub, Up, Average, Paeth), undone.

#include <cstddef>
#include <cstdint>

namespace ovra::images {

// Bytes that `out` and `prior` must have beyond `size`: pixels of three bytes are read and written
// four bytes at a time.
constexpr size_t kFilterSlack = 1;

// Unfilters `size` bytes of `row` into `out`, given the previous unfiltered row of the same pass
// (`prior`, all zeros for the first row) and the bytes per complete pixel (`bpp`, at least 1).
// False for a filter type other than 0..4.
bool unfilterRow(uint8_t filter, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size,
                 uint32_t bpp);

}  // namespace ovra::images
