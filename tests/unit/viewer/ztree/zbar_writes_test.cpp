#include <gtest/gtest.h>

#include "tests/unit/viewer/ztree/zbar_fixture.h"

namespace ovra::viewer::ztree {
namespace {

TEST(ZbarWrites, StartWritesTheNeutralRecordOverAnyOldFile) {
  ZbarFixture z;
  z.put(record(9, 'Y', "C:\\old\\path\\long.txt"));
  ZbarLink link;
  ASSERT_TRUE(startZbarLink(link, z.fs, kZbarPath));
  EXPECT_EQ(z.file(), neutralZbarRecord());
  EXPECT_EQ(link.zbarPath, kZbarPath);
  // The first poll with the one-shot read shows "X:\" as a directory.
  link.readOnce = true;
  EXPECT_EQ(pollZbar(link, z.fs), ZbarEvent::ShowEntry);
  EXPECT_EQ(path(link), "X:\\");
  EXPECT_EQ(entryKind(link), kEntryDirectory);
}

TEST(ZbarWrites, StartFailsWhenTheFileCannotBeMade) {
  ZbarFixture z;
  platform::OpenMode exclusive;
  exclusive.access = platform::AccessReadWrite;
  exclusive.disposition = platform::Disposition::OpenAlways;
  const auto holder = z.fs.open(kZbarPath, exclusive);
  ZbarLink link;
  EXPECT_FALSE(startZbarLink(link, z.fs, kZbarPath));
}

// The acknowledgement: window of the current ZTree, command "@", sequence one lower, same length.
TEST(ZbarWrites, AcknowledgementRewritesTheRecordInPlace) {
  ZbarFixture z;
  z.put(record(0x0105, '^', "C:\\a", 0, 0x46));
  ASSERT_TRUE(acknowledgeZbar(z.link, z.fs));
  EXPECT_EQ(z.file(), record(0x0104, '@', "C:\\a", kZtree, 0x46));
  // The poll takes the acknowledged record as new.
  EXPECT_EQ(z.poll(), ZbarEvent::ShowEntry);
}

TEST(ZbarWrites, AcknowledgementGivesUpOnABadRecord) {
  const std::string marked = [] {
    std::string r = record(5);
    r[kStatusOffset] = '-';
    return r;
  }();
  for (const std::string& bytes : {marked, std::string("short"), record(5).substr(0, 25)}) {
    ZbarFixture z;
    z.put(bytes);
    EXPECT_FALSE(acknowledgeZbar(z.link, z.fs));
    EXPECT_EQ(z.file(), bytes);
  }
}

TEST(ZbarWrites, TypedPathIsWrittenBackAndTheFileTruncated) {
  struct Case {
    const char* what;
    std::string current;
    uint8_t kind;
    std::string typed, path;
    uint8_t newKind;
  } cases[] = {
      {"a whole path", "C:\\dir\\a.txt", 'F', "D:\\x.txt", "D:\\x.txt", 'F'},
      {"a name in place of the file's", "C:\\dir\\a.txt", 'F', "\\b.txt", "C:\\dir\\b.txt", 'F'},
      {"a name inside a directory", "C:\\dir", 'D', "\\b.txt", "C:\\dir\\b.txt", 'F'},
      {"cut at the first control character", "C:\\dir\\a.txt", 'F', "\\b.txt\r\nrest", "C:\\dir\\b.txt", 'F'},
  };
  for (const auto& c : cases) {
    ZbarFixture z;
    ZbarFields before = fields(0x20, 'Y', c.current);
    before.entryKind = c.kind;
    before.commandText = std::string(300, 'q');
    z.put(writeZbarRecord(before));
    ASSERT_EQ(z.poll(), ZbarEvent::YCommand);
    ASSERT_TRUE(rewriteZbarPath(z.link, z.fs, c.typed)) << c.what;
    ZbarFields after = before;
    after.sequence = 0x1F;
    after.command = '@';
    after.entryKind = c.newKind;
    after.path = c.path;
    after.auxString = after.commandText = "";
    EXPECT_EQ(z.file(), writeZbarRecord(after)) << c.what;
    EXPECT_TRUE(z.link.readOnce);
    EXPECT_EQ(z.poll(), ZbarEvent::ShowEntry);
    EXPECT_EQ(path(z.link), c.path);
  }
}

TEST(ZbarWrites, TypedTextThatNamesNoPathChangesNothing) {
  for (const char* typed : {"b.txt", "\\", "", "\x01:\\x"}) {
    ZbarFixture z;
    z.put(record(3));
    z.poll();
    EXPECT_FALSE(rewriteZbarPath(z.link, z.fs, typed)) << typed;
    EXPECT_EQ(z.file(), record(3));
  }
}

TEST(ZbarWrites, ResultIsOneByteAtOffsetSix) {
  ZbarFixture z;
  const std::string r = record(7, 'Y', "C:\\a");
  z.put(r + "tail");
  z.poll();
  ASSERT_TRUE(reportYResult(z.link, z.fs, 't'));
  std::string expected = r + "tail";
  expected[kStatusOffset] = 't';
  EXPECT_EQ(z.file(), expected);
  EXPECT_EQ(status(z.link), 't');
}

// The message replaces commandText with a fresh checksum and trailer; the sequence stays. A
// shorter record than before leaves no old bytes behind: the sequence copy ends the file.
TEST(ZbarWrites, FailureMessageReplacesTheCommandLine) {
  for (const std::string& line : {std::string("Qbad,\r"), std::string(200, 'Q') + "\r"}) {
    ZbarFixture z;
    ZbarFields f = fields(0x4242, 'Y', "C:\\a");
    f.commandText = line;
    z.put(writeZbarRecord(f));
    ASSERT_EQ(z.poll(), ZbarEvent::YCommand);
    ASSERT_TRUE(reportYFailure(z.link, z.fs, 's', "Command is not recognized by Ovra"));
    f.status = 's';
    f.commandText = "Command is not recognized by Ovra";
    EXPECT_EQ(z.file(), writeZbarRecord(f)) << line.size();
    EXPECT_EQ(commandText(z.link), f.commandText);
    EXPECT_EQ(status(z.link), 's');
  }
}

// A message that would make the record outgrow its buffer: the letter alone, nothing else moves.
TEST(ZbarWrites, AFailureMessageTooLongForTheRecordIsAnsweredByTheLetterAlone) {
  ZbarFixture z;
  ZbarFields f = fields(0x4242, 'Y', "C:\\" + std::string(900, 'p'));
  f.commandText = "Qbad,\r";
  const std::string r = writeZbarRecord(f);
  z.put(r);
  ASSERT_EQ(z.poll(), ZbarEvent::YCommand);
  ASSERT_TRUE(reportYFailure(z.link, z.fs, 'e', std::string(200, 'm')));
  std::string expected = r;
  expected[kStatusOffset] = 'e';
  EXPECT_EQ(z.file(), expected);
  EXPECT_EQ(status(z.link), 'e');
  EXPECT_EQ(commandText(z.link), "Qbad,\r");
}

// A line typed on the viewer's entry becomes the in-memory record's command line, bytes as typed,
// under "Y" and "s", sealed as ZTree's own would be; zbar.dat is not touched. A line the record
// cannot hold beside its path leaves the record as it was.
TEST(ZbarWrites, ALocalCommandLineIsPlacedInTheRecordInMemoryOnly) {
  ZbarFixture z;
  const std::string r = record(0x0105, '@', "C:\\a");
  z.put(r);
  ASSERT_EQ(z.poll(), ZbarEvent::ShowEntry);
  const std::string line = "Qsear,s,o,caf\x82,\r";
  ASSERT_TRUE(placeLocalYCommand(z.link, line));
  ZbarFields f = fields(0x0105, 'Y', "C:\\a", kZtree, 's');
  f.commandText = line;
  EXPECT_EQ(std::string(z.link.record.begin(), z.link.record.begin() + z.link.recordLength), writeZbarRecord(f));
  EXPECT_EQ(commandText(z.link), line);
  EXPECT_EQ(path(z.link), "C:\\a");
  EXPECT_EQ(z.file(), r);

  ZbarFixture full;
  full.put(record(7, '@', "C:\\" + std::string(950, 'p')));
  ASSERT_EQ(full.poll(), ZbarEvent::ShowEntry);
  const auto before = full.link.record;
  EXPECT_FALSE(placeLocalYCommand(full.link, "Qsear,s,y," + std::string(118, 'w') + ",\r"));
  EXPECT_EQ(full.link.record, before);
  EXPECT_EQ(command(full.link), '@');
}

TEST(ZbarWrites, NoticeCountsDownThenAcknowledgesAndNamesTheWindow) {
  struct Case {
    bool quiet;
    uint32_t ztree, posted;
  } cases[] = {{false, kZtree, kZtree}, {true, kZtree, 0}, {false, 0, 0}};
  for (const auto& c : cases) {
    ZbarFixture z;
    z.link.ztreeWindow = c.ztree;
    z.put(record(0x10, 'Y'));
    notifyZtreeSoon(z.link, 10, c.quiet);
    for (int tick = 1; tick < 10; ++tick) ASSERT_EQ(stepZtreeNotice(z.link, z.fs), 0u);
    EXPECT_EQ(z.file(), record(0x10, 'Y'));
    EXPECT_EQ(stepZtreeNotice(z.link, z.fs), c.posted);
    ZbarFields acknowledged = fields(0x0F, '@', "C:\\a", c.ztree);
    acknowledged.commandText = "Qjoin,\r";
    EXPECT_EQ(z.file(), writeZbarRecord(acknowledged));
    EXPECT_TRUE(z.link.readOnce);
    EXPECT_EQ(stepZtreeNotice(z.link, z.fs), 0u);  // once only
  }
}

}  // namespace
}  // namespace ovra::viewer::ztree
