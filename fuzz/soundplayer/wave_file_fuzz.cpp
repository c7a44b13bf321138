// The WAVE reader on arbitrary bytes: it must end, stay inside its format block, and report only
// chunks that lie where it says.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "soundplayer/wave_file.h"

namespace {

// A read-only file over the fuzzer's bytes.
class MemoryFile final : public ovra::platform::File {
 public:
  MemoryFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool read(void* buffer, uint32_t size, uint32_t& done) override {
    done = position_ < size_ ? uint32_t(std::min<uint64_t>(size, size_ - position_)) : 0;
    if (done) std::memcpy(buffer, data_ + position_, done);
    position_ += done;
    return true;
  }
  bool write(const void*, uint32_t, uint32_t& done) override {
    done = 0;
    return false;
  }
  bool seek(uint64_t offset) override {
    position_ = offset;
    return true;
  }
  bool size(uint64_t& size) override {
    size = size_;
    return true;
  }
  bool truncateHere() override { return false; }

 private:
  const uint8_t* data_;
  uint64_t size_;
  uint64_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryFile file(data, size);
  ovra::soundplayer::WaveFile wave;
  if (!ovra::soundplayer::readWaveFile(file, wave)) return 0;
  if (wave.formatSize > ovra::soundplayer::kFormatCapacity || wave.dataOffset > size) std::abort();
  for (uint32_t i = wave.formatSize; i < ovra::soundplayer::kFormatCapacity; ++i)
    if (wave.format[i] != 0) std::abort();
  return 0;
}
