/*
 * Checks that the fake file system, which keeps its files on the host, follows the Windows rules
 * that other tests rely on: share modes, dispositions, moves, names without regard to case,
 * attributes and access times. Each test builds its own fake, sets files up with helpers such as
 * writeFile and hostPath, then works through the handles that open returns. A handle holds its
 * share lock for as long as it lives, so the scope of a handle, or its reset(), is part of what is
 * tested. A refused open gives a null handle.
 */
#include "platform/fake/fake_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ovra::platform {
namespace {

// Access comes first and share second, and both are bit masks of the same type, so swapped
// arguments would compile. Without a disposition the file must exist already.
OpenMode mode(uint8_t access, uint8_t share, Disposition d = Disposition::OpenExisting) {
  OpenMode m;
  m.access = access;
  m.share = share;
  m.disposition = d;
  return m;
}

// The sharing rules of Windows: a second open must be allowed by the first one's share mode, and
// must itself allow what the first one already does.
TEST(FakeFileSystem, SecondOpenFollowsShareModes) {
  // The check goes both ways. A first opener that writes and shares reading refuses a second that
  // reads but shares only reading, because the second does not allow the writing already going on;
  // the same reader sharing writing too is let in.
  struct Case {
    OpenMode first, second;
    bool allowed;
  } cases[] = {
      {mode(AccessRead, ShareNone), mode(AccessRead, ShareReadWrite), false},
      {mode(AccessRead, ShareRead), mode(AccessRead, ShareReadWrite), true},
      {mode(AccessReadWrite, ShareRead), mode(AccessReadWrite, ShareRead), false},
      {mode(AccessReadWrite, ShareRead), mode(AccessRead, ShareReadWrite), true},
      {mode(AccessReadWrite, ShareRead), mode(AccessRead, ShareRead), false},
      {mode(AccessReadWrite, ShareReadWrite), mode(AccessReadWrite, ShareReadWrite), true},
      {mode(AccessRead, ShareReadWrite), mode(AccessWrite, ShareRead), true},
      {mode(AccessRead, ShareRead), mode(AccessWrite, ShareReadWrite), false},
  };
  for (const auto& c : cases) {
    FakeFileSystem fs;
    fs.writeFile("f", "x");
    // Must outlive the second open, or there would be no lock to test against.
    auto first = fs.open("f", c.first);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fs.open("f", c.second) != nullptr, c.allowed)
        << int(c.first.access) << "/" << int(c.first.share) << " then " << int(c.second.access)
        << "/" << int(c.second.share);
  }
}

TEST(FakeFileSystem, HandleReleasesItsShareLockWhenClosed) {
  FakeFileSystem fs;
  fs.writeFile("f", "x");
  auto first = fs.open("f", mode(AccessRead, ShareNone));
  EXPECT_EQ(fs.open("f", mode(AccessRead, ShareRead)), nullptr);
  first.reset();
  EXPECT_NE(fs.open("f", mode(AccessRead, ShareRead)), nullptr);
}

TEST(FakeFileSystem, DispositionsCreateTruncateOrRefuse) {
  FakeFileSystem fs;
  EXPECT_EQ(fs.open("a", mode(AccessRead, ShareNone, Disposition::OpenExisting)), nullptr);
  // The handle is a temporary that closes at the end of the statement. Its ShareNone is therefore
  // gone by the next line, where CreateNew fails because the file exists and not because it is
  // locked.
  EXPECT_NE(fs.open("a", mode(AccessReadWrite, ShareNone, Disposition::OpenAlways)), nullptr);
  EXPECT_EQ(fs.open("a", mode(AccessReadWrite, ShareNone, Disposition::CreateNew)), nullptr);
  // Gives the file some content, so that the empty result below shows that CreateAlways cut it.
  fs.writeFile("a", "old");
  EXPECT_NE(fs.open("a", mode(AccessReadWrite, ShareNone, Disposition::CreateAlways)), nullptr);
  EXPECT_EQ(fs.readFile("a"), "");
}

