#include "viewer/sound/mp3_frame.h"

#include <gtest/gtest.h>

#include "tests/unit/viewer/sound/mp3_builder.h"

namespace ovra::viewer::sound {
namespace {

using namespace mp3_builder;

const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The three bytes after the FF of a header, and what the viewer reads from them: every bit rate
// and sample rate index gives a value, the padding and private bits change nothing.
TEST(Mp3FrameHeader, HeaderCases) {
  constexpr auto kMpeg1 = MpegVersion::Mpeg1;
  constexpr auto kMpeg2 = MpegVersion::Mpeg2;
  const struct {
    const char* what;
    uint8_t b1, b2, b3;
    MpegVersion version;
    uint32_t sampleRate;
    uint32_t bytesPerSecond;
    ChannelMode channels;
  } cases[] = {
      {"MPEG-1 128 kbit/s 44.1 kHz", 0xFB, 0x90, 0x40, kMpeg1, 44100, 16000, ChannelMode::JointStereo},
      {"MPEG-1 with CRC 320 kbit/s 48 kHz padded", 0xFA, 0xE6, 0x00, kMpeg1, 48000, 40000, ChannelMode::Stereo},
      {"MPEG-1 32 kbit/s 32 kHz mono", 0xFB, 0x18, 0xC0, kMpeg1, 32000, 4000, ChannelMode::Mono},
      {"MPEG-1 sample rate index 3", 0xFB, 0x9C, 0x80, kMpeg1, 32000, 16000, ChannelMode::DualChannel},
      {"MPEG-1 bit rate index 0", 0xFB, 0x00, 0x00, kMpeg1, 44100, 2000, ChannelMode::Stereo},
      {"MPEG-1 bit rate index 15", 0xFA, 0xF0, 0xC0, kMpeg1, 44100, 48000, ChannelMode::Mono},
      {"MPEG-2 8 kbit/s 16 kHz mono", 0xF3, 0x18, 0xC0, kMpeg2, 16000, 1000, ChannelMode::Mono},
      {"MPEG-2 with CRC 160 kbit/s 24 kHz", 0xF2, 0xE4, 0x40, kMpeg2, 24000, 20000, ChannelMode::JointStereo},
      {"MPEG-2 64 kbit/s 22.05 kHz private bit", 0xF3, 0x81, 0x00, kMpeg2, 22050, 8000, ChannelMode::Stereo},
      {"MPEG-2 sample rate index 3", 0xF3, 0x5C, 0xC0, kMpeg2, 16000, 5000, ChannelMode::Mono},
      {"MPEG-2 bit rate index 0", 0xF2, 0x00, 0x00, kMpeg2, 22050, 500, ChannelMode::Stereo},
      {"MPEG-2 bit rate index 15", 0xF3, 0xF4, 0x80, kMpeg2, 24000, 24000, ChannelMode::DualChannel},
  };
  for (const auto& c : cases) {
    const uint8_t header[4] = {0xFF, c.b1, c.b2, c.b3};
    Mp3Frame frame;
    ASSERT_TRUE(parseMp3FrameHeader(header, frame)) << c.what;
    EXPECT_EQ(frame.version, c.version) << c.what;
    EXPECT_EQ(frame.sampleRate, c.sampleRate) << c.what;
    EXPECT_EQ(frame.averageBytesPerSecond, c.bytesPerSecond) << c.what;
    EXPECT_EQ(frame.channels, c.channels) << c.what;
  }
}

// Every bit rate and sample rate of the two versions, with each channel mode and padding, read back
// as the tables give them.
TEST(Mp3FrameHeader, EveryHeaderReadsAsTheTablesSay) {
  const struct {
    Version version;
    const int* kbps;
    const int* rates;
    MpegVersion expected;
  } tables[] = {{Mpeg1, kMpeg1Kbps, kMpeg1Rates, MpegVersion::Mpeg1}, {Mpeg2, kLowKbps, kMpeg2Rates, MpegVersion::Mpeg2}};
  int checked = 0;
  for (const auto& t : tables) {
    for (int b = 0; b <= 15; ++b) {
      for (int r = 0; r < 3; ++r) {
        for (int mode = 0; mode < 4; ++mode) {
          for (bool padding : {false, true}) {
            const FrameSpec f{t.version, t.kbps[b], t.rates[r], Mode(mode), padding};
            Mp3Frame frame;
            ASSERT_TRUE(parseMp3FrameHeader(bytes(header(f)), frame)) << t.version << " " << b << " " << r;
            EXPECT_EQ(frame.version, t.expected);
            EXPECT_EQ(frame.averageBytesPerSecond, uint32_t(f.kbps) * 125);
            EXPECT_EQ(frame.sampleRate, uint32_t(f.sampleRate));
            EXPECT_EQ(frame.channels, ChannelMode(mode));
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_EQ(checked, 2 * 16 * 3 * 4 * 2);
}

// Only FF FB, FF FA, FF F3 and FF F2 start a frame: not Layer I or II (FF FF, FF FD), MPEG-2.5
// (FF E3), a reserved version (FF EB) or layer (FF F9), whatever the bytes after them.
TEST(Mp3FrameHeader, OnlyFourSyncPairsStartAFrame) {
  int frames = 0;
  for (int b0 : {0xFF, 0xFE, 0x7F}) {
    for (int b1 = 0; b1 < 256; ++b1) {
      const uint8_t header[4] = {uint8_t(b0), uint8_t(b1), 0x90, 0x00};
      Mp3Frame frame;
      const bool expected = b0 == 0xFF && (b1 == 0xFB || b1 == 0xFA || b1 == 0xF3 || b1 == 0xF2);
      EXPECT_EQ(parseMp3FrameHeader(header, frame), expected) << b0 << " " << b1;
      frames += expected;
    }
  }
  EXPECT_EQ(frames, 4);
}

TEST(Id3v2Tag, SizeFromItsHeader) {
  EXPECT_EQ(id3v2TagSize(bytes(id3v2(4086)), 4096), 4096u);
  EXPECT_EQ(id3v2TagSize(bytes(id3v2(300000)), 300010), 300010u);  // syncsafe bytes above 127
  EXPECT_EQ(id3v2TagSize(bytes(id3v2(100, "", true)), 120), 120u);  // with its footer
  std::string bad = id3v2(100);
  bad[8] = char(0x80);  // not syncsafe
  EXPECT_EQ(id3v2TagSize(bytes(bad), bad.size()), 0u);
  EXPECT_EQ(id3v2TagSize(bytes("ID3\x03"), 4), 0u);  // cut short
  EXPECT_EQ(id3v2TagSize(bytes(frames({Mpeg1, 128, 44100, Stereo, false}, 1)), 417), 0u);
}

}  // namespace
}  // namespace ovra::viewer::sound
