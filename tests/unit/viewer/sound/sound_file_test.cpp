/*
 * Checks how planSoundFile judges a sound file from its first piece and its full size: whether it
 * can be played, how many leading bytes to skip, and which header to put in front of the rest. The
 * plan helper passes a complete file as one piece, and headerOf turns the planned header into a
 * string to compare with the one mp3_builder makes. MP3 data is expected to get a header and a
 * skip up to its first frame, while an accepted WAV file gets neither. Refused input is checked by
 * the false result alone.
 */
#include "viewer/sound/sound_file.h"

#include <gtest/gtest.h>

#include "tests/unit/viewer/sound/mp3_builder.h"

namespace ovra::viewer::sound {
namespace {

using namespace mp3_builder;
using soundplayer::wave_builder::chunk;
using soundplayer::wave_builder::chunkHead;
using soundplayer::wave_builder::pcmFormat;
using soundplayer::wave_builder::riff;

// The plan for a file that lies whole in its first piece.
bool plan(const std::string& file, SoundFilePlan& p) {
  // The size goes in twice, as the length of the piece and as that of the file. SizeLimits calls
  // planSoundFile directly where the two have to differ.
  return planSoundFile(reinterpret_cast<const uint8_t*>(file.data()), uint32_t(file.size()), file.size(), p);
}

// The explicit length keeps zero bytes inside the header, and a headerSize of 0 gives an empty
// string.
std::string headerOf(const SoundFilePlan& p) { return std::string(reinterpret_cast<const char*>(p.header), p.headerSize); }

const FrameSpec kCd{Mpeg1, 128, 44100, JointStereo, false};
const std::string kFalseSync = header(kCd);  // a frame header inside a tag or other data

// MP3 data of several bit rates, sample rates and channel modes, behind an ID3v2 tag or other bytes:
// the header describes the first frame, and the data starts there.
TEST(SoundFilePlan, Mp3HeaderFromTheFirstFrame) {
  // The tag of 60,000 bytes is longer than the 50,000 offsets searched, so that row passes only if
  // the search starts behind the tag.
  const struct {
    const char* what;
    std::string before;
    // The two special bit rate indices are expected to yield a rate as well: 16 for free format in
    // MPEG-1, and 192 for the forbidden index in MPEG-2.
    FrameSpec frame;
  } cases[] = {
      {"MPEG-1 128 kbit/s 44.1 kHz joint stereo", "", kCd},
      {"MPEG-1 320 kbit/s 48 kHz stereo, padded", "", {Mpeg1, 320, 48000, Stereo, true}},
      {"MPEG-1 32 kbit/s 32 kHz mono", "", {Mpeg1, 32, 32000, Mono, false}},
      {"MPEG-2 8 kbit/s 16 kHz mono", "", {Mpeg2, 8, 16000, Mono, false}},
      {"MPEG-2 160 kbit/s 24 kHz dual channel, padded", "", {Mpeg2, 160, 24000, DualChannel, true}},
      {"MPEG-2 64 kbit/s 22.05 kHz", "", {Mpeg2, 64, 22050, JointStereo, false}},
      {"MPEG-1 free format", "", {Mpeg1, 16, 48000, Mono, false}},
      {"MPEG-2 forbidden bit rate", "", {Mpeg2, 192, 22050, Stereo, false}},
      {"ID3v2 tag of 4,096 bytes", id3v2(4086), kCd},
      {"ID3v2 tag holding frames of another stream", id3v2(4086, frames({Mpeg2, 8, 16000, Mono, false}, 2)),
       {Mpeg1, 192, 48000, Stereo, false}},
      {"ID3v2 tag with a footer", id3v2(500, "", true), {Mpeg2, 32, 22050, Mono, false}},
      {"ID3v2 tag of 60,000 bytes", id3v2(59990), kCd},
      {"zero bytes before the first frame", std::string(1000, '\0'), kCd},
      {"headers of Layer I and II, MPEG-2.5 and a reserved version before the first frame",
       "\xFF\xFF\x90\x40\xFF\xFD\x90\x40\xFF\xE3\x90\x40\xFF\xEB\x90\x40", kCd},
  };
  for (const auto& c : cases) {
    const std::string data = frames(c.frame, 5);
    SoundFilePlan p;
    ASSERT_TRUE(plan(c.before + data, p)) << c.what;
    EXPECT_EQ(p.skip, c.before.size()) << c.what;
    // The size in the header counts the bytes from the first frame on, without the skipped ones.
    EXPECT_EQ(headerOf(p), mpegLayer3Header(c.frame, uint32_t(data.size()))) << c.what;
  }
}

// The first frame header counts, whatever follows it: a lone header, or one with the bit rate
// index 15 or the sample rate index 3, in front of the frames of another stream.
TEST(SoundFilePlan, TheFirstFrameHeaderCounts) {
  const struct {
    const char* what;
    // In FF F3 9C 40 the third byte holds bit rate index 9, which is 80 kbit/s in MPEG-2, and
    // sample rate index 3, for which 16000 Hz is expected. The 4 in its data size is this header
    // itself, since nothing is skipped.
    std::string first;
    std::string header;  // a1.dat's header for 5 frames of kCd behind `first`
  } cases[] = {
      {"a lone header", kFalseSync + "junk",
       mpegLayer3Header(kCd, uint32_t(kFalseSync.size() + 4 + frames(kCd, 5).size()))},
      {"bit rate index 15", "\xFF\xFB\xF0\xC0",
       mpegLayer3Header({Mpeg1, 384, 44100, Mono, false}, uint32_t(4 + frames(kCd, 5).size()))},
      {"sample rate index 3", "\xFF\xF3\x9C\x40",
       mpegLayer3Header({Mpeg2, 80, 16000, JointStereo, false}, uint32_t(4 + frames(kCd, 5).size()))},
  };
  // One plan serves all the cases, so each call has to replace the header that the call before
  // left in it.
  SoundFilePlan p;
  for (const auto& c : cases) {
    ASSERT_TRUE(plan(c.first + frames(kCd, 5), p)) << c.what;
    EXPECT_EQ(p.skip, 0u) << c.what;
    EXPECT_EQ(headerOf(p), c.header) << c.what;
  }
  EXPECT_FALSE(plan(frames({Mpeg25, 64, 12000, Stereo, false}, 5), p)) << "MPEG-2.5 frames";
}

// The first frame is looked for at offsets 0 to 49,999 (after a tag); its header must lie whole in
// the file.
TEST(SoundFilePlan, Mp3SearchWindow) {
  const std::string one = frames(kCd, 1);
  SoundFilePlan p;
  // 49,999 zero bytes put the header on the last offset searched; one more byte puts it outside.
  EXPECT_TRUE(plan(std::string(49999, '\0') + frames(kCd, 2), p));
  EXPECT_EQ(p.skip, 49999u);
  EXPECT_FALSE(plan(std::string(50000, '\0') + frames(kCd, 2), p));
  EXPECT_TRUE(plan(id3v2(90) + std::string(49999, '\0') + frames(kCd, 2), p));
  // The skip counts from the start of the file, so the 100 bytes of the tag (10 of head, 90 of
  // body) are added to the offset within the window.
  EXPECT_EQ(p.skip, 100u + 49999u);
  EXPECT_TRUE(plan(one, p));
  EXPECT_TRUE(plan(one + "junk", p)) << "a frame followed by bytes that are no frame";
  EXPECT_TRUE(plan("\xFF\xFB\x90\x40", p)) << "a header alone";
  // Just the 10-byte head of the tag is kept. The size it claims reaches past the end of the file,
  // so the three frames count as part of the tag and are not searched.
  EXPECT_FALSE(plan(id3v2(100000).substr(0, 10) + frames(kCd, 3), p)) << "a tag longer than the file";
}

TEST(SoundFilePlan, WaveFilesAreCopiedWhole) {
  const std::string fmt = chunk("fmt ", pcmFormat(176400));
  // The JUNK rows fix the last offset allowed for the data head: 12 bytes of RIFF head, 24 of
  // format chunk and 8 + 468 of JUNK make 512, and two more bytes are refused. In the row with
  // size 0xFFFFFFF0 the chunk body starts at 20, and 20 + 0xFFFFFFF0 cut to 32 bits would be 4,
  // back inside the file.
  const struct {
    const char* what;
    std::string file;
    bool played;
  } cases[] = {
      {"44-byte header", riff(fmt + chunk("data", "abcd")), true},
      {"other chunks before the data", riff(chunk("LIST", "INFOabc") + fmt + chunk("fact", "wxyz") + chunk("data", "ab")), true},
      {"bytes after the data", riff(fmt + chunk("data", "ab")) + "trailer", true},
      {"data head at offset 512", riff(fmt + chunk("JUNK", std::string(468, 'j')) + chunk("data", "ab")), true},
      {"data head at offset 514", riff(fmt + chunk("JUNK", std::string(470, 'j')) + chunk("data", "ab")), false},
      {"data larger than the file holds", riff(fmt + chunkHead("data", 5) + "abcd"), false},
      {"no byte after the data head", riff(fmt + chunkHead("data", 0)), false},
      {"no data chunk", riff(fmt + chunk("LIST", "ab")), false},
      {"no format before the data", riff(chunk("data", "ab") + fmt), false},
      {"a chunk size that jumps past the data", riff(chunkHead("JUNK", 0xFFFFFFF0) + fmt + chunk("data", "ab")), false},
      {"RIFF of another form, even with MP3 frames", riff(frames(kCd, 3), "AVI "), false},
      {"RIFF cut short", std::string("RIFF\x10\0\0\0WA", 10), false},
  };
  for (const auto& c : cases) {
    SoundFilePlan p;
    ASSERT_EQ(plan(c.file, p), c.played) << c.what;
    if (!c.played) continue;
    EXPECT_EQ(p.skip, 0u) << c.what;
    // A WAV file brings its own header, so no skip and no added header means a copy from the first
    // byte.
    EXPECT_EQ(p.headerSize, 0u) << c.what;
  }
}

TEST(SoundFilePlan, SizeLimits) {
  const std::string data = frames(kCd, 3);
  const auto* piece = reinterpret_cast<const uint8_t*>(data.data());
  SoundFilePlan p;
  EXPECT_FALSE(planSoundFile(piece, 0, 0, p)) << "empty file";
  // The piece holds three frames while the file claims 100,000,000 bytes, the largest size
  // accepted. The header must therefore take its data size from the file size, not from the piece.
  EXPECT_TRUE(planSoundFile(piece, uint32_t(data.size()), 100'000'000, p));
  EXPECT_EQ(headerOf(p), mpegLayer3Header(kCd, 100'000'000));
  EXPECT_FALSE(planSoundFile(piece, uint32_t(data.size()), 100'000'001, p));
  EXPECT_FALSE(plan("\xFF\xFB\x90", p)) << "three bytes of a header";
  EXPECT_FALSE(plan(std::string(3000, '\x55'), p)) << "no frame at all";
}

}  // namespace
}  // namespace ovra::viewer::sound
