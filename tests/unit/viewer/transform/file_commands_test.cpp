/*
 * Feeds one-line file commands to accept and checks the answer letter, the message and the files
 * left on a fake disk. A command is refused with its answer, completed at once, or left running; a
 * running one is then stepped by run, or by runTicks where time matters, until a step returns an
 * answer. Each test builds its own FileCommands, because the state carries things such as the
 * output file from one command to the next.
 */
#include "viewer/transform/file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_processes.h"
#include "transform_fixture.h"

namespace ovra::viewer::transform {
namespace {

// Adds a clock and a process table to the fixture. env points at the processes member of this same
// object, so a copy would still refer to the original's table.
struct FileCommands : TransformFixture {
  FileCommands() {
    std::filesystem::create_directories(fs.hostPath("C:\\d"));
    std::filesystem::create_directories(fs.hostPath("C:\\ovra"));
    env.path = "C:\\d\\file.txt";
    env.programDirectory = "C:\\ovra\\";
    env.processes = &processes;
    env.tickCount = clock.tickCount();
  }
  // Steps with the clock moving 10 ms a tick.
  std::optional<YAnswer> runTicks(int maxSteps = 100000) {
    // steps belongs to the fixture and outlives the loop, so a test can read afterwards how many
    // steps the answer took, the answering one included.
    for (steps = 1; steps <= maxSteps; ++steps) {
      clock.advance(10);
      // env holds a plain copy of the tick count, so it has to be refreshed after each advance or
      // the command would see time stand still.
      env.tickCount = clock.tickCount();
      if (std::optional<YAnswer> answer = stepYCommand(state, env)) return answer;
    }
    return std::nullopt;
  }
  // The clock has to stay declared before processes, which takes it in its initializer.
  platform::FakeClock clock{7000};
  platform::FakeProcesses processes{clock};
};

TEST(FileCommandRows, RefusalsAnswerWithTheirLettersAndMessages) {
  struct Case {
    std::string line;
    uint8_t argument;
    // The rows answer 's' when the line itself is not accepted and 'e' when a file is the trouble:
    // a folder that does not exist, or a join with no output file set.
    uint8_t letter;
    // The refused format conversions carry no message, so the letter alone reports them. The line
    // with tb4,spc runs in FormatConversionAnswersTheZeroByte; here the argument 't' gets it
    // refused.
    YMessage message;
  } cases[] = {
      {"Qsort,c,a1\r", 's', 's', YMessage::SortType},
      {"Qsort,a,a1,99999,1\r", 's', 's', YMessage::QsortTextSyntax},
      {"Qsort,b,0,a0\r", 't', 's', YMessage::QsortBinarySyntax},
      {"Qsort,b,79,a0,71,7\r", 's', 's', YMessage::QsortBinarySyntax},  // 160 bytes
      {"Qspli,a,10,out:0:\r", 't', 's', YMessage::QspliSyntax},
      {"Qspli,a,0,out:0:\r", 's', 's', YMessage::QspliSyntax},
      {"Qspli,a,10,C:\\none\\out:0:\r", 's', 'e', YMessage::YcmndFile},
      {"Qjoin,\r", 't', 'e', YMessage::NoOutputFile},
      {"Qjoin,x\r", 's', 's', YMessage::QjoinSyntax},
      {"Qoutp,t.t\r", 't', 's', YMessage::QoutpSyntax},
      {"Qoutp,C:\\none\\t.t\r", 's', 'e', YMessage::YcmndFile},
      {"Qcode,e,p %6\r", 's', 's', YMessage::QcodeSyntax},
      {"Qcode,e\r", 's', 's', YMessage::QcodeSyntax},  // no comma after the option
      {"Qcode,f,tb4,spc\r", 't', 's', YMessage::None},
      {"Qcode,f,abc,def\r", 's', 's', YMessage::None},
      {"Qslid,k,1\r", 's', 's', YMessage::QslidSyntax},
      {"Qslid,k,1234567890\r", 't', 's', YMessage::QslidSyntax},
  };
  for (const Case& c : cases) {
    FileCommands f;
    // 160 bytes do not divide into records of 79: two records take 158 and leave 2 over.
    f.fs.writeFile("C:\\d\\file.txt", std::string(160, 'r'));
    const AcceptResult r = f.accept(c.line, c.argument);
    EXPECT_EQ(r.acceptance, Acceptance::Refused) << c.line;
    EXPECT_EQ(r.answer.letter, c.letter) << c.line;
    EXPECT_EQ(r.answer.message, c.message) << c.line;
    EXPECT_FALSE(commandRunning(f.state)) << c.line;
  }
}

TEST(FileCommandRows, SortWithOvraStb) {
  FileCommands f;
  f.fs.writeFile("C:\\d\\file.txt", "b2\na1\nB3\n");
  std::string stb;
  for (int b = 0; b < 256; ++b) {
    // Line b of the table, counted from 0, gives the weight of byte b. 'B' is 66 and gets 98, the
    // weight of 'b'.
    const int weight = b >= 'A' && b <= 'Z' ? b + 32 : b;  // capitals weigh as small letters
    char line[8];
    std::snprintf(line, sizeof line, "%03d \n", weight);
    stb += line;
  }
  f.fs.writeFile("C:\\ovra\\Ovra.stb", stb);
  ASSERT_EQ(f.accept("Qsort,a,a1,1,1\r").acceptance, Acceptance::Running);
  const auto answer = f.run();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->letter, 'u');
  // With equal weights B3 lands beside b2. In plain byte order, as in the second sort, 'B' (66)
  // comes ahead of 'a' (97).
  EXPECT_EQ(f.fs.readFile("C:\\d\\file.txt.srt"), "a1\nb2\nB3\n");
  ASSERT_EQ(f.accept("Qsort,a,a1,1\r").acceptance, Acceptance::Running);  // no length: byte order
  f.run();
  // The second sort reads the unchanged source and replaces the result of the first under the same
  // name.
  EXPECT_EQ(f.fs.readFile("C:\\d\\file.txt.srt"), "B3\na1\nb2\n");
}

TEST(FileCommandRows, SplitThenJoinThroughTheOutputFile) {
  FileCommands f;
  std::string content;
  for (int i = 0; i < 100; ++i) content += "line " + std::to_string(i) + "\n";
  f.fs.writeFile("C:\\d\\file.txt", content);
  // 100 lines in pieces of 30 make part1.txt to part3.txt with 30 lines each and part4.txt with
  // the last 10.
  ASSERT_EQ(f.accept("Qspli,a,30,part:1:.txt\r").acceptance, Acceptance::Running);
  ASSERT_EQ(f.run()->letter, 'k');
  const AcceptResult output = f.accept("Qoutp,joined.txt\r");
  EXPECT_EQ(output.acceptance, Acceptance::Completed);
  // The name is stored with its full path. It stays in the state while env.path moves from piece
  // to piece, so the four joins write to one file.
  EXPECT_EQ(f.state.output.name, "C:\\d\\joined.txt");
  for (int k = 1; k <= 4; ++k) {
    f.env.path = "C:\\d\\part" + std::to_string(k) + ".txt";
    // The first join passes 's' and is answered 't', the argument the later joins then pass; those
    // are answered 'k'.
    const uint8_t argument = k == 1 ? 's' : 't';
    // Text from the semicolon on is a remark; without one, as in the refused Qjoin,x, extra text
    // is a syntax error.
    ASSERT_EQ(f.accept("Qjoin, ; all of them\r", argument).acceptance, Acceptance::Running);
    EXPECT_EQ(f.run()->letter, argument == 's' ? 't' : 'k');
  }
  EXPECT_EQ(f.fs.readFile("C:\\d\\joined.txt"), content);
}

// A piece or an output file that reaches the highlighted file under another name is refused
// with the command's syntax message, and the file keeps every byte.
TEST(FileCommandRows, TheHighlightedFileUnderAnotherNameIsRefused) {
  FileCommands f;
  f.env.path = "C:\\d\\x1.txt";
  f.fs.writeFile(f.env.path, "one\ntwo\n");
  // The first piece would be .\X1.txt, which is the highlighted x1.txt once the dot is resolved
  // and case is ignored.
  AcceptResult r = f.accept("Qspli,a,1,.\\X:1:.txt\r");
  EXPECT_EQ(r.acceptance, Acceptance::Refused);
  EXPECT_EQ(r.answer.letter, 's');
  EXPECT_EQ(r.answer.message, YMessage::QspliSyntax);
  ASSERT_EQ(f.accept("Qoutp,.\\x1.txt\r").acceptance, Acceptance::Completed);  // empties it
  // Qoutp has just emptied the highlighted file, so it is filled again to show that the refused
  // joins leave it alone.
  f.fs.writeFile(f.env.path, "one\ntwo\n");
  for (uint8_t argument : {'s', 't'}) {
    r = f.accept("Qjoin,\r", argument);
    EXPECT_EQ(r.acceptance, Acceptance::Refused);
    EXPECT_EQ(r.answer.letter, 's');
    EXPECT_EQ(r.answer.message, YMessage::QjoinSyntax);
  }
  EXPECT_EQ(f.fs.readFile(f.env.path), "one\ntwo\n");
}

// A text split that runs out of piece numbers ends with its own message, the pieces made so far
// complete.
TEST(FileCommandRows, TextSplitOutOfNumbersAnswersItsMessage) {
  FileCommands f;
  f.fs.writeFile("C:\\d\\file.txt", "1\n2\n3\n");
  // One line per piece, numbered from 8 with a single digit, leaves names for two pieces. The
  // third line finds no number, and the count does not wrap round to pp0.
  ASSERT_EQ(f.accept("Qspli,a,1,pp:8:\r").acceptance, Acceptance::Running);
  const auto answer = f.run();
  // The command was already running, so the syntax message comes with 'e' here, not with the 's'
  // of a refused line.
  EXPECT_EQ(answer->letter, 'e');
  EXPECT_EQ(answer->message, YMessage::QspliSyntax);
  EXPECT_EQ(f.fs.readFile("C:\\d\\pp8"), "1\n");
  EXPECT_EQ(f.fs.readFile("C:\\d\\pp9"), "2\n");
  EXPECT_FALSE(f.fs.exists("C:\\d\\pp0"));
}

TEST(FileCommandRows, CodeAnswersByTheProgramsEnd) {
  struct Case {
    const char* line;
    uint32_t exitCode;
    uint8_t letter;
  } cases[] = {{"Qcode,e,Ovcrc %1 \"%9%c-%4%5\"\r", 0, 'u'},
               {"Qcode,e,Ovcrc %1\r", 1, 'k'},
               {"Qcode,x,Ovcrc %1\r", platform::kStillActive, 'k'}};
  for (const Case& c : cases) {
    FileCommands f;
    ASSERT_EQ(f.accept(c.line).acceptance, Acceptance::Running) << c.line;
    // The exit code is set before the first step, so the command finds the program already ended,
    // or with kStillActive still running.
    f.processes.entry(f.processes.started().back().processId).exitCode = c.exitCode;
    EXPECT_EQ(f.runTicks()->letter, c.letter) << c.line;
  }
  FileCommands f;
  ASSERT_EQ(f.accept("Qcode,e,Ovcrc %1\r").acceptance, Acceptance::Running);
  // %1 becomes the full path of the highlighted file, with no quotes added.
  EXPECT_EQ(f.processes.started().back().wideCommandLine, u"Ovcrc C:\\d\\file.txt");
  const auto answer = f.runTicks();
  EXPECT_EQ(answer->letter, 'k');  // still running after 5 seconds
  // At 10 ms a step, 5 seconds take 500 steps.
  EXPECT_GE(f.steps, 500);
}

TEST(FileCommandRows, FormatConversionAnswersTheZeroByte) {
  FileCommands f;
  f.fs.writeFile("C:\\d\\file.txt", "a\tb\n");
  ASSERT_EQ(f.accept("Qcode,f,tb4,spc\r").acceptance, Acceptance::Running);
  // The letter is the byte 0, not the digit '0'.
  EXPECT_EQ(f.run()->letter, 0);
  // The tab fills up to the next stop at column 4, so after one letter it becomes three spaces.
  EXPECT_EQ(f.fs.readFile("C:\\d\\file.txt.fmt"), "a   b\n");
}

TEST(FileCommandRows, SlideShowHoldsEachFileItsDelay) {
  FileCommands f;
  ASSERT_EQ(f.accept("Qslid,u,20\r", 't').acceptance, Acceptance::Running);
  EXPECT_EQ(f.run()->letter, 'u');
  // A delay of 20 lets 20 steps pass without an answer, and the 21st gives it.
  EXPECT_EQ(f.steps, 21);
}

}  // namespace
}  // namespace ovra::viewer::transform
