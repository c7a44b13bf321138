#pragma once
// Small RIFF WAVE files made byte by byte for the tests.

#include <cstdint>
#include <string>

#include "tests/unit/little_endian.h"

namespace ovra::soundplayer::wave_builder {

using ovra::testing::le16;
using ovra::testing::le32;

// One chunk: id, size, content and the pad byte after an odd content.
inline std::string chunk(const std::string& id, const std::string& content) {
  return id + le32(uint32_t(content.size())) + content + (content.size() % 2 ? std::string(1, '\0') : "");
}

// A chunk head that declares `size` bytes, followed by whatever content is given.
inline std::string chunkHead(const std::string& id, uint32_t size) { return id + le32(size); }

inline std::string riff(const std::string& content, const std::string& form = "WAVE") {
  return chunk("RIFF", form + content);
}

// A PCM format block: 16-bit stereo, `averageBytes` per second.
inline std::string pcmFormat(uint32_t averageBytes) {
  return le16(1) + le16(2) + le32(averageBytes / 4) + le32(averageBytes) + le16(4) + le16(16);
}

// The MPEG Layer III block the viewer writes in front of MP3 data: 30 bytes, 12 extra.
inline std::string mp3Format(uint16_t extraSize = 12) {
  return le16(0x55) + le16(2) + le32(44100) + le32(16000) + le16(1) + le16(0) + le16(extraSize) +
         le16(1) + le32(2) + le16(417) + le16(1) + le16(1393);
}

inline std::string pcmWave(const std::string& data, uint32_t averageBytes) {
  return riff(chunk("fmt ", pcmFormat(averageBytes)) + chunk("data", data));
}

}  // namespace ovra::soundplayer::wave_builder
