#pragma once
// Everything the portable logic asks of the system, one interface per concern. The programs pass
// the Win32 implementation (platform/win32), the native tests the fake one (platform/fake).
// Later concerns (serial port) join this record as members of their own interface type.

#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/desktop.h"
#include "platform/dib_factory.h"
#include "platform/file_system.h"
#include "platform/heap.h"
#include "platform/key_state.h"
#include "platform/picture_loader.h"
#include "platform/processes.h"
#include "platform/this_process.h"

namespace ovra::platform {

struct Os {
  FileSystem& files;
  Clock& clock;
  Processes& processes;
  CodePages& codePages;
  KeyState& keyState;  // a program without a keyboard of its own passes a NoKeyState
  Desktop& desktop;    // a program without windows passes a NoDesktop
  // The viewer's pictures: memory of their own, bitmaps and the system picture loader; none: every
  // picture is shown as Dump.
  Heap* heap = nullptr;
  DibFactory* dibs = nullptr;
  SystemPictureLoader* pictures = nullptr;
  ThisProcess* self = nullptr;  // the viewer's own process, its priority raised while a picture loads
};

}  // namespace ovra::platform
