// Y commands through the tick on the fake system: a "Y" record is accepted and stepped, its answer
// lands in zbar.dat (a letter, or a message with the record rewritten and the file cut after it),
// a refused or ignored command lets the entry be shown, and display-mode hits are armed for the
// views and the bottom line for two records shown.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/fake_os.h"
#include "viewer/shell/control_line_state.h"
#include "viewer/shell/shutdown.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/timer_tick.h"
#include "viewer/shell/viewer_painters.h"
#include "viewer/transform/y_dispatch.h"
#include "viewer/ztree/zbar_record.h"
#include "recording_window.h"

namespace ovra::viewer::shell {
namespace {

using testing::RecordingWindow;
using namespace platform;

constexpr char kZbar[] = "C:\\Ovra\\zbar.dat";
constexpr char kFile[] = "C:\\data\\notes.txt";

class YCommands : public ::testing::Test, public FakeOs {
 protected:
  Viewer v;
  RecordingWindow window;
  ViewerPainters painters{v, os};
  uint16_t sequence = 1;

  void SetUp() override {
    std::filesystem::create_directories(files.hostPath("C:\\Ovra"));
    std::filesystem::create_directories(files.hostPath("C:\\data"));
    ASSERT_EQ(StartViewer(v, os, self, "C:\\Ovra\\Ovra.exe /rmCC", 0), std::nullopt);
    files.writeFile(kFile, "alpha beta\r\ngamma beta delta\r\n");
  }
  void TearDown() override { ShutdownViewer(v, os); }

  ztree::ZbarFields fields(uint8_t command, uint8_t argument = '-', const std::string& line = "") {
    ztree::ZbarFields f;
    f.sequence = sequence++;
    f.command = command;
    f.argument = argument;
    f.entryKind = ztree::kEntryFile;
    f.path = kFile;
    f.commandText = line;
    return f;
  }
  std::string put(const ztree::ZbarFields& f) {
    const std::string record = ztree::writeZbarRecord(f);
    files.writeFile(kZbar, record);
    return record;
  }
  void tick(int count) {
    for (int i = 0; i < count; ++i) {
      clock.advance(10);
      TimerTick(v, os, window, painters);
    }
  }
  uint8_t answer() const { return uint8_t(files.readFile(kZbar)[ztree::kStatusOffset]); }
};

TEST_F(YCommands, ATagSearchIsAnsweredByOneByteAndShowsNothingMeanwhile) {
  for (const char* word : {"gamma", "omega"}) {
    std::string expected = put(fields('Y', 't', std::string("Qsear,t,y,") + word + ",\r"));
    tick(1);
    EXPECT_EQ(v.view.nature, viewing::FileNature::None);  // the command has the record
    tick(3);
    expected[ztree::kStatusOffset] = word[0] == 'g' ? 't' : 'u';
    EXPECT_EQ(files.readFile(kZbar), expected) << word;
    EXPECT_FALSE(transform::commandRunning(v.transform));
  }
}

TEST_F(YCommands, ARefusalRewritesTheRecordWithItsMessageAndShowsTheEntry) {
  put(fields('Y', 's', "Qsear,s,q,beta, ; a long comment that the shorter message replaces\r"));
  tick(2);
  ztree::ZbarFields refused = fields('Y', 's', "Qsear syntax, Ex: Qsear,t,y,argument,");
  refused.sequence = sequence - 2;
  refused.status = 's';
  EXPECT_EQ(files.readFile(kZbar), ztree::writeZbarRecord(refused));  // cut after the record
  EXPECT_EQ(char(v.view.nature), 'A');
}

TEST_F(YCommands, AnIgnoredCommandIsNotAnsweredAndTheEntryIsShown) {
  const std::string record = put(fields('Y', 's', "qsear,t,y,beta,\r"));
  tick(2);
  EXPECT_EQ(files.readFile(kZbar), record);
  EXPECT_EQ(char(v.view.nature), 'A');
}

TEST_F(YCommands, DisplayHitsAreCountedAndShownUntilTheSecondRecordShown) {
  put(fields('Y', 's', "Qsear,s,y,beta,\r"));
  tick(3);
  EXPECT_EQ(answer(), 't');
  EXPECT_EQ(v.transform.hits.count, 2u);
  put(fields('w'));  // ZTree shows the file again
  tick(1);
  EXPECT_EQ(char(v.view.nature), 'A');
  screen::ControlLineInputs in = controlLineInputsOf(v, os);
  EXPECT_TRUE(in.hitsShown);
  EXPECT_EQ(in.hitCount, 2u);
  // The second record shown counts the display down to nothing.
  put(fields('@'));
  tick(1);
  EXPECT_FALSE(controlLineInputsOf(v, os).hitsShown);
  // Without armed hits a "w" record shows nothing new.
  v.view.topRow = 1;
  put(fields('w'));
  tick(1);
  EXPECT_EQ(v.view.topRow, 1u);
}

TEST_F(YCommands, RecordsArrivingWhileACommandRunsAreNeitherShownNorExecuted) {
  std::string big(9'000'000, 'x');
  big += "needle";
  files.writeFile(kFile, big);
  std::string expected = put(fields('Y', 't', "Qsear,t,y,needle,\r"));
  tick(1);  // accepted
  tick(1);  // the first chunk
  const std::string second = put(fields('Y', 't', "Qsear,t,y,x,\r"));
  tick(1);  // seen, not executed, and no step in this tick
  EXPECT_EQ(files.readFile(kZbar), second);
  EXPECT_TRUE(transform::commandRunning(v.transform));
  tick(2);  // the second and the third chunk: the first command answers into the current record
  EXPECT_EQ(answer(), 't');
  EXPECT_EQ(v.view.nature, viewing::FileNature::None);
}

}  // namespace
}  // namespace ovra::viewer::shell
