#pragma once
// The five PNG row filters (None, Sub, Up, Average, Paeth), undone: the portable form and the
// forms for newer x86 instructions (png_kernels.h chooses among them).

#include <cstddef>
#include <cstdint>

#include "common/x86_target.h"

namespace ovra::images {

// Bytes beyond `size` that every filtered row must have readable and every unfiltered row
// (`prior`, `out`) readable and writable: pixels are moved whole, several bytes at a time.
constexpr size_t kFilterSlack = 8;

// Unfilters `size` bytes of `row` into `out`, given the previous unfiltered row of the same pass
// (`prior`, all zeros for the first row) and the bytes per complete pixel (`bpp`, at least 1).
// False for a filter type other than 0..4.
using RowUnfilter = bool (*)(uint8_t filter, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size,
                             uint32_t bpp);

// Undoes Paeth on a group of consecutive rows (as many as the form takes, at most kMaxPaethRows)
// of `size` bytes without their filter bytes: rows[i] into outs[i], the row above the first being
// `prior`. False, with nothing written, for a pixel size the form does not serve.
constexpr size_t kMaxPaethRows = 8;
using PaethRowsUnfilter = bool (*)(const uint8_t* const* rows, const uint8_t* prior, uint8_t* const* outs,
                                   size_t size, uint32_t bpp);

bool unfilterRowPortable(uint8_t filter, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size,
                         uint32_t bpp);

#if defined(OVRA_X86)
// Sub, Average and Paeth a pixel at a time for pixels of 3, 4, 6 and 8 bytes, Up 16 bytes at a time.
bool unfilterRowSse2(uint8_t filter, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size,
                     uint32_t bpp);
// Paeth on four rows at once (AVX2) or eight (AVX-512) for pixels of 3 and 4 bytes, each row one
// pixel behind the one above.
bool paethRowsAvx2(const uint8_t* const* rows, const uint8_t* prior, uint8_t* const* outs, size_t size,
                   uint32_t bpp);
bool paethRowsAvx512(const uint8_t* const* rows, const uint8_t* prior, uint8_t* const* outs, size_t size,
                     uint32_t bpp);
#endif

}  // namespace ovra::images
