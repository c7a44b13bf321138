#pragma once
// What a1.dat holds for a selected file: a WAV file byte for byte, or MP3 data from its first frame
// on behind a RIFF WAVE header whose format block (WAVE_FORMAT_MPEGLAYER3) lets the system's wave
// mapper decode it. Decided from the file's first piece and its size.

#include <cstddef>
#include <cstdint>

namespace ovra::viewer::sound {

constexpr uint64_t kMaxSoundFileSize = 100'000'000;
constexpr uint32_t kSoundPieceSize = 8'000'000;  // the file is read and copied in pieces of this size
constexpr size_t kMp3SearchWindow = 50'000;      // offsets tried for the first frame
constexpr size_t kWaveDataSearchEnd = 512;       // the "data" chunk's head starts at or before this
constexpr size_t kMpegLayer3HeaderSize = 58;

struct SoundFilePlan {
  uint32_t skip = 0;  // leading bytes of the file left out: the MP3 data before its first frame
  uint8_t header[kMpegLayer3HeaderSize] = {};
  size_t headerSize = 0;  // written before the file's bytes: 0 for a WAV file
};

// `piece` is the first min(fileSize, kSoundPieceSize) bytes of a file of `fileSize` bytes. False when
// the file is not played: empty or too large, a RIFF file that is no WAVE, a WAVE whose "data"
// chunk is missing, empty or declares more bytes than the file holds, or data without an MP3 frame.
bool planSoundFile(const uint8_t* piece, uint32_t pieceSize, uint64_t fileSize, SoundFilePlan& plan);

}  // namespace ovra::viewer::sound
