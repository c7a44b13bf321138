#include "viewer/sound/sound_file_writer.h"

#include <gtest/gtest.h>

#include "tests/unit/viewer/sound/mp3_builder.h"
#include "tests/unit/viewer/sound/sound_test_system.h"

namespace ovra::viewer::sound {
namespace {

using namespace mp3_builder;

bool write(SoundTestSystem& sys, const std::string& name) {
  return writeSoundFile(sys.files, u"C:\\music\\" + std::u16string(name.begin(), name.end()), "C:\\Ovra\\a1.dat",
                        "C:\\Ovra\\a1.new");
}

// A 10 MB WAV file takes two pieces and arrives whole; the a1.dat before it is replaced.
TEST(WriteSoundFile, LargeWaveFileCopiedByteForByte) {
  SoundTestSystem sys;
  sys.files.writeFile("C:\\Ovra\\a1.dat", "old sound");
  const std::string wave = pcmWave(10'000'000);
  sys.select("big.wav", wave);
  ASSERT_TRUE(write(sys, "big.wav"));
  EXPECT_EQ(sys.file("a1.dat"), wave);
  EXPECT_FALSE(sys.has("a1.new"));
}

// MP3 data longer than a piece, behind a tag: the header, then every byte from the first frame on.
TEST(WriteSoundFile, LargeMp3FileBehindItsHeader) {
  SoundTestSystem sys;
  const FrameSpec f{Mpeg2, 24, 22050, Mono, false};
  const std::string data = frames(f, 9'000'000 / frameLength(f));
  sys.select("big.mp3", id3v2(4086) + data);
  ASSERT_TRUE(write(sys, "big.mp3"));
  EXPECT_EQ(sys.file("a1.dat"), mpegLayer3Header(f, uint32_t(data.size())) + data);
}

// A file system whose selected files fail to read after their first piece.
class SecondPieceFails final : public platform::FileSystem {
 public:
  explicit SecondPieceFails(platform::FileSystem& files) : files_(files) {}
  std::unique_ptr<platform::File> open(const std::string& path, const platform::OpenMode& mode) override {
    return files_.open(path, mode);
  }
  bool move(const std::string& from, const std::string& to) override { return files_.move(from, to); }
  bool moveWide(const std::u16string& from, const std::u16string& to) override { return files_.moveWide(from, to); }
  bool remove(const std::string& path) override { return files_.remove(path); }
  bool removeWide(const std::u16string& path) override { return files_.removeWide(path); }
  bool attributesWide(const std::u16string& path, uint32_t& attributes) override {
    return files_.attributesWide(path, attributes);
  }
  std::unique_ptr<platform::File> openWide(const std::u16string& path, const platform::OpenMode& mode) override {
    auto file = files_.openWide(path, mode);
    return file ? std::make_unique<FailingFile>(std::move(file)) : nullptr;
  }

 private:
  struct FailingFile final : platform::File {
    explicit FailingFile(std::unique_ptr<platform::File> f) : file(std::move(f)) {}
    bool read(void* buffer, uint32_t size, uint32_t& done) override {
      done = 0;
      return reads++ == 0 && file->read(buffer, size, done);
    }
    bool write(const void* data, uint32_t size, uint32_t& done) override { return file->write(data, size, done); }
    bool seek(uint64_t offset) override { return file->seek(offset); }
    bool size(uint64_t& size) override { return file->size(size); }
    bool truncateHere() override { return file->truncateHere(); }
    std::unique_ptr<platform::File> file;
    int reads = 0;
  };
  platform::FileSystem& files_;
};

// A copy that fails half-way leaves the old a1.dat as it was and no partial file behind.
TEST(WriteSoundFile, FailureHalfWayLeavesTheOldSoundFile) {
  SoundTestSystem sys;
  sys.files.writeFile("C:\\Ovra\\a1.dat", "old sound");
  sys.select("big.wav", pcmWave(9'000'000));
  SecondPieceFails failing(sys.files);
  EXPECT_FALSE(writeSoundFile(failing, u"C:\\music\\big.wav", "C:\\Ovra\\a1.dat", "C:\\Ovra\\a1.new"));
  EXPECT_EQ(sys.file("a1.dat"), "old sound");
  EXPECT_FALSE(sys.has("a1.new"));
}

}  // namespace
}  // namespace ovra::viewer::sound
