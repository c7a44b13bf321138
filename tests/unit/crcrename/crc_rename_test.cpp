/*
 * Runs the whole rename, from command line to exit code, on a fake file system and checks which
 * names are left afterwards. A table covers the ordinary outcomes, a second one the size limits,
 * and two tests make the file system refuse a step. In each failing case the old file must still
 * have its old name. The contents are mostly "123456789", whose CRC-32 is the well-known check
 * value CBF43926.
 */
#include "crcrename/crc_rename.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/fake/fake_file_system.h"

namespace ovra::crcrename {
namespace {

using platform::FakeFileSystem;

struct Case {
  const char* what;
  std::string content;  // of a.txt
  std::string line;
  int exitCode;
  // Compared as a whole with listFiles(), so the names must be in the order it gives them:
  // "CBF43926" comes before "a.txt".
  std::vector<std::string> filesAfter;
  std::string otherFile = "";  // made beside a.txt beforehand
};

// Without a marker an empty file is renamed; with one the same file is refused. Of two markers
// only the last receives the CRC, and the first stays as eight zeros.
const Case kCases[] = {
    {"marker gets the check value", "123456789", "ovcrc a.txt \"b-%c.txt\"", 0, {"b-CBF43926.txt"}},
    {"capital marker gives the same digits", "123456789", "ovcrc a.txt %C.txt ", 0, {"CBF43926.txt"}},
    {"second of two markers gets the CRC", "123456789", "ovcrc a.txt \"%c-%c\"", 0,
     {"00000000-CBF43926"}},
    {"plain rename", "", "ovcrc a.txt b.txt ", 0, {"b.txt"}},
    {"empty file keeps its name with a marker", "", "ovcrc a.txt %c ", 1, {"a.txt"}},
    {"unquoted new name at the end", "x", "ovcrc a.txt b.txt", 1, {"a.txt"}},
    {"percent d", "x", "ovcrc a.txt \"b%d\"", 1, {"a.txt"}},
    {"missing file", "x", "ovcrc nothere.txt b.txt ", 1, {"a.txt"}},
    {"missing file with a marker", "x", "ovcrc nothere.txt %c ", 1, {"a.txt"}},
    {"renamed to its own name", "x", "ovcrc a.txt a.txt ", 0, {"a.txt"}},
    {"new name exists", "123456789", "ovcrc a.txt \"CBF43926\"", 1, {"CBF43926", "a.txt"}, "CBF43926"},
};

TEST(RunCrcRename, Table) {
  for (const Case& c : kCases) {
    FakeFileSystem fs;
    fs.writeFile("a.txt", c.content);
    if (!c.otherFile.empty()) fs.writeFile(c.otherFile, "other");
    EXPECT_EQ(runCrcRename(c.line, fs), c.exitCode) << c.what;
    EXPECT_EQ(fs.listFiles(), c.filesAfter) << c.what;
  }
}

// Sizes at and around the limits, as sparse files: with a marker only 1 to 29,999,999 bytes are
// summed; without one any size is renamed.
TEST(RunCrcRename, SizeLimits) {
  // The size is 64 bits wide for the row of 2^32 + 5 bytes: cut to 32 bits it would be 5, which
  // lies within the limits and would be renamed. A null nameAfter means only that the name must
  // have changed.
  struct SizeCase {
    uint64_t size;
    const char* line;
    int exitCode;
    const char* nameAfter;
  } cases[] = {
      {1, "ovcrc a %c ", 0, "D202EF8D"},  // CRC of one NUL byte
      {29'999'999, "ovcrc a %c ", 0, nullptr},
      {30'000'000, "ovcrc a %c ", 1, "a"},
      {30'000'001, "ovcrc a %c ", 1, "a"},
      {(uint64_t(1) << 32) + 5, "ovcrc a %c ", 1, "a"},
      {30'000'000, "ovcrc a b ", 0, "b"},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs;
    fs.writeFile("a", "");
    // Lengthens the file on the host, past the fake's interface; the added bytes read as zeros,
    // which is why the one-byte row expects the CRC of a NUL.
    ASSERT_EQ(::truncate(fs.hostPath("a").c_str(), off_t(c.size)), 0);
    EXPECT_EQ(runCrcRename(c.line, fs), c.exitCode) << c.size;
    const auto files = fs.listFiles();
    ASSERT_EQ(files.size(), 1u);
    if (c.nameAfter) EXPECT_EQ(files[0], c.nameAfter) << c.size;
    else EXPECT_NE(files[0], "a") << c.size;
  }
}

TEST(RunCrcRename, FileHeldOpenByAnotherProgramKeepsItsName) {
  FakeFileSystem fs;
  fs.writeFile("a.txt", "123456789");
  platform::OpenMode shared;
  shared.access = platform::AccessRead;
  shared.share = platform::ShareReadWrite;
  // This handle shares reading and writing but not deletion, which is enough for the fake to
  // refuse a move. It has to stay open until the checks below are done.
  auto held = fs.open("a.txt", shared);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(runCrcRename("ovcrc a.txt %c ", fs), kExitFailed);
  EXPECT_EQ(fs.listFiles(), std::vector<std::string>{"a.txt"});
}

TEST(RunCrcRename, ReadFailureKeepsTheName) {
  FakeFileSystem fs;
  fs.writeFile("a.txt", "123456789");
  // The file still opens; only its reads fail. No name may then be made from a CRC of data that
  // was not read.
  fs.failReadsOf("a.txt");
  EXPECT_EQ(runCrcRename("ovcrc a.txt %c ", fs), kExitFailed);
  EXPECT_EQ(fs.listFiles(), std::vector<std::string>{"a.txt"});
}

}  // namespace
}  // namespace ovra::crcrename
