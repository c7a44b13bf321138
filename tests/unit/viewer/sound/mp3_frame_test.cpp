#include "viewer/sound/mp3_frame.h"

#include <gtest/gtest.h>

#include "tests/unit/viewer/sound/mp3_builder.h"

namespace ovra::viewer::sound {
namespace {

using namespace mp3_builder;

const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Every bit rate and sample rate of the three versions, with each channel mode and padding, read
// back as the standard's tables give them.
TEST(Mp3FrameHeader, EveryValidHeaderReadsAsTheTablesSay) {
  struct Table {
    Version version;
    const int* kbps;
    const int* rates;
    MpegVersion expected;
  };
  const Table tables[] = {{Mpeg1, kMpeg1Kbps, kMpeg1Rates, MpegVersion::Mpeg1},
                          {Mpeg2, kLowKbps, kMpeg2Rates, MpegVersion::Mpeg2},
                          {Mpeg25, kLowKbps, kMpeg25Rates, MpegVersion::Mpeg25}};
  int checked = 0;
  for (const Table& t : tables) {
    for (int b = 1; b <= 14; ++b) {
      for (int r = 0; r < 3; ++r) {
        for (int mode = 0; mode < 4; ++mode) {
          for (bool padding : {false, true}) {
            const FrameSpec f{t.version, t.kbps[b], t.rates[r], Mode(mode), padding};
            Mp3Frame frame;
            ASSERT_TRUE(parseMp3FrameHeader(bytes(header(f)), frame)) << t.version << " " << b << " " << r;
            EXPECT_EQ(frame.version, t.expected);
            EXPECT_EQ(frame.bitRate, uint32_t(f.kbps) * 1000);
            EXPECT_EQ(frame.averageBytesPerSecond(), uint32_t(f.kbps) * 125);
            EXPECT_EQ(frame.sampleRate, uint32_t(f.sampleRate));
            EXPECT_EQ(frame.channels, ChannelMode(mode));
            EXPECT_EQ(frame.padding, padding);
            EXPECT_EQ(frame.length, frameLength(f));
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_EQ(checked, 3 * 14 * 3 * 4 * 2);
}

// Frame lengths worked out by hand, as a check on the reference itself.
TEST(Mp3FrameHeader, KnownFrameLengths) {
  const struct {
    FrameSpec f;
    uint32_t length;
  } cases[] = {
      {{Mpeg1, 128, 44100, Stereo, false}, 417}, {{Mpeg1, 128, 44100, Stereo, true}, 418},
      {{Mpeg1, 320, 48000, Mono, false}, 960},   {{Mpeg1, 32, 32000, Mono, false}, 144},
      {{Mpeg2, 8, 16000, Mono, false}, 36},      {{Mpeg2, 160, 22050, Stereo, false}, 522},
      {{Mpeg25, 8, 8000, Mono, false}, 72},      {{Mpeg25, 64, 11025, JointStereo, true}, 418},
  };
  for (const auto& c : cases) {
    Mp3Frame frame;
    ASSERT_TRUE(parseMp3FrameHeader(bytes(header(c.f)), frame));
    EXPECT_EQ(frame.length, c.length) << c.f.kbps << " kbit/s at " << c.f.sampleRate;
  }
}

TEST(Mp3FrameHeader, RefusesWhatIsNoLayer3Frame) {
  const std::string good = header({Mpeg1, 128, 44100, Stereo, false});  // FF FB 90 00
  const struct {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"sync broken in the first byte", 0, 0xFE}, {"sync broken in the second byte", 1, 0xDB},
      {"reserved version", 1, 0xEB},             {"Layer I", 1, 0xFF},
      {"Layer II", 1, 0xFD},                     {"reserved layer", 1, 0xF9},
      {"free format", 2, 0x00},                  {"forbidden bit rate", 2, 0xF0},
      {"reserved sample rate", 2, 0x9C},
  };
  Mp3Frame frame;
  ASSERT_TRUE(parseMp3FrameHeader(bytes(good), frame));
  for (const auto& c : cases) {
    std::string h = good;
    h[c.at] = char(c.value);
    EXPECT_FALSE(parseMp3FrameHeader(bytes(h), frame)) << c.what;
  }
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
