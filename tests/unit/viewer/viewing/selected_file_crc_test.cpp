#include "viewer/viewing/selected_file_crc.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/crc32.h"
#include "platform/fake/fake_file_system.h"
#include "tests/unit/viewer/viewing/crc_field.h"

namespace ovra::viewer::viewing {
namespace {

constexpr char kFile[] = "selected.bin";

std::string randomBytes(size_t size) {
  std::mt19937 random{uint32_t(size)};
  std::string bytes(size, '\0');
  for (char& c : bytes) c = char(random());
  return bytes;
}

std::string hex(uint32_t crc) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", unsigned(crc));
  return text;
}

// A loaded file with its CRC armed, as the loader leaves it.
struct CrcFixture {
  platform::FakeFileSystem fs;
  FileViewState view;
  SelectedFileCrc crc;
  std::vector<uint8_t> workBuffer = std::vector<uint8_t>(kChunkBytes, 0xA5);  // stale bytes

  void load(const std::string& content) {
    fs.writeFile(kFile, content);
    view.pathWide = u"selected.bin";
    view.crcState = CrcReady;
  }
  screen::RedrawFlags step(bool viewMode = true) {
    return crcStep(crc, view, fs, workBuffer.data(), viewMode);
  }
  // Steps until the computation has ended; the number of steps it took.
  int run() {
    int steps = 0;
    while (crcPending(view) && steps < 100) step(), ++steps;
    return steps;
  }
  std::string field() const { return testing::crcField(crc, view); }
};

TEST(SelectedFileCrc, SumsTheFileOneChunkPerStep) {
  struct Case {
    const char* what;
    std::string content;
    int steps;
  };
  const Case cases[] = {
      {"three bytes", "abc", 1},
      {"one byte less than a chunk", randomBytes(kChunkBytes - 1), 1},
      {"exactly one chunk: a second step reads nothing and ends", randomBytes(kChunkBytes), 2},
      {"more than two chunks", randomBytes(2 * kChunkBytes + 777), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CrcFixture f;
    f.load(c.content);
    EXPECT_EQ(f.field(), "crc...");
    EXPECT_EQ(f.run(), c.steps);
    EXPECT_EQ(f.view.crcState, CrcDone);
    EXPECT_EQ(f.crc.crcValue, crc32(c.content.data(), c.content.size()));
    EXPECT_EQ(f.field(), "crc " + hex(f.crc.crcValue));
  }
}

TEST(SelectedFileCrc, KnownValueRedrawAndTrimOnlyWhenThePassEnds) {
  CrcFixture f;
  f.load(randomBytes(kChunkBytes + 3));
  EXPECT_EQ(f.step(), 0);  // still "crc..."
  EXPECT_FALSE(f.view.trimWorkingSetRequested);
  EXPECT_EQ(f.step(), screen::kRedrawBottomLines);
  EXPECT_TRUE(f.view.trimWorkingSetRequested);  // the pass has ended
  f.load("abc");
  EXPECT_EQ(f.step(), screen::kRedrawBottomLines);
  EXPECT_EQ(f.field(), "crc 352441C2");
}

// No field without a CRC: a file that is empty, missing or unreadable when the computation starts,
// or one that vanishes, empties or changes its size between two chunks (the bytes summed would
// belong to no version of the file).
TEST(SelectedFileCrc, FilesWithoutACrcLeaveTheFieldEmpty) {
  using Change = void (*)(platform::FakeFileSystem&);
  const Change remove = [](platform::FakeFileSystem& fs) { fs.remove(kFile); };
  struct Case {
    const char* what;
    size_t size;
    Change beforeFirstChunk;
    Change beforeSecondChunk;
  };
  const Case cases[] = {
      {"empty", 0, nullptr, nullptr},
      {"missing", 3, remove, nullptr},
      {"unreadable", 3, [](platform::FakeFileSystem& fs) { fs.failReadsOf(kFile); }, nullptr},
      {"vanishes", kChunkBytes + 10, nullptr, remove},
      {"empties", kChunkBytes + 10, nullptr, [](platform::FakeFileSystem& fs) { fs.writeFile(kFile, ""); }},
      {"shrinks", kChunkBytes + 10, nullptr,
       [](platform::FakeFileSystem& fs) { fs.writeFile(kFile, randomBytes(kChunkBytes + 5)); }},
      {"grows", kChunkBytes + 10, nullptr,
       [](platform::FakeFileSystem& fs) { fs.writeFile(kFile, randomBytes(kChunkBytes + 50)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CrcFixture f;
    f.load(randomBytes(c.size));
    if (c.beforeFirstChunk) c.beforeFirstChunk(f.fs);
    if (c.beforeSecondChunk) {
      EXPECT_EQ(f.step(), 0);
      c.beforeSecondChunk(f.fs);
    }
    EXPECT_EQ(f.step(), screen::kRedrawBottomLines);  // "crc..." disappears
    EXPECT_EQ(f.view.crcState, CrcNone);
    EXPECT_EQ(f.field(), "");
  }
}

// In Com mode there is no CRC field: a computation that has not started is dropped unread.
TEST(SelectedFileCrc, OutsideViewModeAReadyComputationIsDropped) {
  CrcFixture f;
  f.load("abc");
  f.step(false);
  EXPECT_EQ(f.view.crcState, CrcNone);  // not CrcDone: nothing was summed
  EXPECT_EQ(f.field(), "");
}

// "=" memorizes a finished CRC only; afterwards every file with that CRC shows "=" in its field.
TEST(SelectedFileCrc, MemorizedCrcMarksFilesWithTheSameContent) {
  CrcFixture f;
  const std::string big = randomBytes(kChunkBytes + 1);
  f.load(big);
  f.step();
  EXPECT_EQ(memorizeCrc(f.crc, f.view), 0);  // still "crc...": nothing memorized
  EXPECT_EQ(f.crc.crcMemorized, 0u);
  f.run();
  EXPECT_EQ(memorizeCrc(f.crc, f.view), screen::kRedrawBottomLines);
  const std::string marked = "crc=" + hex(crc32(big.data(), big.size()));
  EXPECT_EQ(f.field(), marked);

  struct Next {
    std::string content;
    std::string field;
  };
  const std::string longer = big + "x";
  const Next files[] = {{"abc", "crc 352441C2"},
                        {big, marked},
                        {longer, "crc " + hex(crc32(longer.data(), longer.size()))}};
  for (const Next& next : files) {
    f.load(next.content);
    f.run();
    EXPECT_EQ(f.field(), next.field);
  }
  f.view.crcState = CrcNone;  // a new entry: no field, the memory stays
  EXPECT_EQ(f.field(), "");
  EXPECT_EQ(f.crc.crcMemorized, crc32(big.data(), big.size()));
}

}  // namespace
}  // namespace ovra::viewer::viewing
