#pragma once
// The CRC-32 of the selected file for the bottom line, summed in the background one chunk per tick
// so that a large file never blocks the window, and the "=" memory that lets the user compare
// files by moving ZTree's bar: a file whose CRC equals the memorized one is marked with "=".

#include <cstdint>

#include "platform/file_system.h"
#include "viewer/screen/control_line_inputs.h"
#include "viewer/screen/redraw_flags.h"
#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::viewing {

// The computation's progress; its state is `crcState` of the file view (the loader arms it with
// CrcReady, a new entry or a failed load turns it to CrcNone).
struct SelectedFileCrc {
  uint32_t crcRunning = 0;    // CRC of the bytes summed so far (0 before the first byte)
  uint64_t crcPosition = 0;   // file offset of the next chunk
  uint64_t crcFileSize = 0;   // the file's size when the pass began
  uint32_t crcValue = 0;      // the finished CRC of the selected file
  uint32_t crcMemorized = 0;  // saved by "=", kept across files for the whole run
};

// Whether the tick still has CRC work for this file (running or ready to start).
inline bool crcPending(const FileViewState& view) {
  return view.crcState == CrcRunning || view.crcState == CrcReady;
}

// One tick's piece: starts a ready computation (outside View mode, i.e. in Com mode, a ready one is
// dropped instead), sums the next chunk of the selected file through the work buffer and finishes
// at the end of the file. An unreadable, vanished or emptied file, or one whose size changed
// between chunks, drops the field. Returns the redraw bits: the bottom line whenever the field
// changed. The end of a pass asks for the working set to be trimmed (`trimWorkingSetRequested`).
screen::RedrawFlags crcStep(SelectedFileCrc& crc, FileViewState& view, platform::FileSystem& files,
                            uint8_t* workBuffer, bool viewMode);

// "=": memorizes a finished CRC for comparison; nothing while it is still being computed.
screen::RedrawFlags memorizeCrc(SelectedFileCrc& crc, const FileViewState& view);

// What the bottom line's CRC field shows: nothing without a CRC, "crc..." while it is computed, the
// value when done, marked "=" when it equals the memorized one. The control lines draw it.
void showCrcField(const SelectedFileCrc& crc, const FileViewState& view, screen::ControlLineInputs& in);

}  // namespace ovra::viewer::viewing
