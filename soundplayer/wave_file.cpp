#include "soundplayer/wave_file.h"

#include <limits>

#include "common/byte_reader.h"

namespace ovra::soundplayer {
namespace {

constexpr uint32_t fourcc(const char (&code)[5]) {
  return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 |
         uint32_t(uint8_t(code[2])) << 16 | uint32_t(uint8_t(code[3])) << 24;
}

constexpr uint32_t kRiff = fourcc("RIFF");
constexpr uint32_t kWave = fourcc("WAVE");
constexpr uint32_t kFmt = fourcc("fmt ");
constexpr uint32_t kData = fourcc("data");
constexpr uint32_t kChunkHeadSize = 8;
constexpr uint64_t kNoParentEnd = std::numeric_limits<uint64_t>::max();

// WAVEFORMATEX: the fields read here, and its size up to and with cbSize.
constexpr uint32_t kFormatTagOffset = 0;
constexpr uint32_t kAverageBytesOffset = 8;
constexpr uint32_t kBlockAlignOffset = 12;
constexpr uint32_t kExtraSizeOffset = 16;
constexpr uint32_t kFormatHeadSize = 18;
constexpr uint16_t kFormatPcm = 1;

struct Chunk {
  uint32_t size = 0;
  uint64_t dataOffset = 0;
};

// Looks for the chunk `id` from `from` on, among the chunks that start before `parentEnd`. With a
// form type (for "RIFF"), the chunk must carry it in its first four bytes.
bool findChunk(platform::File& file, uint64_t from, uint64_t parentEnd, uint32_t id,
               uint32_t formType, Chunk& found) {
  uint64_t at = from;
  while (at < parentEnd) {
    uint8_t head[kChunkHeadSize + 4];
    uint32_t got = 0;
    if (!file.seek(at) || !file.read(head, sizeof head, got) || got < kChunkHeadSize) return false;
    ByteReader in(head, got);
    const uint32_t size = in.u32At(4);
    const bool formMatches = formType == 0 || in.u32At(8) == formType;
    if (in.u32At(0) == id && formMatches) {
      found = Chunk{size, at + kChunkHeadSize};
      return true;
    }
    at += kChunkHeadSize + uint64_t(size) + (size & 1);
  }
  return false;
}

// The whole "fmt " chunk into the format block. Outside PCM the device reads cbSize extra bytes
// after the block's head, so those bytes must be part of the chunk.
bool readFormat(platform::File& file, const Chunk& fmt, WaveFile& wave) {
  uint32_t got = 0;
  if (fmt.size > kFormatCapacity || !file.seek(fmt.dataOffset) ||
      !file.read(wave.format, fmt.size, got) || got != fmt.size) {
    return false;
  }
  wave.formatSize = fmt.size;
  ByteReader in(wave.format, sizeof wave.format);
  const bool pcm = in.u16At(kFormatTagOffset) == kFormatPcm;
  const uint32_t extra = in.u16At(kExtraSizeOffset);
  return pcm || fmt.size < kFormatHeadSize || kFormatHeadSize + extra <= fmt.size;
}

}  // namespace

bool readWaveFile(platform::File& file, WaveFile& wave) {
  wave = WaveFile{};
  Chunk riff, fmt, data;
  if (!findChunk(file, 0, kNoParentEnd, kRiff, kWave, riff)) return false;
  const uint64_t riffEnd = riff.dataOffset + riff.size;
  if (!findChunk(file, riff.dataOffset + 4, riffEnd, kFmt, 0, fmt)) return false;
  if (!readFormat(file, fmt, wave)) return false;
  const uint64_t afterFormat = fmt.dataOffset + fmt.size + (fmt.size & 1);
  if (!findChunk(file, afterFormat, riffEnd, kData, 0, data)) return false;
  wave.dataOffset = data.dataOffset;
  wave.dataSize = data.size;
  return true;
}

uint32_t averageBytesPerSecond(const WaveFile& wave) {
  return ByteReader(wave.format, sizeof wave.format).u32At(kAverageBytesOffset);
}

uint16_t blockAlignment(const WaveFile& wave) {
  return ByteReader(wave.format, sizeof wave.format).u16At(kBlockAlignOffset);
}

}  // namespace ovra::soundplayer
