#pragma once
// Finding the sound in a RIFF WAVE file: the "RIFF" chunk of form type "WAVE", inside it the
// "fmt " chunk (the format block the wave output device is opened with) and, after it, the "data"
// chunk. Chunks are searched the way the system's multimedia file functions descend into a RIFF
// file: other chunks are skipped by their size, padded to an even length, and only chunks that
// start inside their parent count.

#include <cstdint>

#include "platform/file_system.h"

namespace ovra::soundplayer {

// Room for the format blocks in use (PCM, WAVEFORMATEX, extensible, ADPCM with its coefficients,
// MPEG Layer III, ...); a larger "fmt " chunk is refused rather than read.
constexpr uint32_t kFormatCapacity = 1024;

struct WaveFile {
  // The "fmt " chunk's content; the bytes after it stay zero, so a block shorter than a
  // WAVEFORMATEX reads as one without extra bytes.
  alignas(8) uint8_t format[kFormatCapacity] = {};
  uint32_t formatSize = 0;
  uint64_t dataOffset = 0;  // where the "data" chunk's content starts
  uint32_t dataSize = 0;    // as the chunk declares it; the file may hold fewer bytes
};

// False when the file has no RIFF "WAVE" form, no "fmt " or no "data" chunk after it, a format
// block that cannot be read whole or that declares more extra bytes than it holds.
bool readWaveFile(platform::File& file, WaveFile& wave);

// nAvgBytesPerSec and nBlockAlign of the format block.
uint32_t averageBytesPerSecond(const WaveFile& wave);
uint16_t blockAlignment(const WaveFile& wave);

}  // namespace ovra::soundplayer
