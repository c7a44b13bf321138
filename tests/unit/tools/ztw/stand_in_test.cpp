#include "tools/ztw/stand_in.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_file_system.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::tools::ztw {
namespace {

using namespace viewer::ztree;

constexpr uint32_t kWindow = 0x00020046;

struct Fixture {
  platform::FakeFileSystem fs;
  StandIn s = makeStandIn("", kWindow);
  std::string log;
  bool run(const std::string& line) { return runCommand(s, fs, line, log); }
};

// Each command writes the record ZTree would write, read back with the viewer's own parser.
TEST(ZtwStandIn, CommandsWriteTheirRecords) {
  struct Case {
    std::string command;
    uint8_t code, argument, kind;
    std::string path, text;
  } cases[] = {
      {"show C:\\data\\a.txt", '@', '-', 'F', "C:\\data\\a.txt", ""},
      {"dir C:\\data", '@', '-', 'D', "C:\\data", ""},
      {"key F", '^', 'F', 'D', "C:\\data", ""},
      {"altkey 0x73", '~', 0x73, 'D', "C:\\data", ""},
      {"y Qsear,t,y,abc,", 'Y', 's', 'D', "C:\\data", "Qsear,t,y,abc,\r"},
      {"ctrly Qjoin,", 'Y', 't', 'D', "C:\\data", "Qjoin,\r"},
      {"ylist", 'y', '-', 'D', "C:\\data", ""},
      {"quit", 'Q', '-', 'D', "C:\\data", ""},
  };
  Fixture f;
  ZbarLink link;  // a viewer linked to the stand-in; keys show in the header only
  link.zbarPath = kZbarFile;
  link.ztreeWindow = kWindow;
  uint16_t sequence = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(f.run(c.command)) << c.command;
    EXPECT_NE(pollZbar(link, f.fs), ZbarEvent::Nothing) << c.command;
    // Counts from 1 and rises by one with each command, reaching 8 at "quit", which still writes a
    // record.
    EXPECT_EQ(loadLe16(&link.header[kSequenceOffset]), ++sequence);
    EXPECT_EQ(loadLe32(&link.header[kWindowOffset]), kWindow);
    EXPECT_EQ(link.header[kCommandOffset], c.code) << c.command;
    EXPECT_EQ(link.header[kArgumentOffset], c.argument) << c.command;
    EXPECT_EQ(entryKind(link), c.kind) << c.command;
    EXPECT_EQ(path(link), c.path) << c.command;
    EXPECT_EQ(commandText(link), c.text) << c.command;
  }
  EXPECT_TRUE(f.s.quit);
}

TEST(ZtwStandIn, MalformedCommandsWriteNothing) {
  for (const char* line : {"bogus", "show", "key FF", "key 0xZZ", "mode vv", "raw 0", "window x"}) {
    // A new fixture for each line, so that a record or error from an earlier line cannot affect
    // the result.
    Fixture f;
    EXPECT_FALSE(f.run(line)) << line;
    EXPECT_FALSE(f.fs.exists(kZbarFile)) << line;
    EXPECT_NE(f.log.find("error: "), std::string::npos) << line;
  }
}

TEST(ZtwStandIn, ModeRewritesUnderTheSameSequenceAndRawWritesBytes) {
  Fixture f;
  f.run("show C:\\a");
  f.run("mode v");
  const std::string r = f.fs.readFile(kZbarFile);
  // "show" wrote sequence 1; "mode" changes the mode byte and leaves that number.
  EXPECT_EQ(loadLe16(reinterpret_cast<const uint8_t*>(r.data())), 1);
  EXPECT_EQ(r[kModeOffset], 'v');
  EXPECT_TRUE(f.run("raw 01 02 0a"));
  EXPECT_EQ(f.fs.readFile(kZbarFile), "\x01\x02\x0a");
}

// The command file runs in order and is removed; what the viewer writes afterwards is logged.
TEST(ZtwStandIn, CommandFileAndAnswersAreLogged) {
  Fixture f;
  // Covers a comment line and both line endings; the two commands bring the sequence to 2.
  f.fs.writeFile(kCommandFile, "# a comment\nshow C:\\a\r\ny Qjoin,\n");
  ASSERT_TRUE(runCommandFile(f.s, f.fs, f.log));
  EXPECT_FALSE(f.fs.exists(kCommandFile));
  EXPECT_FALSE(runCommandFile(f.s, f.fs, f.log));
  watchAnswers(f.s, f.fs, f.log);
  EXPECT_EQ(f.log.find("seen"), std::string::npos);

  ZbarLink link;
  link.zbarPath = kZbarFile;
  link.readOnce = true;
  // The link must hold the record before the failure is reported: the logged answer keeps its
  // sequence 0002, command Y and path.
  pollZbar(link, f.fs);
  reportYFailure(link, f.fs, 'e', "File Error");
  watchAnswers(f.s, f.fs, f.log);
  EXPECT_NE(f.log.find("seen seq=0002 window=00020046 status=e mode=n command=Y argument=s kind=F "
                       "path=\"C:\\a\" aux=\"\" text=\"File Error\"\n"),
            std::string::npos)
      << f.log;
  f.fs.writeFile(kZbarFile, "garbage");
  watchAnswers(f.s, f.fs, f.log);
  EXPECT_NE(f.log.find("seen invalid 7 bytes\n"), std::string::npos);
}

// A second stand-in in the same folder takes its commands from a file of its own; the window
// requests wait for the window code.
TEST(ZtwStandIn, CommandFileNameAndWindowRequests) {
  Fixture f;
  EXPECT_TRUE(f.run("commands b.cmd"));
  // The default command file is now ignored, and must still exist at the end.
  f.fs.writeFile(kCommandFile, "show C:\\a\n");
  EXPECT_FALSE(runCommandFile(f.s, f.fs, f.log));
  f.fs.writeFile("b.cmd", "place 10 -20 300 200\nfront\n");
  ASSERT_TRUE(runCommandFile(f.s, f.fs, f.log));
  EXPECT_FALSE(f.fs.exists("b.cmd"));
  EXPECT_TRUE(f.fs.exists(kCommandFile));
  const StandIn::WindowRequest& w = f.s.windowRequest;
  // Separate commands add to one request: "front" does not clear "place".
  EXPECT_TRUE(w.place && w.front);
  EXPECT_EQ(w.x, 10);
  EXPECT_EQ(w.y, -20);
  EXPECT_EQ(w.width, 300);
  EXPECT_EQ(w.height, 200);
  // No name, a name with a folder, three numbers instead of four, and a zero width.
  for (const char* bad : {"commands", "commands a\\b.cmd", "place 1 2 3", "place 1 2 0 4"}) EXPECT_FALSE(f.run(bad)) << bad;
}

}  // namespace
}  // namespace ovra::tools::ztw
