/*
 * Turns a candidate file into a finished picture in the state's block. loadPicture picks the
 * format, and decode hands the file to one of four loaders, each of which allocates the block
 * itself once it knows the dimensions. On success the pixels are finished for transparency, zoomed
 * and centered, in that order. Small TGA and BMP files are decoded from the bytes already in
 * memory, while larger ones are read again by path.
 */
#include "viewer/images/picture_loading.h"

#include <cstring>

#include "viewer/images/direct_bmp.h"
#include "viewer/images/picture_priority.h"
#include "viewer/images/picture_transparency.h"
#include "viewer/images/png/png_decoder.h"
#include "viewer/images/tga_decoder.h"

namespace ovra::images {
namespace {

constexpr uint32_t kTgaSlack = 512;  // a TGA file may pass its pixels' size by this much

// Reads `size` bytes from `offset` of the file; false unless all of them arrived.
bool readFileBytes(platform::FileSystem& files, const std::u16string& path, uint64_t offset,
                   uint8_t* into, size_t size) {
  const auto file = files.openWide(path, platform::openMode(platform::AccessRead, platform::ShareReadWrite,
                                                            platform::Disposition::OpenExisting));
  if (!file || !file->seek(offset)) return false;
  size_t done = 0;
  while (done < size) {
    uint32_t got = 0;
    // A single read asks for at most 1 GiB, so the count fits the 32-bit parameter whatever the
    // total.
    const uint32_t wanted = uint32_t(std::min<size_t>(size - done, 0x40000000));
    // A read that succeeds with 0 bytes means the end of the file; going on would loop forever.
    if (!file->read(into + done, wanted, got) || got == 0) return false;
    done += got;
  }
  return true;
}

// The decoder's state for one file: its memory goes back on every way out.
struct PngSession {
  explicit PngSession(platform::Heap& heap) { pngInit(png, heap); }
  ~PngSession() { pngFree(png); }
  PngSession(const PngSession&) = delete;
  PngSession& operator=(const PngSession&) = delete;

  PngState png;
};

bool loadPng(PictureServices& services, const PictureFile& file, PictureBlock& block) {
  PngSession session(services.heap);
  PngState& png = session.png;
  // The pixel limit is tested between opening and decoding: the dimensions are known by then, and
  // an oversized picture costs no decode.
  if (!pngOpen(png, services.files, file.pathWide) || uint64_t(png.width) * png.height > kOwnDecoderPixels ||
      !pngDecode(png))
    return false;
  // Declared after the session, so the bitmap is given back before the decoder's memory. Its
  // pixels reach the block through readPixels.
  const platform::OwnedBitmap bitmap(services.dibs,
                                     pngMakeBitmap(png, services.dibs, services.window, kPngOwnFormat, false));
  if (!bitmap.get() || !allocatePictureBlock(block, services.heap, png.width, png.height)) return false;
  if (services.dibs.readPixels(services.window, bitmap.get(), int32_t(png.width), int32_t(png.height),
                               block.pixels()))
    return true;
  block.release();
  return false;
}

// A file larger than the file window is read whole into the block's tail and decoded from there
// into its front: the tail lies far enough behind the pixels that real data never catch up.
bool loadTga(PictureServices& services, const PictureFile& file, PictureBlock& block) {
  TgaHeader header;
  if (!readTgaHeader(file.bytes, file.loaded, header)) return false;
  const uint64_t pixelBytes = uint64_t(header.width) * header.height * 4;
  // This limit also keeps the tail inside the block: the file is at most pixelBytes + 512 long,
  // the block pixelBytes * 3 / 2 + 768.
  if (file.size > pixelBytes + kTgaSlack) return false;
  if (!allocatePictureBlock(block, services.heap, header.width, header.height)) return false;
  bool decoded;
  if (file.size <= file.loaded) {
    decoded = decodeTga(file.bytes, file.size, header, block.pixels(), false);
  } else {
    // For a 100 x 100 picture the block has 60768 bytes, so a 40512-byte file starts at 20256,
    // inside the pixel area that the decode fills from the front. The tail can also cover the
    // second header, which zoomOut writes anew whenever it makes a scaled copy.
    uint8_t* tail = block.bytes + block.size - file.size;
    decoded = readFileBytes(services.files, file.pathWide, 0, tail, file.size) &&
              readTgaHeader(tail, file.size, header) &&
              decodeTga(tail, file.size, header, block.pixels(), true);
  }
  if (!decoded) block.release();
  return decoded;
}

bool loadDirectBmp(PictureServices& services, const PictureFile& file, PictureBlock& block) {
  DirectBmp bmp;
  if (!readDirectBmp(file.bytes, file.loaded, file.size, bmp) ||
      !allocatePictureBlock(block, services.heap, bmp.width, bmp.height))
    return false;
  uint8_t* pixels = reinterpret_cast<uint8_t*>(block.pixels());
  const size_t bytes = block.pixelBytes();
  bool copied = true;
  // What counts is whether the pixels end within the loaded bytes; data after them in the file is
  // ignored.
  if (kDirectBmpDataOffset + bytes <= file.loaded) {
    std::memcpy(pixels, file.bytes + kDirectBmpDataOffset, bytes);
  } else {
    copied = readFileBytes(services.files, file.pathWide, kDirectBmpDataOffset, pixels, bytes);
  }
  if (!copied) {
    block.release();
    return false;
  }
  // The block holds bottom-up rows, so a top-down file is turned over once its pixels are
  // complete.
  if (bmp.topDown) flipRows(block.pixels(), bmp.width, bmp.height);
  return true;
}

bool decode(PictureServices& services, const PictureFile& file, const PictureFormat& format,
            const PictureArea& area, PictureBlock& block) {
  switch (format.decoder) {
    case PictureDecoder::Png:
      return loadPng(services, file, block);
    case PictureDecoder::Tga:
      return loadTga(services, file, block);
    case PictureDecoder::DirectBmp:
      return loadDirectBmp(services, file, block);
    case PictureDecoder::System:
      break;
  }
  // The system loader works from the path, not the loaded bytes, and gets the brush choice because
  // finishTransparency must later look for the same key gray.
  return loadWithSystem(services.system, services.bracket, services.heap, file.pathWide, file.pathUtf8,
                        area.dcBrushKey, block);
}

}  // namespace

bool loadPicture(PictureState& state, PictureServices& services, const PictureFile& file,
                 const PictureArea& area) {
  // Constructed first and destroyed last, so the raised priority covers the release, the decode
  // and the first zoom, and ends on the failure return too.
  const RaisedPriority raised(services.process);
  // The old block goes before the new one is allocated, so two pictures are never held at once,
  // and a failed load leaves `loaded` false.
  releasePicture(state);
  state.format = decidePictureFormat(file.bytes, file.loaded, file.extension ? file.extension : "");
  if (!decode(services, file, state.format, area, state.block)) return false;
  PictureBlock& block = state.block;
  // This has to precede the zoom, because halving averages the finished colors and alpha into the
  // scaled copy.
  finishTransparency(block.pixels(), size_t(block.width) * block.height, state.format, area.background,
                     area.dcBrushKey);
  // This sets the shown width and height that placePicture centers, so the two calls cannot be
  // swapped.
  showZoomLevel(block, state.view, initialZoomLevel(block.width, block.height, uint32_t(area.height)));
  placePicture(state.view, area.width, area.height);
  state.loaded = true;
  return true;
}

// The format is left as it was; only the block, the view and the flag are reset.
void releasePicture(PictureState& state) {
  state.block.release();
  state.view = PictureView{};
  state.loaded = false;
}

}  // namespace ovra::images
