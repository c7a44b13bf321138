/*
 * Tests parsing and encoding of the heartbeat record: four one-byte characters, two little-endian
 * 32-bit numbers at offsets 4 and 8, and from offset 12 a path ended by a NUL.
 */
#include "common/heartbeat_record.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

TEST(ParseHeartbeat, FieldsAreLittleEndianAndThePathEndsAtItsNul) {
  // The length is given because the record has a NUL inside it. The literal is split after \x9A,
  // since the C of the path is a hex digit and would join the escape.
  const std::string bytes("WN1-\x78\x56\x34\x12\xF0\xDE\xBC\x9A" "C:\\p.jpg\0rest", 25);
  HeartbeatRecord h;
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
  HeartbeatRecord h;
  // Sixteen bytes are the least that parses: the 12 before the path and 4 for the path.
  EXPECT_FALSE(parseHeartbeat(std::string(15, '0'), h));
  ASSERT_TRUE(parseHeartbeat(std::string(16, '0'), h));
  EXPECT_FALSE(h.pathComplete);  // the record ends before the path's NUL
  ASSERT_TRUE(parseHeartbeat(std::string("WX0=\0\0\0\0\0\0\0\0C:\\\0", 16), h));
  EXPECT_TRUE(h.pathComplete);
  EXPECT_EQ(h.path, "C:\\");
}

TEST(EncodeHeartbeat, WritesWhatParseReads) {
  HeartbeatRecord r;
  r.system = 'X';
  r.status = '0';
  r.renameMode = '=';
  r.processId = 0x01020304;
  r.timeStamp = 100;
  r.path = "C:\\";
  const std::string bytes = encodeHeartbeat(r);
  EXPECT_EQ(bytes, std::string("WX0=\x04\x03\x02\x01\x64\0\0\0C:\\\0", 16));
  HeartbeatRecord back;
  ASSERT_TRUE(parseHeartbeat(bytes, back));
  EXPECT_EQ(back.processId, r.processId);
  EXPECT_EQ(back.path, r.path);
}

}  // namespace
}  // namespace ovra
