#include "viewer/viewing/selected_file_crc.h"

#include "common/crc32.h"
#include "viewer/viewing/selected_file.h"

namespace ovra::viewer::viewing {
namespace {

screen::CrcDisplay crcDisplay(const FileViewState& view) {
  switch (view.crcState) {
    case CrcRunning:
    case CrcReady: return screen::CrcDisplay::Computing;
    case CrcDone: return screen::CrcDisplay::Done;
    default: return screen::CrcDisplay::None;
  }
}

}  // namespace

screen::RedrawFlags crcStep(SelectedFileCrc& crc, FileViewState& view, platform::FileSystem& files,
                            uint8_t* workBuffer, bool viewMode) {
  const screen::CrcDisplay shownBefore = crcDisplay(view);
  const bool starting = view.crcState != CrcRunning;
  if (starting) {
    view.crcState = CrcNone;
    if (!viewMode) return 0;  // no CRC field outside View mode: a ready computation is dropped
    view.crcState = CrcRunning;
    crc.crcRunning = 0;
    crc.crcPosition = 0;
  }
  const uint64_t start = crc.crcPosition;
  uint64_t size = 0;
  const uint8_t status = readSelectedChunk(view, files, crc.crcPosition, workBuffer, kChunkBytes, &size);
  const uint64_t got = crc.crcPosition - start;
  // A file that vanished, cannot be read or is empty has no CRC; neither has one whose size
  // changed between two chunks: the bytes summed then belong to no version of the file.
  const bool changed = !starting && size != crc.crcFileSize;
  if (status == ChunkOpenFailed || status == ChunkReadFailed || status == ChunkEmpty || changed) {
    view.crcState = CrcNone;
  } else {
    crc.crcFileSize = size;
    crc.crcRunning = crc32Update(crc.crcRunning, workBuffer, size_t(got));
    if (got != kChunkBytes) {  // a short read is the end of the file
      crc.crcValue = crc.crcRunning;
      view.crcState = CrcDone;
      view.trimWorkingSetRequested = true;  // the chunks are no longer needed in memory
    }
  }
  // The value changes only as the computation ends, which changes the display too.
  return crcDisplay(view) != shownBefore ? screen::kRedrawBottomLines : 0;
}

screen::RedrawFlags memorizeCrc(SelectedFileCrc& crc, const FileViewState& view) {
  if (view.crcState != CrcDone) return 0;
  crc.crcMemorized = crc.crcValue;
  return screen::kRedrawBottomLines;
}

void showCrcField(const SelectedFileCrc& crc, const FileViewState& view, screen::ControlLineInputs& in) {
  in.crc = crcDisplay(view);
  in.crcValue = crc.crcValue;
  in.crcMatchesSaved = crc.crcValue == crc.crcMemorized;
}

}  // namespace ovra::viewer::viewing
