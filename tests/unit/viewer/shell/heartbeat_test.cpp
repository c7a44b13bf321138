/*
 * Checks the record kept in Ovra.wdw around a risky call: create writes it idle, enter marks it
 * busy with a path, leave marks it idle again, and damagedImagePathFrom gives the path back only
 * while the busy mark stands.
 */
#include "viewer/shell/heartbeat.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_file_system.h"

namespace ovra::viewer::shell {
namespace {

using platform::FakeClock;
using platform::FakeFileSystem;

TEST(Heartbeat, RiskyCallBracketWritesBusyThenIdle) {
  FakeFileSystem fs;
  FakeClock clock(100);
  Heartbeat h('X', 0x01020304);
  ASSERT_TRUE(h.create(fs, "Ovra.wdw", 100));
  // Numbers are stored low byte first: 0x01020304 as 04 03 02 01, the time 100 as 64 00 00 00.
  EXPECT_EQ(fs.readFile("Ovra.wdw"), std::string("WX0=\x04\x03\x02\x01\x64\0\0\0C:\\\0", 16));
  clock.advance(0x100);
  ASSERT_TRUE(h.enter(fs, "Ovra.wdw", clock, '-', "D:\\p.jpg"));
  // The time is now 100 + 0x100 = 0x164, stored as 64 01 00 00.
  EXPECT_EQ(fs.readFile("Ovra.wdw"), std::string("WX1-\x04\x03\x02\x01\x64\x01\0\0D:\\p.jpg\0", 21));
  h.leave(fs, "Ovra.wdw");
  // Only the busy digit changes; the path and the time of entry stay.
  EXPECT_EQ(fs.readFile("Ovra.wdw"), std::string("WX0-\x04\x03\x02\x01\x64\x01\0\0D:\\p.jpg\0", 21));
}

// A path that does not fit with its NUL in 500 bytes, or a missing heartbeat file, means the
// picture is not loaded at all.
TEST(Heartbeat, RefusesWhatItCannotRecord) {
  FakeFileSystem fs;
  FakeClock clock;
  Heartbeat h('N', 1);
  EXPECT_FALSE(h.enter(fs, "Ovra.wdw", clock, '=', "C:\\a.jpg"));
  ASSERT_TRUE(h.create(fs, "Ovra.wdw", 0));
  EXPECT_FALSE(h.enter(fs, "Ovra.wdw", clock, '=', std::string(500, 'p')));
  EXPECT_TRUE(h.enter(fs, "Ovra.wdw", clock, '=', std::string(499, 'p')));
}

TEST(Heartbeat, DamagedImagePathOnlyFromABusyRecord) {
  FakeFileSystem fs;
  EXPECT_EQ(damagedImagePathFrom(fs, "Ovra.wdw"), "");
  fs.writeFile("Ovra.wdw", std::string("WN0=\0\0\0\0\0\0\0\0C:\\x.png\0", 20));
  EXPECT_EQ(damagedImagePathFrom(fs, "Ovra.wdw"), "");
  // The path ends at its first NUL, so the bytes after it are ignored.
  fs.writeFile("Ovra.wdw", std::string("WN1=\0\0\0\0\0\0\0\0C:\\x.png\0junk", 24));
  EXPECT_EQ(damagedImagePathFrom(fs, "Ovra.wdw"), "C:\\x.png");
}

}  // namespace
}  // namespace ovra::viewer::shell
