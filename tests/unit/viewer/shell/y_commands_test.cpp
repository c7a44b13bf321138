// Y commands through the tick on the fake system: a "Y" record is accepted and stepped, its answer
// lands in zbar.dat (a letter, or a message with the record rewritten and the file cut after it),
// a refused or ignored command lets the entry be shown, and display-mode hits are armed for the
// views and the bottom line for two records shown.

#include <gtest/gtest.h>

#include "viewer/shell/control_line_state.h"
#include "viewer/transform/y_dispatch.h"
#include "running_viewer.h"

namespace ovra::viewer::shell {
namespace {

using testing::kOwnZbar;

constexpr char kFile[] = "C:\\data\\notes.txt";

class YCommands : public testing::RunningViewer {
 protected:
  void SetUp() override {
    start();
    files.writeFile(kFile, "alpha beta\r\ngamma beta delta\r\n");
  }

  // A record on kFile with ZTree's COMMAND, its argument and command line.
  ztree::ZbarFields fields(uint8_t command, uint8_t argument = '-', const std::string& line = "") {
    ztree::ZbarFields f = onFile(kFile, command);
    f.argument = argument;
    f.commandText = line;
    return f;
  }
  uint8_t answer() const { return uint8_t(files.readFile(kOwnZbar)[ztree::kStatusOffset]); }
};

TEST_F(YCommands, ATagSearchIsAnsweredByOneByteAndShowsNothingMeanwhile) {
  for (const char* word : {"gamma", "omega"}) {
    std::string expected = show(fields('Y', 't', std::string("Qsear,t,y,") + word + ",\r"));
    tick(1);
    EXPECT_EQ(v.view.nature, viewing::FileNature::None);  // the command has the record
    tick(3);
    expected[ztree::kStatusOffset] = word[0] == 'g' ? 't' : 'u';
    EXPECT_EQ(files.readFile(kOwnZbar), expected) << word;
    EXPECT_FALSE(transform::commandRunning(v.transform));
  }
}

TEST_F(YCommands, ARefusalRewritesTheRecordWithItsMessageAndShowsTheEntry) {
  show(fields('Y', 's', "Qsear,s,q,beta, ; a long comment that the shorter message replaces\r"));
  tick(2);
  ztree::ZbarFields refused = fields('Y', 's', "Qsear syntax, Ex: Qsear,t,y,argument,");
  refused.sequence = sequence - 2;
  refused.status = 's';
  EXPECT_EQ(files.readFile(kOwnZbar), ztree::writeZbarRecord(refused));  // cut after the record
  EXPECT_EQ(char(v.view.nature), 'A');
}

TEST_F(YCommands, AnIgnoredCommandIsNotAnsweredAndTheEntryIsShown) {
  const std::string record = show(fields('Y', 's', "qsear,t,y,beta,\r"));
  tick(2);
  EXPECT_EQ(files.readFile(kOwnZbar), record);
  EXPECT_EQ(char(v.view.nature), 'A');
}

TEST_F(YCommands, DisplayHitsAreCountedAndShownUntilTheSecondRecordShown) {
  show(fields('Y', 's', "Qsear,s,y,beta,\r"));
  tick(3);
  EXPECT_EQ(answer(), 't');
  EXPECT_EQ(v.transform.hits.count, 2u);
  show(fields('w'));  // ZTree shows the file again
  tick(1);
  EXPECT_EQ(char(v.view.nature), 'A');
  screen::ControlLineInputs in = controlLineInputsOf(v, os);
  EXPECT_TRUE(in.hitsShown);
  EXPECT_EQ(in.hitCount, 2u);
  // The second record shown counts the display down to nothing.
  show(fields('@'));
  tick(1);
  EXPECT_FALSE(controlLineInputsOf(v, os).hitsShown);
  // Without armed hits a "w" record shows nothing new.
  v.view.topRow = 1;
  show(fields('w'));
  tick(1);
  EXPECT_EQ(v.view.topRow, 1u);
}

TEST_F(YCommands, RecordsArrivingWhileACommandRunsAreNeitherShownNorExecuted) {
  std::string big(9'000'000, 'x');
  big += "needle";
  files.writeFile(kFile, big);
  std::string expected = show(fields('Y', 't', "Qsear,t,y,needle,\r"));
  tick(1);  // accepted
  tick(1);  // the first chunk
  const std::string second = show(fields('Y', 't', "Qsear,t,y,x,\r"));
  tick(1);  // seen, not executed, and no step in this tick
  EXPECT_EQ(files.readFile(kOwnZbar), second);
  EXPECT_TRUE(transform::commandRunning(v.transform));
  tick(2);  // the second and the third chunk: the first command answers into the current record
  EXPECT_EQ(answer(), 't');
  EXPECT_EQ(v.view.nature, viewing::FileNature::None);
}

}  // namespace
}  // namespace ovra::viewer::shell
