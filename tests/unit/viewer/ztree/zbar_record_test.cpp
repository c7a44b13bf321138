/*
 * Pins the byte layout of a zbar record from both sides: the writer's output is compared with
 * literal bytes, and the parser is run on written records that are then cut or altered. A record
 * is eleven fixed bytes, a length byte that counts itself, ZTree's data, three zero-terminated
 * strings and a four-byte trailer holding the checksum and a copy of the sequence, low byte first.
 * The parser answers with offsets into the buffer, the writer with an empty string when it
 * refuses.
 */
#include "viewer/ztree/zbar_record.h"

#include <gtest/gtest.h>

namespace ovra::viewer::ztree {
namespace {

const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(ZbarRecord, NeutralRecordIsTheStartUpRecord) {
  const std::string expected("\0\0\0\0\0\0\x82n@-D\x08\x01\0\0\0\0\0\0X:\\\0\0\0\xCC\xA4\0\0", 29);
  const std::string neutral = neutralZbarRecord();
  EXPECT_EQ(neutral, expected);
  ZbarStrings s;
  ASSERT_TRUE(parseZbarStrings(bytesOf(neutral), neutral.size(), s));
  EXPECT_EQ(s.checksum, 0xA4CC);
  // The length byte at offset 11 is 8, so the path starts at 11 + 8 = 19. "X:\" and its zero fill
  // 19 to 22, the two empty strings are the zeros at 23 and 24, and the trailer begins at 25.
  EXPECT_EQ(s.path, 19u);
  EXPECT_EQ(s.auxString, 23u);
  EXPECT_EQ(s.commandText, 24u);
  EXPECT_EQ(s.end, 25u);
}

// Each step rotates left by one (bit 15 into bit 0) and then adds the byte.
TEST(ZbarRecord, ChecksumRotatesThenAdds) {
  const uint8_t bytes[] = {0x80, 0x00, 0x01};
  EXPECT_EQ(zbarChecksum(bytes, 1), 0x0080);
  EXPECT_EQ(zbarChecksum(bytes, 3), 0x0201);
  const uint8_t high[] = {0xFF, 0xFF};
  // The third argument is the starting value: 0x8000 rotates to 0x0001, adding 0xFF gives 0x0100,
  // and the second byte makes it 0x02FF.
  EXPECT_EQ(zbarChecksum(high, 2, 0x8000), uint16_t(((0x0001 + 0xFF) << 1) + 0xFF));
}

// Records made by the writer, then cut or changed: the parser takes only the well-formed ones.
TEST(ZbarRecord, ParserChecksTheLayoutAndTheBudget) {
  ZbarFields f;
  f.path = "C:\\dir\\file.txt";
  f.commandText = "Qsear,t,y,abc,\r";
  const std::string good = writeZbarRecord(f);
  std::string noHeaderLength = good;
  noHeaderLength[kHeaderLengthOffset] = 0;
  std::string noTerminators = good.substr(0, 19) + std::string(1100, 'a');
  // The string part may hold 1053 - (N - 1) bytes: with N = 8, strings of 1046 bytes parse,
  // a third terminator one byte further does not.
  const std::string head = good.substr(0, 19);
  // 1043 letters and three zeros make 1046. The whole record is 19 + 1046 + 4 = 1069 bytes, one
  // more than the writer's kZbarMaxRecord, so the two limits differ. Filler letters do for a
  // trailer because parsing does not compare it.
  const std::string atBudget = head + std::string(1043, 'p') + '\0' + '\0' + '\0' + "cs" + "sq";
  const std::string pastBudget = head + std::string(1044, 'p') + '\0' + '\0' + '\0' + "cs" + "sq";
  struct Case {
    const char* what;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"a written record", good, true},
      {"headerLength 0", noHeaderLength, false},
      {"no terminators at all", noTerminators, false},
      {"two terminators only", good.substr(0, 19 + 16 + 1), false},
      {"trailer cut off", good.substr(0, good.size() - 1), false},
      {"header only", good.substr(0, 11), false},
      {"empty", std::string(), false},
      {"strings fill the budget", atBudget, true},
      {"third terminator past the budget", pastBudget, false},
  };
  for (const auto& c : cases) {
    ZbarStrings s;
    EXPECT_EQ(parseZbarStrings(bytesOf(c.bytes), c.bytes.size(), s), c.valid) << c.what;
  }
}

TEST(ZbarRecord, WriterFillsEveryFieldAndSealsTheRecord) {
  ZbarFields f;
  f.sequence = 0x1234;
  f.ztreeWindow = 0x00A1B2C3;
  f.status = 'k';
  f.ztreeMode = 'v';
  f.command = 'Y';
  f.argument = 't';
  f.entryKind = 'F';
  f.ztreeData = "zz";
  f.path = "C:\\a.txt";
  f.auxString = "aux";
  f.commandText = "Qjoin,\r";
  const std::string r = writeZbarRecord(f);
  const std::string fixed("\x34\x12\xC3\xB2\xA1\x00kvYtF\x03zzC:\\a.txt\0aux\0Qjoin,\r\0", 35);
  ASSERT_EQ(r.size(), fixed.size() + 4);
  EXPECT_EQ(r.substr(0, fixed.size()), fixed);
  EXPECT_EQ(loadLe16(bytesOf(r) + fixed.size()), zbarChecksum(bytesOf(fixed), fixed.size()));
  EXPECT_EQ(r.substr(r.size() - 2), "\x34\x12");
}

TEST(ZbarRecord, WriterRefusesWhatTheFormatCannotHold) {
  ZbarFields zeroInPath;
  zeroInPath.path = std::string("C:\\a\0b", 6);
  ZbarFields tooManyZtreeBytes;
  // The length byte counts itself, so 255 data bytes would need the value 256.
  tooManyZtreeBytes.ztreeData = std::string(255, 'z');
  ZbarFields longest, tooLong;
  longest.path = std::string(kZbarMaxRecord - 19 - 3 - 4, 'p');  // exactly 1068 bytes
  tooLong.path = longest.path + 'p';
  EXPECT_EQ(writeZbarRecord(zeroInPath), "");
  EXPECT_EQ(writeZbarRecord(tooManyZtreeBytes), "");
  EXPECT_EQ(writeZbarRecord(longest).size(), kZbarMaxRecord);
  EXPECT_EQ(writeZbarRecord(tooLong), "");
}

}  // namespace
}  // namespace ovra::viewer::ztree
