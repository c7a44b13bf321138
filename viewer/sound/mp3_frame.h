#pragma once
// The first MPEG Layer III frame header of an MP3 file, as far as the viewer needs it to describe
// the sound to the system's decoder: where it stands, its version, sample rate, average byte rate
// and channel mode.

#include <cstddef>
#include <cstdint>

namespace ovra::viewer::sound {

enum class MpegVersion : uint8_t { Mpeg1, Mpeg2 };
enum class ChannelMode : uint8_t { Stereo, JointStereo, DualChannel, Mono };

constexpr size_t kFrameHeaderSize = 4;

struct Mp3Frame {
  MpegVersion version = MpegVersion::Mpeg1;
  uint32_t sampleRate = 0;             // samples per second
  uint32_t averageBytesPerSecond = 0;  // the bit rate's bytes
  // Mono is declared to the decoder with one channel, the other modes with two: a mono stream
  // declared as stereo does not play right (see the header in sound_file.cpp).
  ChannelMode channels = ChannelMode::Stereo;
};

// Reads the 4 header bytes at `p`: a frame starts with FF FB or FF FA (MPEG-1 Layer III, without
// or with its CRC) or FF F3 or FF F2 (MPEG-2 Layer III); false for any other two bytes. Every bit
// rate and sample rate index gives a value: the bit rate index 0 counts as 16 kbit/s (MPEG-2: 4),
// 15 as 384 kbit/s (MPEG-2: 192), and the sample rate index 3 as 32 kHz (MPEG-2: 16 kHz).
bool parseMp3FrameHeader(const uint8_t* p, Mp3Frame& frame);

// Bytes of the ID3v2 tag at the start of `data` (header, body and footer), 0 when there is none.
size_t id3v2TagSize(const uint8_t* data, size_t size);

// The first frame header in `data` whose 4 bytes lie in it, at one of `searchWindow` offsets from
// the end of an ID3v2 tag on (from 0 without a tag). False when none is found.
bool findFirstMp3Frame(const uint8_t* data, size_t size, size_t searchWindow, size_t& offset,
                       Mp3Frame& frame);

}  // namespace ovra::viewer::sound
