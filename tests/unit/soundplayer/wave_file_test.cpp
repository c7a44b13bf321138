/*
 * Builds small RIFF files in memory, stores each in a fake file system and checks what
 * readWaveFile makes of it. A table pairs file bytes with the expected verdict, format block and
 * data position; one loop runs all its rows. Two further tests cover the zero fill behind a short
 * format block and the byte rate taken from it.
 */
#include "soundplayer/wave_file.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_file_system.h"
#include "tests/unit/soundplayer/wave_builder.h"

namespace ovra::soundplayer {
namespace {

using namespace wave_builder;

struct Case {
  const char* what;
  std::string file;
  bool accepted;
  // Compared, like the two fields below, only when the file is accepted; refused rows hold empty
  // and zero fillers.
  std::string format;   // the format block expected
  // Counted from the start of the file to the first data byte, past the chunk head: 12 bytes of
  // RIFF head and form, 24 of kFmt and 8 of data head give 44.
  uint64_t dataOffset;
  uint32_t dataSize;
};

// These strings must stay above kCases: globals of one source file are initialised in order, and
// the table copies their contents.
const std::string kPcm = pcmFormat(176400);
const std::string kFmt = chunk("fmt ", kPcm);  // 24 bytes
const std::string kData = chunk("data", "0123456789");

// Sizes in the refused rows sit just past a limit. A RIFF size of 28 covers the form (4) and kFmt
// (24), so data starts outside; 16 + 1010 format bytes make 1026, over 1024; mp3Format(13) claims
// one extra byte more than the 12 present.
const Case kCases[] = {
    {"plain PCM file", riff(kFmt + kData), true, kPcm, 44, 10},
    {"other chunks before and between are skipped, odd ones with their pad byte",
     riff(chunk("LIST", "abcde") + kFmt + chunk("fact", "wxyz") + kData), true, kPcm, 70, 10},
    {"odd-sized format block is followed by its pad byte",
     riff(chunk("fmt ", kPcm + "!") + kData), true, kPcm + "!", 46, 10},
    {"odd-sized data", riff(kFmt + chunk("data", "abc")), true, kPcm, 44, 3},
    {"RIFF after another chunk at the top", chunk("JUNK", "xyz") + riff(kFmt + kData), true, kPcm,
     56, 10},
    {"data size as declared, even past the end of the file",
     riff(kFmt + chunkHead("data", 1000) + "abc"), true, kPcm, 44, 1000},
    {"MPEG Layer III block with its 12 extra bytes", riff(chunk("fmt ", mp3Format()) + kData), true,
     mp3Format(), 58, 10},
    {"PCM ignores the extra size", riff(chunk("fmt ", kPcm + le16(600)) + kData), true,
     kPcm + le16(600), 46, 10},
    {"format block of exactly 1024 bytes", riff(chunk("fmt ", kPcm + std::string(1008, 'x')) + kData),
     true, kPcm + std::string(1008, 'x'), 1052, 10},

    {"empty file", "", false, "", 0, 0},
    {"RIFF head cut short", "RIFF" + le32(100) + "WAV", false, "", 0, 0},
    {"RIFF of another form", riff(kFmt + kData, "AVI "), false, "", 0, 0},
    {"no RIFF chunk at all", chunk("fmt ", kPcm) + kData, false, "", 0, 0},
    {"missing fmt", riff(kData), false, "", 0, 0},
    {"missing data", riff(kFmt + chunk("LIST", "ab")), false, "", 0, 0},
    {"data before fmt", riff(kData + kFmt), false, "", 0, 0},
    {"fmt outside the RIFF chunk", chunkHead("RIFF", 4) + "WAVE" + kFmt + kData, false, "", 0, 0},
    {"data outside the RIFF chunk", chunkHead("RIFF", 28) + "WAVE" + kFmt + kData, false, "", 0, 0},
    {"fmt chunk cut short by the end of the file",
     chunkHead("RIFF", 100) + "WAVE" + chunkHead("fmt ", 16) + "abcdefghij", false, "", 0, 0},
    {"format block larger than 1024 bytes",
     riff(chunk("fmt ", kPcm + std::string(1010, 'x')) + kData), false, "", 0, 0},
    {"extra bytes declared beyond the format block",
     riff(chunk("fmt ", mp3Format(13)) + kData), false, "", 0, 0},
    {"chunk size that jumps past the end of the file",
     riff(chunkHead("JUNK", 0xFFFFFFFF) + kFmt + kData), false, "", 0, 0},
    {"chunk head cut short before data", riff(kFmt + "dat"), false, "", 0, 0},
};

TEST(ReadWaveFile, Table) {
  for (const Case& c : kCases) {
    platform::FakeFileSystem fs;
    fs.writeFile("a1.dat", c.file);
    auto file = fs.open("a1.dat", platform::OpenMode{});
    ASSERT_NE(file, nullptr);
    WaveFile wave;
    // A wrong verdict ends the whole test, so later rows do not run.
    ASSERT_EQ(readWaveFile(*file, wave), c.accepted) << c.what;
    if (!c.accepted) continue;
    // Built with an explicit length because format blocks contain zero bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave.format), wave.formatSize), c.format)
        << c.what;
    EXPECT_EQ(wave.dataOffset, c.dataOffset) << c.what;
    EXPECT_EQ(wave.dataSize, c.dataSize) << c.what;
  }
}

TEST(ReadWaveFile, BytesAfterTheFormatBlockAreZero) {
  platform::FakeFileSystem fs;
  // The 0xFF bytes stand out from the zero fill, and 14 is even, so the data chunk head follows
  // directly: reading too far would leave a 'd' at index 14.
  fs.writeFile("a1.dat", riff(chunk("fmt ", std::string(14, '\xFF')) + chunk("data", "x")));
  auto file = fs.open("a1.dat", platform::OpenMode{});
  WaveFile wave;
  ASSERT_TRUE(readWaveFile(*file, wave));
  EXPECT_EQ(wave.formatSize, 14u);
  for (uint32_t i = 14; i < kFormatCapacity; ++i) ASSERT_EQ(wave.format[i], 0) << i;
}

TEST(ReadWaveFile, AverageByteRateComesFromTheFormatBlock) {
  platform::FakeFileSystem fs;
  // The sample rate in this block is 176400 / 4 = 44100, so taking the neighbouring field would
  // fail the check.
  fs.writeFile("a1.dat", pcmWave("abcd", 176400));
  auto file = fs.open("a1.dat", platform::OpenMode{});
  WaveFile wave;
  ASSERT_TRUE(readWaveFile(*file, wave));
  EXPECT_EQ(averageBytesPerSecond(wave), 176400u);
}

}  // namespace
}  // namespace ovra::soundplayer
