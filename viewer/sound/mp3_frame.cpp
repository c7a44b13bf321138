#include "viewer/sound/mp3_frame.h"

namespace ovra::viewer::sound {
namespace {

// Bit rates in kbit/s by the header's index 1 to 14; index 0 (free format) and 15 (forbidden) are
// not frames the decoder can follow.
constexpr uint16_t kMpeg1BitRates[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr uint16_t kMpeg2BitRates[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr uint32_t kMpeg1SampleRates[3] = {44100, 48000, 32000};

constexpr uint8_t kLayer3 = 1;  // the layer bits: 3 is Layer I, 2 Layer II, 1 Layer III

// The version bits of the second header byte: 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1.
bool versionOf(uint8_t bits, MpegVersion& version) {
  switch (bits) {
    case 3: version = MpegVersion::Mpeg1; return true;
    case 2: version = MpegVersion::Mpeg2; return true;
    case 0: version = MpegVersion::Mpeg25; return true;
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

// The frame at `next` belongs to the same stream as `frame`: same version and sample rate.
bool continues(const Mp3Frame& frame, const uint8_t* next) {
  Mp3Frame following;
  return parseMp3FrameHeader(next, following) && following.version == frame.version &&
         following.sampleRate == frame.sampleRate;
}

}  // namespace

bool parseMp3FrameHeader(const uint8_t* p, Mp3Frame& frame) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  if (!versionOf(uint8_t(p[1] >> 3 & 3), frame.version) || (p[1] >> 1 & 3) != kLayer3) return false;
  const unsigned bitRateIndex = p[2] >> 4;
  const unsigned sampleRateIndex = p[2] >> 2 & 3;
  if (bitRateIndex == 0 || bitRateIndex == 15 || sampleRateIndex == 3) return false;
  const bool mpeg1 = frame.version == MpegVersion::Mpeg1;
  frame.bitRate = uint32_t(mpeg1 ? kMpeg1BitRates[bitRateIndex] : kMpeg2BitRates[bitRateIndex]) * 1000;
  const unsigned divisor = mpeg1 ? 1 : frame.version == MpegVersion::Mpeg2 ? 2 : 4;
  frame.sampleRate = kMpeg1SampleRates[sampleRateIndex] / divisor;
  frame.padding = (p[2] & 0x02) != 0;
  frame.channels = ChannelMode(p[3] >> 6);
  // 1,152 samples per frame for MPEG-1, 576 for the lower sample rates; the padding slot is a byte.
  const uint32_t samplesPerFrame = mpeg1 ? 1152 : 576;
  frame.length = samplesPerFrame / 8 * frame.bitRate / frame.sampleRate + (frame.padding ? 1 : 0);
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
    if (!parseMp3FrameHeader(data + at, frame)) continue;
    if (size - at < frame.length + kFrameHeaderSize || continues(frame, data + at + frame.length)) {
      offset = at;
      return true;
    }
  }
  return false;
}

}  // namespace ovra::viewer::sound
