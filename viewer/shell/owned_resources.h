#pragma once
// What the viewer holds, bit by bit, so that the shutdown releases exactly that.

#include <cstdint>

namespace ovra::viewer::shell {

enum OwnedResource : uint32_t {
  kOwnsScreenBitmap = 0x0001,
  kOwnsFileWindow = 0x0002,       // the 40,497,152-byte buffer
  kOwnsSecondScreenBuffer = 0x0004,
  kOwnsImageBuffer = 0x0008,
  kOwnsZbarHandle = 0x0010,
  kOwnsComSendFile = 0x0020,
  kOwnsComCaptureFile = 0x0040,
  kOwnsSelectedFile = 0x0080,
  kOwnsComPort = 0x0100,
  kOwnsOutputFile = 0x0800,
  kOwnsTimer = 0x1000,
  kOwnsWorkBuffer = 0x2000,       // the 12,288,000-byte buffer
  kOwnsTransformInput = 0x4000,
  kOwnsTransformOutput = 0x8000,
};

}  // namespace ovra::viewer::shell
