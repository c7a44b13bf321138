#include "watchdog/records.h"

#include <gtest/gtest.h>

namespace ovra::watchdog {
namespace {

TEST(ParseHeartbeat, FieldsAreLittleEndianAndThePathEndsAtItsNul) {
  const std::string bytes("WN1-\x78\x56\x34\x12\xF0\xDE\xBC\x9A" "C:\\p.jpg\0rest", 25);
  Heartbeat h;
  ASSERT_TRUE(parseHeartbeat(bytes, h));
  EXPECT_EQ(h.system, 'N');
  EXPECT_EQ(h.status, '1');
  EXPECT_EQ(h.renameMode, '-');
  EXPECT_EQ(h.processId, 0x12345678u);
  EXPECT_EQ(h.timeStamp, 0x9ABCDEF0u);
  EXPECT_TRUE(h.pathComplete);
  EXPECT_EQ(h.path, "C:\\p.jpg");
}

TEST(ParseHeartbeat, ShortRecordsAndPathsWithoutNul) {
  Heartbeat h;
  EXPECT_FALSE(parseHeartbeat(std::string(15, '0'), h));
  ASSERT_TRUE(parseHeartbeat(std::string(16, '0'), h));
  EXPECT_FALSE(h.pathComplete);  // the record ends before the path's NUL
  ASSERT_TRUE(parseHeartbeat(std::string("WX0=\0\0\0\0\0\0\0\0C:\\\0", 16), h));
  EXPECT_TRUE(h.pathComplete);
  EXPECT_EQ(h.path, "C:\\");
}

TEST(StoredCommandLine, EndsAtItsNulOrAfter245Bytes) {
  const std::string settings(32, 's');
  struct Case {
    std::string stored, expected;
  } cases[] = {
      {"", ""},
      {std::string("\0", 1), ""},
      {std::string("\"C:\\Ovra\\Ovra.exe\" /ir\0junk", 27), "\"C:\\Ovra\\Ovra.exe\" /ir"},
      {std::string(245, 'c'), std::string(245, 'c')},
      {std::string(300, 'c'), std::string(245, 'c')},
      {std::string(245, 'c') + std::string("\0", 1), std::string(245, 'c')},
  };
  for (const Case& c : cases) EXPECT_EQ(storedCommandLine(settings + c.stored), c.expected) << c.stored.size();
  EXPECT_EQ(storedCommandLine(std::string(20, 's')), "");
}

}  // namespace
}  // namespace ovra::watchdog
