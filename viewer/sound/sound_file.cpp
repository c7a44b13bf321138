#include "viewer/sound/sound_file.h"

#include <cstring>

#include "viewer/sound/mp3_frame.h"

namespace ovra::viewer::sound {
namespace {

constexpr size_t kChunkHead = 8;
constexpr size_t kRiffHead = 12;  // "RIFF", its size, the form type

bool tagAt(const uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  put16(p, uint16_t(v));
  put16(p + 2, uint16_t(v >> 16));
}

// The chunks of the RIFF form are walked as the player will walk them: "fmt " must come before
// "data", whose head starts within the first 512 bytes; the data must hold at least one byte and
// no fewer than it declares.
bool waveIsPlayable(const uint8_t* piece, uint32_t pieceSize, uint64_t fileSize) {
  bool format = false;
  for (uint64_t at = kRiffHead; at <= kWaveDataSearchEnd && at + kChunkHead <= pieceSize;) {
    const uint8_t* head = piece + at;
    const uint32_t size = le32(head + 4);
    if (tagAt(head, "data")) {
      const uint64_t following = fileSize - (at + kChunkHead);
      return format && following > 0 && size <= following;
    }
    format = format || tagAt(head, "fmt ");
    at += kChunkHead + size + (size & 1);
  }
  return false;
}

// RIFF WAVE with one WAVE_FORMAT_MPEGLAYER3 block: the frame's channel count, sample rate and byte
// rate, and the fixed block size of a 128 kbit/s frame at 44.1 kHz. A mono stream is declared with
// one channel, where every other mode has two: the system's decoder is opened with this header,
// and a mono stream declared as two channels does not play right (a decoder that follows the
// stream, as Wine's does, hands two of its samples out as one stereo frame, at twice the speed).
void mpegLayer3Header(const Mp3Frame& frame, uint32_t dataLength, uint8_t* h) {
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, dataLength + 50);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 30);           // format block size
  put16(h + 20, 0x0055);       // MPEG Layer III
  put16(h + 22, frame.channels == ChannelMode::Mono ? 1 : 2);
  put32(h + 24, frame.sampleRate);
  put32(h + 28, frame.averageBytesPerSecond);
  put16(h + 32, 1);            // block alignment
  put16(h + 34, 0);            // bits per sample
  put16(h + 36, 12);           // extra format bytes
  put16(h + 38, 1);            // MPEG
  put32(h + 40, 2);            // padding off
  put16(h + 44, 417);          // block size
  put16(h + 46, 1);            // frames per block
  put16(h + 48, 1393);         // codec delay
  std::memcpy(h + 50, "data", 4);
  put32(h + 54, dataLength);
}

}  // namespace

bool planSoundFile(const uint8_t* piece, uint32_t pieceSize, uint64_t fileSize, SoundFilePlan& plan) {
  plan = SoundFilePlan{};
  if (fileSize == 0 || fileSize > kMaxSoundFileSize || pieceSize > fileSize) return false;
  if (pieceSize >= 4 && tagAt(piece, "RIFF")) {
    return pieceSize >= kRiffHead && tagAt(piece + 8, "WAVE") && waveIsPlayable(piece, pieceSize, fileSize);
  }
  size_t offset = 0;
  Mp3Frame frame;
  if (!findFirstMp3Frame(piece, pieceSize, kMp3SearchWindow, offset, frame)) return false;
  plan.skip = uint32_t(offset);
  plan.headerSize = kMpegLayer3HeaderSize;
  mpegLayer3Header(frame, uint32_t(fileSize - offset), plan.header);
  return true;
}

}  // namespace ovra::viewer::sound
