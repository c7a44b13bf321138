#pragma once
// The start-up step in progress, as the four characters a failed start leaves in fail.dat.

#include <string>

#include "platform/file_system.h"

namespace ovra::viewer::shell {

enum class StartStage {
  Window,      // "wind": window class, window, module path
  Busy,        // "Qbsy": another viewer holds this folder, or zbar.dat cannot be made
  OsCheck,     // "wgOS": unknown system platform
  Memory,      // "mall": the large buffers
  NoHeartbeat, // "nowd": Ovra.wdw cannot be created
  ShortIni,    // "bini": Ovra.ini shorter than its record (it is deleted)
  BadIni,      // "Pini": a stored setting out of range
  Layout,      // "Pstw": the screen buffers
};

const char* stageTag(StartStage stage);

// fail.dat: the stage's four characters and CR LF, replacing any earlier report.
void writeFailReport(platform::FileSystem& files, const std::string& path, StartStage stage);

}  // namespace ovra::viewer::shell