TEST(FakeFileSystem, ReadWriteSeekSizeAndTruncate) {
  FakeFileSystem fs;
  auto f = fs.open("data.bin", mode(AccessReadWrite, ShareNone, Disposition::CreateAlways));
  ASSERT_NE(f, nullptr);
  uint32_t done = 0;
  ASSERT_TRUE(f->write("abcdef", 6, done));
  EXPECT_EQ(done, 6u);
  // Reading and writing share one position, which stands at 6 after the write; without the seek
  // there would be nothing left to read.
  ASSERT_TRUE(f->seek(2));
  char buf[8] = {};
  // Asks for 8 bytes where 4 are left: a short read succeeds and reports its count in done.
  ASSERT_TRUE(f->read(buf, sizeof buf, done));
  EXPECT_EQ(std::string(buf, done), "cdef");
  ASSERT_TRUE(f->seek(3));
  // Cuts at the current position, so the seek to 3 leaves "abc".
  ASSERT_TRUE(f->truncateHere());
  uint64_t size = 0;
  ASSERT_TRUE(f->size(size));
  EXPECT_EQ(size, 3u);
}

TEST(FakeFileSystem, MoveNeverReplacesAndWaitsForDeleteSharing) {
  FakeFileSystem fs;
  fs.writeFile("a", "1");
  fs.writeFile("b", "2");
  EXPECT_FALSE(fs.move("a", "b"));
  EXPECT_FALSE(fs.move("missing", "c"));
  {
    // Sharing reading and writing does not include deletion, and both a move and a removal need
    // that. The block ends the handle's life, after which the same move succeeds.
    auto held = fs.open("a", mode(AccessRead, ShareReadWrite));
    EXPECT_FALSE(fs.move("a", "c"));
    EXPECT_FALSE(fs.remove("a"));
  }
  EXPECT_TRUE(fs.move("a", "c"));
  EXPECT_EQ(fs.listFiles(), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(fs.remove("b"));
  EXPECT_FALSE(fs.exists("b"));
}

TEST(FakeFileSystem, RequestedReadFailures) {
  FakeFileSystem fs;
  fs.writeFile("bad", "xyz");
  // Asked for before the open, which still succeeds; the failure shows only at the read.
  fs.failReadsOf("bad");
  auto f = fs.open("bad", mode(AccessRead, ShareNone));
  ASSERT_NE(f, nullptr);
  char c;
  uint32_t done = 0;
  EXPECT_FALSE(f->read(&c, 1, done));
}

// Failures asked for while a file is open reach the handle that is open already.
TEST(FakeFileSystem, RequestedFailuresReachOpenHandles) {
  FakeFileSystem fs;
  fs.writeFile("f", "xyz");
  auto f = fs.open("f", mode(AccessReadWrite, ShareNone));
  char c;
  uint32_t done = 0;
  ASSERT_TRUE(f->read(&c, 1, done));
  // The read moved the position to 1, so this write turns "xyz" into "xaz". The refused write of
  // "b" further down must leave the z alone.
  ASSERT_TRUE(f->write("a", 1, done));
  fs.failReadsOf("f");
  fs.failWritesOf("f");
  EXPECT_FALSE(f->read(&c, 1, done));
  EXPECT_FALSE(f->write("b", 1, done));
  // readFile gets the content although reads of this file are set to fail and the open handle
  // shares nothing, so tests can use it at such a point.
  EXPECT_EQ(fs.readFile("f"), "xaz");
}

// Every spelling of a name, another case included, and every link reach the same file: the same
// identity, and its openers' share modes bind them all.
TEST(FakeFileSystem, NamesReachFilesInAnyCaseAndShareModesBindTheFile) {
  FakeFileSystem fs;
  std::filesystem::create_directories(fs.hostPath("C:\\Dir\\sub"));
  fs.writeFile("C:\\Dir\\File.txt", "data");
  fs.writeFile("C:\\Dir\\other.txt", "other");
  // Both links are made directly on the host; hostPath translates the Windows names.
  std::filesystem::create_hard_link(fs.hostPath("C:\\Dir\\File.txt"), fs.hostPath("C:\\Dir\\hard"));
  std::filesystem::create_symlink(fs.hostPath("C:\\Dir\\File.txt"), fs.hostPath("C:\\Dir\\sym"));
  // Sharing only reading makes this handle the probe: a name that reaches the same file can be
  // opened for reading but not for writing.
  auto held = fs.openWide(u"C:\\Dir\\File.txt", mode(AccessRead, ShareRead));
  ASSERT_TRUE(held);
  FileIdentity id;
  ASSERT_TRUE(held->identity(id));
  for (const char16_t* name : {u"c:\\dir\\FILE.TXT", u"C:\\Dir\\.\\File.txt", u"C:\\Dir\\sub\\..\\file.txt",
                               u"C:\\DIR\\..\\dir\\File.txt", u"C:/Dir/File.txt", u"C:\\Dir\\hard", u"C:\\Dir\\sym"}) {
    FileIdentity other;
    ASSERT_TRUE(fs.identityWide(name, other));
    EXPECT_EQ(other, id);
    // OpenAlways makes the check strict: a spelling that was not matched to the file would create
    // a new one and return a handle.
    EXPECT_FALSE(fs.openWide(name, mode(AccessWrite, ShareReadWrite, Disposition::OpenAlways)));
    EXPECT_TRUE(fs.openWide(name, mode(AccessRead, ShareReadWrite)));
  }
  EXPECT_FALSE(fs.remove("C:\\Dir\\hard"));  // the file is open without delete sharing
  FileIdentity other;
  // Asked for in another case than it was created in, so the identities differ because the files
  // do and not because the lookup failed.
  ASSERT_TRUE(fs.identityWide(u"C:\\Dir\\Other.TXT", other));
  EXPECT_NE(other, id);
  EXPECT_FALSE(fs.identityWide(u"C:\\Dir\\missing", other));
  EXPECT_EQ(fs.readFile("c:\\DIR\\file.TXT"), "data");
  held.reset();
  // With the last handle closed, the file can be opened for writing and without sharing through
  // its other link, so no lock is left under either name.
  EXPECT_TRUE(fs.openWide(u"C:\\Dir\\hard", mode(AccessWrite, ShareNone)));
}

TEST(FakeFileSystem, WidePathsAttributesAndAccessTimes) {
  FakeFileSystem fs;
  std::filesystem::create_directories(fs.hostPath("dir"));
  fs.writeFile("dir/x.txt", "hello");
  fs.writeFile("r\xC3\xA9.txt", "abc");  // a name outside ASCII, stored as UTF-8
  uint32_t attributes = 0;
  EXPECT_FALSE(fs.attributesWide(u"missing.txt", attributes));
  ASSERT_TRUE(fs.attributesWide(u"dir", attributes));
  EXPECT_EQ(attributes & kFileAttributeDirectory, kFileAttributeDirectory);
  ASSERT_TRUE(fs.attributesWide(u"dir\\x.txt", attributes));
  EXPECT_EQ(attributes & (kFileAttributeDirectory | kFileAttributeReadOnly), 0u);
  fs.setReadOnly("dir/x.txt", true);
  ASSERT_TRUE(fs.attributesWide(u"dir\\x.txt", attributes));
  EXPECT_EQ(attributes & kFileAttributeReadOnly, kFileAttributeReadOnly);

  // The wide name has the single character U+00E9 where the stored UTF-8 name has the two bytes C3
  // A9; the open succeeds only if the name is converted.
  auto f = fs.openWide(u"r\u00E9.txt", openMode(AccessRead, ShareReadWrite, Disposition::OpenExisting));
  ASSERT_TRUE(f);
  // Set after the open and before the read, so a later time can come only from the read.
  fs.setLastAccessTime("r\xC3\xA9.txt", 10'000'000);
  char buffer[8];
  uint32_t done = 0;
  ASSERT_TRUE(f->read(buffer, sizeof buffer, done));
  uint64_t time = 0;
  ASSERT_TRUE(f->lastAccessTime(time));
  EXPECT_GT(time, 10'000'000u);  // the read touched it
  // Puts the old time back through the handle. Checking after the close shows that closing does
  // not touch the time again.
  ASSERT_TRUE(f->setLastAccessTime(10'000'000));
  f.reset();
  EXPECT_EQ(fs.lastAccessTime("r\xC3\xA9.txt"), 10'000'000u);
}

}  // namespace
}  // namespace ovra::platform
