#pragma once
// Loading a picture candidate: its format from its first bytes, the decoder that format takes, the
// transparency finishing, and the zoom and place it opens with. A picture lives in its block until
// the next load.

#include <cstdint>
#include <string>

#include "platform/dib_factory.h"
#include "platform/file_system.h"
#include "platform/heap.h"
#include "platform/picture_loader.h"
#include "platform/this_process.h"
#include "viewer/images/picture_block.h"
#include "viewer/images/picture_format.h"
#include "viewer/images/picture_view.h"
#include "viewer/images/system_picture.h"

namespace ovra::images {

// The picture shown in the graphic view: one record, owned by the picture code.
struct PictureState {
  PictureBlock block;
  PictureFormat format{"    ", PictureDecoder::Tga};
  PictureView view;
  bool loaded = false;
};

// What a load needs of the system.
struct PictureServices {
  platform::Heap& heap;
  platform::FileSystem& files;
  platform::SystemPictureLoader& system;
  RiskyCallBracket& bracket;
  platform::DibFactory& dibs;
  void* window;  // whose device context the PNG bitmap is made on
  platform::ThisProcess* process = nullptr;  // raised above normal during the load; none: left alone
};

// The work area the picture opens in.
struct PictureArea {
  int width = 0;   // pixels
  int height = 0;
  uint32_t background = 0;  // the scheme's work-area background, 0xRRGGBB
  bool dcBrushKey = true;   // every NT system: the key gray goes through the DC brush
};

// The file as the loader has it: its first `loaded` bytes (at most the file window) and its names.
struct PictureFile {
  const uint8_t* bytes;
  uint32_t loaded;
  uint32_t size;
  const std::u16string& pathWide;
  const std::string& pathUtf8;
  const char* extension;  // three letters, upper case
};

// Frees the previous picture, decodes this one and opens it at its initial zoom, centered, at
// raised priority (picture_priority.h). False (nothing held) for a picture that cannot be shown;
// the caller shows the file as Dump.
bool loadPicture(PictureState& state, PictureServices& services, const PictureFile& file,
                 const PictureArea& area);

// Gives the picture's block back (the next load, or shutdown).
void releasePicture(PictureState& state);

}  // namespace ovra::images
