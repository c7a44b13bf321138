#include "viewer/sound/mp3_frame.h"

namespace ovra::viewer::sound {
namespace {

// Average bytes per second by the header's bit rate index: the Layer III bit rates of indexes 1
// to 14 divided by 8, and for index 0 (free format) and 15 (no valid rate) a value each all the
// same, so that any header gives the decoder a rate.
constexpr uint16_t kMpeg1BytesPerSecond[16] = {2000,  4000,  5000,  6000,  7000,  8000,  10000, 12000,
                                               14000, 16000, 20000, 24000, 28000, 32000, 40000, 48000};
constexpr uint16_t kMpeg2BytesPerSecond[16] = {500,  1000,  2000,  3000,  4000,  5000,  6000,  7000,
                                               8000, 10000, 12000, 14000, 16000, 18000, 20000, 24000};
// MPEG-1 sample rates by index; the index 3 (reserved) is read as 32 kHz. MPEG-2 halves them.
constexpr uint32_t kMpeg1SampleRates[4] = {44100, 48000, 32000, 32000};

// The second header byte: 0xF0 the rest of the sync, 0x08 MPEG-1 (clear: MPEG-2), 0x06 the layer
// (01 is Layer III), 0x01 no CRC. Only these four of its values start a frame.
bool versionOf(uint8_t b1, MpegVersion& version) {
  switch (b1) {
    case 0xFB:
    case 0xFA: version = MpegVersion::Mpeg1; return true;
    case 0xF3:
    case 0xF2: version = MpegVersion::Mpeg2; return true;
    default: return false;
  }
}

// A syncsafe integer: four bytes of seven bits each.
bool syncsafe(const uint8_t* p, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] & 0x80) return false;
    value = value << 7 | p[i];
  }
  return true;
}

}  // namespace

bool parseMp3FrameHeader(const uint8_t* p, Mp3Frame& frame) {
  if (p[0] != 0xFF || !versionOf(p[1], frame.version)) return false;
  const bool mpeg1 = frame.version == MpegVersion::Mpeg1;
  const unsigned bitRateIndex = p[2] >> 4;
  frame.averageBytesPerSecond = mpeg1 ? kMpeg1BytesPerSecond[bitRateIndex] : kMpeg2BytesPerSecond[bitRateIndex];
  frame.sampleRate = kMpeg1SampleRates[p[2] >> 2 & 3] / (mpeg1 ? 1 : 2);
  frame.channels = ChannelMode(p[3] >> 6);
  return true;
}

size_t id3v2TagSize(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 10;
  if (size < kHeader || data[0] != 'I' || data[1] != 'D' || data[2] != '3') return 0;
  if (data[3] == 0xFF || data[4] == 0xFF) return 0;
  uint32_t body = 0;
  if (!syncsafe(data + 6, body)) return 0;
  const bool footer = (data[5] & 0x10) != 0;
  return kHeader + body + (footer ? kHeader : 0);
}

bool findFirstMp3Frame(const uint8_t* data, size_t size, size_t searchWindow, size_t& offset,
                       Mp3Frame& frame) {
  const size_t start = id3v2TagSize(data, size);
  if (start >= size) return false;
  const size_t end = size - start < searchWindow ? size : start + searchWindow;
  for (size_t at = start; at < end && size - at >= kFrameHeaderSize; ++at) {
    if (parseMp3FrameHeader(data + at, frame)) {
      offset = at;
      return true;
    }
  }
  return false;
}

}  // namespace ovra::viewer::sound
