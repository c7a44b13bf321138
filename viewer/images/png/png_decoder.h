#pragma once
// The viewer's own PNG decoder: reads a whole PNG file into heap memory, walks its chunks,
// inflates the image data with its own inflate, undoes the row filters and the Adam7 interlacing
// row by row as the rows come out of the inflate, and keeps the pixels in the layout of the
// Windows bitmap they become (png_layout.cpp). A tRNS chunk makes gray, truecolor and palette
// images blue-green-red-alpha, like truecolor with alpha; gray with alpha becomes opaque gray.
//
// Calling order: pngInit, pngOpen, (the caller checks width x height), pngDecode, pngMakeBitmap
// (any number of times), pngFree. Every call answers true (or a bitmap) for success and false
// (or null) for failure, with the reason in `error`; memory taken by a failing call is given back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dib_factory.h"
#include "platform/file_system.h"
#include "platform/heap.h"

namespace ovra::images {

enum PngError : uint32_t {
  kPngFileError = 4096,     // the file cannot be opened, sized or read
  kPngOutOfMemory = 4097,
  kPngInUse = 4098,         // pngOpen on a state that holds a file
  kPngBadData = 8192,       // not a PNG, a broken header or image data that cannot be decoded
  kPngUnsupported = 8193,   // a depth/color pair, critical chunk or method PNG does not allow
  kPngBadFormat = 8194,     // the requested bitmap format does not match the image
  kPngOutOfOrder = 8195,    // decode before open, bitmap before decode
  kPngBitmapFailed = 8198,  // the bitmap could not be created
};

enum PngStage : uint32_t { kPngFresh = 0, kPngOpened = 1, kPngDecoded = 2 };

// The layout of the image itself, the only format the picture view asks for.
constexpr int kPngOwnFormat = -1;

struct PngState {
  uint32_t width;
  uint32_t height;
  uint32_t error;
  uint32_t paletteCount;  // PLTE length / 3 of the first PLTE chunk
  uint8_t colorType;
  uint8_t bitDepth;
  uint8_t interlace;
  uint8_t* fileData;  // the whole file, on the heap
  uint32_t fileSize;
  const uint8_t* chunkCursor;  // chunk being examined while walking
  uint8_t* pixels;             // the decoded image: bitmap rows, top-down, on the heap
  uint32_t pixelsSize;
  const uint8_t* palette;    // PLTE data, in fileData
  const uint8_t* header;     // IHDR data, in fileData
  const uint8_t* firstData;  // the first IDAT chunk, in fileData
  const uint8_t* transparency;  // the data of the tRNS chunk that counts (png_transparency.h), in fileData
  uint32_t transparencyLength;
  uint32_t dataSize;         // image data at firstData + 8: every IDAT chunk's, joined by pngOpen
  uint32_t rowError;          // 0, or why the decoded rows cannot make a bitmap (a bad filter type)
  uint32_t ownsFile;
  uint32_t stage;            // PngStage
  platform::Heap* heap;      // where all memory comes from; kept by pngFree
};

void pngInit(PngState& state, platform::Heap& heap);

// Reads the file at `path` (ANSI code page) whole and parses its chunks.
bool pngOpen(PngState& state, platform::FileSystem& files, const std::string& path);
// The same by the file's UTF-16 path, which names any file the ANSI code page cannot spell.
bool pngOpen(PngState& state, platform::FileSystem& files, const std::u16string& path);
// The same from bytes already in memory (copied into the state's own file memory).
bool pngOpenBytes(PngState& state, const uint8_t* data, size_t size);

bool pngDecode(PngState& state);

// pngDecode with a chosen set of inner loops (png_kernels.h) instead of the fastest one, for the
// tests and the fuzz target that compare the sets.
struct PngKernels;
bool pngDecodeWith(PngState& state, const PngKernels& kernels);

// `format` is kPngOwnFormat or the bit count of the image's own layout; anything else gives 8194.
// With `separateBits` false the rows are copied into a DIB section; otherwise a device-dependent
// bitmap is made from them. `window` is the HWND whose device context
// is used. The bitmap belongs to the caller (DibFactory::destroy).
platform::BitmapHandle pngMakeBitmap(PngState& state, platform::DibFactory& dibs, void* window,
                                     int format, bool separateBits);

void pngFree(PngState& state);

// The two portable halves of pngMakeBitmap, for callers that keep the pixels in memory of their
// own: the bitmap header and palette, then the rows copied into `bits` (stride x height bytes).
bool pngBitmapInfo(PngState& state, int format, platform::BitmapInfo& info);
bool pngWriteBits(PngState& state, const platform::BitmapInfo& info, uint8_t* bits);

}  // namespace ovra::images
