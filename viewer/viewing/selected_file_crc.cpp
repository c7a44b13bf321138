#include "viewer/viewing/selected_file_crc.h"

#include <cstdio>

#include "common/crc32.h"
#include "viewer/viewing/selected_file.h"

namespace ovra::viewer::viewing {

screen::RedrawFlags crcStep(SelectedFileCrc& crc, FileViewState& view, platform::FileSystem& files,
                            uint8_t* workBuffer, bool viewMode) {
  const std::string fieldBefore = crcFieldText(crc, view);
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
    }
  }
  return crcFieldText(crc, view) != fieldBefore ? screen::kRedrawBottomLines : 0;
}

screen::RedrawFlags memorizeCrc(SelectedFileCrc& crc, const FileViewState& view) {
  if (view.crcState != CrcDone) return 0;
  crc.crcMemorized = crc.crcValue;
  return screen::kRedrawBottomLines;
}

std::string crcFieldText(const SelectedFileCrc& crc, const FileViewState& view) {
  switch (view.crcState) {
    case CrcRunning:
    case CrcReady: return "crc...";
    case CrcDone: {
      char text[13];
      std::snprintf(text, sizeof text, "crc%c%08X", crc.crcValue == crc.crcMemorized ? '=' : ' ',
                    unsigned(crc.crcValue));
      return text;
    }
    default: return "";
  }
}

}  // namespace ovra::viewer::viewing
