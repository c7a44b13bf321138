#pragma once
// MP3 data made byte by byte from the frame header rules of MPEG audio Layer III (MPEG-1, MPEG-2
// and MPEG-2.5), and the RIFF header the viewer must put in front of it, for the tests.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "tests/unit/soundplayer/wave_builder.h"

namespace ovra::viewer::sound::mp3_builder {

using soundplayer::wave_builder::le16;
using soundplayer::wave_builder::le32;

enum Version { Mpeg1 = 1, Mpeg2 = 2, Mpeg25 = 25 };
enum Mode { Stereo = 0, JointStereo = 1, DualChannel = 2, Mono = 3 };

struct FrameSpec {
  Version version;
  int kbps;
  int sampleRate;
  Mode mode;
  bool padding;
};

// The standard's tables by index 1 to 14, and for index 0 (free format) and 15 (forbidden) the
// rates the viewer declares for them.
constexpr int kMpeg1Kbps[] = {16, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr int kLowKbps[] = {4, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192};
constexpr int kMpeg1Rates[] = {44100, 48000, 32000};
constexpr int kMpeg2Rates[] = {22050, 24000, 16000};
constexpr int kMpeg25Rates[] = {11025, 12000, 8000};

template <size_t N>
int indexOf(const int (&table)[N], int value) {
  return int(std::find(std::begin(table), std::end(table), value) - std::begin(table));
}

inline int versionBits(Version v) { return v == Mpeg1 ? 3 : v == Mpeg2 ? 2 : 0; }

inline std::string header(const FrameSpec& f) {
  const int bitRate = f.version == Mpeg1 ? indexOf(kMpeg1Kbps, f.kbps) : indexOf(kLowKbps, f.kbps);
  const int rate = f.version == Mpeg1 ? indexOf(kMpeg1Rates, f.sampleRate)
                   : f.version == Mpeg2 ? indexOf(kMpeg2Rates, f.sampleRate)
                                        : indexOf(kMpeg25Rates, f.sampleRate);
  // sync, version, layer III (01), no CRC; bit rate, sample rate, padding; channel mode
  return {'\xFF', char(0xE0 | versionBits(f.version) << 3 | 1 << 1 | 1),
          char(bitRate << 4 | rate << 2 | (f.padding ? 2 : 0)), char(f.mode << 6)};
}

// 1,152 samples a frame for MPEG-1, 576 for the others; a slot is one byte.
inline uint32_t frameLength(const FrameSpec& f) {
  const int samples = f.version == Mpeg1 ? 1152 : 576;
  return uint32_t(samples / 8 * f.kbps * 1000 / f.sampleRate + (f.padding ? 1 : 0));
}

// Frames whose bodies hold no sync pattern.
inline std::string frames(const FrameSpec& f, int count) {
  std::string body(frameLength(f) - 4, '\x11');
  std::string out;
  for (int i = 0; i < count; ++i) out += header(f) + body;
  return out;
}

// An ID3v2 tag whose body is `body` padded with zeros to `bodySize` bytes; `footer` marks a
// version 4 tag with a footer.
inline std::string id3v2(uint32_t bodySize, const std::string& body = "", bool footer = false) {
  std::string size = {char(bodySize >> 21 & 0x7F), char(bodySize >> 14 & 0x7F), char(bodySize >> 7 & 0x7F),
                      char(bodySize & 0x7F)};
  std::string tag = std::string("ID3") + char(footer ? 4 : 3) + '\0' + char(footer ? 0x10 : 0) + size;
  tag += body + std::string(bodySize - body.size(), '\0');
  if (footer) tag += std::string("3DI") + char(4) + '\0' + char(0x10) + size;
  return tag;
}

// The RIFF header with the WAVE_FORMAT_MPEGLAYER3 block for MP3 data of `dataLength` bytes whose
// first frame is `f`: one channel for mono, else two.
inline std::string mpegLayer3Header(const FrameSpec& f, uint32_t dataLength) {
  return "RIFF" + le32(dataLength + 50) + "WAVE" + "fmt " + le32(30) + le16(0x55) + le16(f.mode == Mono ? 1 : 2) +
         le32(uint32_t(f.sampleRate)) + le32(uint32_t(f.kbps) * 1000 / 8) + le16(1) + le16(0) + le16(12) +
         le16(1) + le32(2) + le16(417) + le16(1) + le16(1393) + "data" + le32(dataLength);
}

}  // namespace ovra::viewer::sound::mp3_builder
