#pragma once
// MPEG audio frame headers of Layer III (MPEG-1, MPEG-2 and MPEG-2.5), as far as the viewer needs
// them to find where the sound of an MP3 file starts and to describe it to the system's decoder.

#include <cstddef>
#include <cstdint>

namespace ovra::viewer::sound {

enum class MpegVersion : uint8_t { Mpeg1, Mpeg2, Mpeg25 };
enum class ChannelMode : uint8_t { Stereo, JointStereo, DualChannel, Mono };

constexpr size_t kFrameHeaderSize = 4;

struct Mp3Frame {
  MpegVersion version = MpegVersion::Mpeg1;
  uint32_t bitRate = 0;     // bits per second
  uint32_t sampleRate = 0;  // samples per second
  ChannelMode channels = ChannelMode::Stereo;
  bool padding = false;
  uint32_t length = 0;      // bytes of the whole frame, header included

  uint32_t averageBytesPerSecond() const { return bitRate / 8; }
};

// Reads the 4 header bytes at `p`. False unless they are a Layer III header with a known version,
// a bit rate from the table (neither free format nor the forbidden index) and a known sample rate.
bool parseMp3FrameHeader(const uint8_t* p, Mp3Frame& frame);

// Bytes of the ID3v2 tag at the start of `data` (header, body and footer), 0 when there is none.
size_t id3v2TagSize(const uint8_t* data, size_t size);

// The first frame of the sound in `data`: after an ID3v2 tag, at most `searchWindow` offsets are
// tried. A header counts when the header of the next frame follows it with the same version and
// sample rate, or when that next header would lie past the end of `data`. False when no frame is
// found.
bool findFirstMp3Frame(const uint8_t* data, size_t size, size_t searchWindow, size_t& offset,
                       Mp3Frame& frame);

}  // namespace ovra::viewer::sound
