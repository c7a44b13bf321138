#pragma once
// Pictures through the system loader: loaded and drawn upright on a key-gray canvas inside the
// watchdog's bracket, then read back into the picture block.

#include <cstdint>
#include <string>

#include "platform/heap.h"
#include "platform/picture_loader.h"
#include "viewer/images/picture_block.h"

namespace ovra::images {

// The watchdog's protection of a call that may hang or crash: enter() says which file is being
// loaded (false: the call must not be made), leave() says the call is over.
class RiskyCallBracket {
 public:
  virtual ~RiskyCallBracket() = default;
  virtual bool enter(const std::string& pathUtf8) = 0;
  virtual void leave() = 0;
};

// Loads the file into a new `block`. The bracket covers the load and the drawing, since drawing a
// damaged metafile or a lazily decoded picture can hang as well; every way out leaves the bracket,
// releases what the system gave and ends COM. `dcBrushKey`: the canvas is filled through the DC
// brush (the key gray of picture_transparency.h).
bool loadWithSystem(platform::SystemPictureLoader& system, RiskyCallBracket& bracket,
                    platform::Heap& heap, const std::u16string& pathWide,
                    const std::string& pathUtf8, bool dcBrushKey, PictureBlock& block);

// HIMETRIC units to pixels at `perInch`, rounded to the nearest as MulDiv does.
int64_t himetricToPixels(int32_t himetric, int32_t perInch);

}  // namespace ovra::images
