// Qsear over files of one or many chunks: tag mode's answers, display mode's hits against the
// reference, the boundaries at the file's ends, and the failures.

#include <gtest/gtest.h>

#include <random>

#include "pattern_reference.h"
#include "random_patterns.h"
#include "transform_fixture.h"

namespace ovra::viewer::transform {
namespace {

TEST(SearchCommand, TagModeAnswersTAtTheFirstOccurrenceAndUWithout) {
  TransformFixture f;
  f.useChunks(1000, 1000);
  f.fs.writeFile("file.txt", std::string(1500, '-') + "needle" + std::string(20000, '-'));
  ASSERT_EQ(f.accept("Qsear,t,y,needle,\r", 't').acceptance, Acceptance::Running);
  const auto found = f.run();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->letter, 't');
  EXPECT_EQ(f.steps, 2);  // the second chunk holds it; the rest is never read
  EXPECT_FALSE(commandRunning(f.state));

  f.fs.writeFile("file.txt", std::string(20000, '-'));
  f.accept("Qsear,t,y,needle,\r", 't');
  const auto absent = f.run();
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent->letter, 'u');
  EXPECT_EQ(f.hits(), std::vector<int64_t>{});  // tag mode records nothing
}

TEST(SearchCommand, AnEmptyOrVanishedFileAnswersTheLetterAsItStands) {
  TransformFixture f;
  f.fs.writeFile("file.txt", "");
  f.accept("Qsear,t,y,x,\r");
  EXPECT_EQ(f.run()->letter, 'u');
  f.fs.writeFile("file.txt", "x");
  f.accept("Qsear,t,y,x,\r");
  f.fs.remove("file.txt");
  const auto answer = f.run();
  EXPECT_EQ(answer->letter, 'u');
  EXPECT_EQ(answer->message, YMessage::None);
}

TEST(SearchCommand, AReadFailureFailsWithFileError) {
  TransformFixture f;
  f.fs.writeFile("file.txt", "some text");
  f.fs.failReadsOf("file.txt");
  f.accept("Qsear,t,y,x,\r");
  const auto answer = f.run();
  EXPECT_EQ(answer->letter, 'e');
  EXPECT_STREQ(messageRow(answer->message).text, "File Error");
}

TEST(SearchCommand, DisplayModeRecordsNonOverlappingHitsAndArmsThem) {
  TransformFixture f;
  f.fs.writeFile("file.txt", "aaaaa ab aa");
  f.accept("Qsear,s,y,aa,\r");
  EXPECT_EQ(f.run()->letter, 't');
  EXPECT_EQ(f.hits(), (std::vector<int64_t>{0, 2, 9}));
  EXPECT_EQ(f.state.hits.count, 3u);
  EXPECT_EQ(f.state.hits.length, 2u);
  EXPECT_EQ(f.state.hits.armed, 2);
  // The next command's acceptance disarms them.
  f.accept("Qsear,t,y,zz,\r");
  EXPECT_EQ(f.state.hits.armed, 0);
}

TEST(SearchCommand, WordBoundariesMatchAtTheFilesEnds) {
  TransformFixture f;
  f.fs.writeFile("file.txt", "cat scat cat");
  f.accept("Qsear,s,y,\\bcat\\b,\r");
  f.run();
  // The first hit starts on the delimiter before the file.
  EXPECT_EQ(f.hits(), (std::vector<int64_t>{-1, 8}));
  EXPECT_EQ(f.work[kRegionB + 0], 0xFF);  // stored as 0xFFFFFFFF
}

TEST(SearchCommand, DisplayHitsEqualTheReferenceAcrossManySmallChunks) {
  std::mt19937 random(1313);
  for (int round = 0; round < 150; ++round) {
    TransformFixture f;
    f.useChunks(256 + random() % 300, 4096);
    const std::string text = reference::randomPatternText(random, 1 + random() % 5);
    const char caseLetter = reference::randomCaseLetter(random);
    const std::string file = reference::randomFile(random, random() % 3000);
    f.fs.writeFile("file.txt", file);
    const std::string line = std::string("Qsear,s,") + caseLetter + "," + text + "\r";
    if (f.accept(line).acceptance != Acceptance::Running) continue;
    SCOPED_TRACE(line);
    const auto answer = f.run();
    ASSERT_TRUE(answer);

    SearchPattern pattern;
    CaseMode mode;
    setCaseMode(uint8_t(caseLetter), CharSet::Oem, mode);
    CommandLine reader(text);
    compilePattern(reader, mode, pattern);
    const std::vector<int64_t> expected = reference::allHits(pattern, mode, file);
    EXPECT_EQ(f.hits(), expected);
    EXPECT_EQ(answer->letter, file.empty() || expected.empty() ? 'u' : 't');
  }
}

TEST(SearchCommand, AMatchAcrossAChunkBorderIsFoundOnce) {
  for (uint32_t at = 240; at < 270; ++at) {
    TransformFixture f;
    f.useChunks(256, 4096);
    std::string file(1000, '.');
    file.replace(at, 6, "needle");
    f.fs.writeFile("file.txt", file);
    f.accept("Qsear,s,y,needle,\r");
    f.run();
    EXPECT_EQ(f.hits(), std::vector<int64_t>{at}) << at;
  }
}

// The slowest patterns (wide classes, no anchor), their scans cut into steps by budgets from a
// single compared element on, over chunks of several sizes: the hits are the reference's.
TEST(SearchCommand, AScanCutByItsBudgetFindsTheSameHits) {
  std::mt19937 random(2026);
  for (int round = 0; round < 40; ++round) {
    const std::string text = reference::randomClassPatternText(random, round % 4 ? 8 : 123);
    const char caseLetter = reference::randomCaseLetter(random);
    const std::string file = reference::randomHexText(random, random() % 1200);
    const std::string line = std::string("Qsear,s,") + caseLetter + "," + text + "\r";
    SCOPED_TRACE(line);
    SearchPattern pattern;
    CaseMode mode;
    setCaseMode(uint8_t(caseLetter), CharSet::Oem, mode);
    CommandLine reader(text);
    ASSERT_TRUE(compilePattern(reader, mode, pattern));
    const std::vector<int64_t> expected = reference::allHits(pattern, mode, file);
    for (uint32_t budget : {1u, 2u, 3u, 7u, uint32_t(pattern.length), uint32_t(pattern.length) + 1,
                            uint32_t(1 + random() % 3000)}) {
      TransformFixture f;
      f.useChunks(256 + random() % 300, 4096);
      f.env.scanBudget = budget;
      f.fs.writeFile("file.txt", file);
      ASSERT_EQ(f.accept(line).acceptance, Acceptance::Running);
      ASSERT_TRUE(f.run()) << budget;
      EXPECT_EQ(f.hits(), expected) << budget;
    }
  }
}

// The slowest pattern: 123 elements, none rare enough to anchor the scan, over a text on which the
// right-to-left comparison goes through all of them at every start (only the first, \d, fails).
// However large the chunk, a step of Qsear or Qrepl compares at most its budget and less than one
// start more; the next step goes on where it stopped.
TEST(SearchCommand, AStepOfTheSlowestPatternComparesNoMoreThanItsBudget) {
  std::string slowest = "\\d";
  for (int i = 1; i < 123; ++i) slowest += "\\h";
  for (const std::string& line : {"Qsear,t,y," + slowest + ",\r", "Qrepl,y," + slowest + ",x,\r"}) {
    SCOPED_TRACE(line.substr(0, 5));
    TransformFixture f;
    f.fs.writeFile("file.txt", std::string(2 * kChunkReadBytes, 'a'));
    ASSERT_EQ(f.accept(line).acceptance, Acceptance::Running);
    int64_t start = 0;
    for (int step = 0; step < 3; ++step) {
      ASSERT_FALSE(stepYCommand(f.state, f.env));
      const int64_t examined = f.state.running.pattern.nextStart - start;  // starts of 123 elements
      EXPECT_GT(examined, 0);
      EXPECT_LE(examined * 123, int64_t(f.env.scanBudget) + 122);
      start = f.state.running.pattern.nextStart;
    }
  }
}

// Qsear selects the table of the glyphs shown before reading its fields, the table of its case
// letter with that field, and empties the hit list after it; Qrepl selects its case letter's table.
// A field refused later does not undo what was done before it.
TEST(SearchCommand, ARefusedQsearOrQreplKeepsWhatItsAcceptanceDidBeforeTheRefusal) {
  const struct {
    const char* line;
    uint8_t argument;
    CharSet table;  // shown Ansi; Oem before
    bool hitsKept;
  } cases[] = {
      {"Qsear12345678901234567890123456789012,t,a,x,\r", 's', CharSet::Oem, true},
      {"Qsear,x,y,abc,\r", 's', CharSet::Ansi, true},
      {"Qsear,s,y,abc,\r", 't', CharSet::Ansi, true},
      {"Qsear,t,q,abc,\r", 's', CharSet::Ansi, true},
      {"Qsear,t,o,,\r", 's', CharSet::Oem, false},
      {"Qsear,t,y,\\q,\r", 's', CharSet::Ansi, false},
      {"Qsear,t,y,abc\r", 't', CharSet::Ansi, false},
      {"Qrepl,q,abc,xyz,\r", 's', CharSet::Oem, true},
      {"Qrepl,a,,xyz,\r", 's', CharSet::Ansi, true},
      {"Qrepl,a,abc,x.z,\r", 's', CharSet::Ansi, true},
      {"Qrepl,A,abc,xyz,\r", 't', CharSet::Ansi, true},  // the file is gone: "Output File Error"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TransformFixture f;
    f.env.displayCharSet = CharSet::Ansi;
    f.fs.writeFile("file.txt", "aa aa");
    f.accept("Qsear,s,o,aa,\r");
    f.run();
    ASSERT_EQ(f.hits(), (std::vector<int64_t>{0, 3}));
    ASSERT_EQ(f.state.lastTable, CharSet::Oem);
    f.fs.remove("file.txt");

    EXPECT_EQ(f.accept(c.line, c.argument).acceptance, Acceptance::Refused);
    EXPECT_EQ(f.state.lastTable, c.table);
    EXPECT_EQ(f.hits(), c.hitsKept ? (std::vector<int64_t>{0, 3}) : std::vector<int64_t>{});
    EXPECT_EQ(f.state.hits.count, c.hitsKept ? 2u : 0u);
    EXPECT_EQ(f.state.hits.armed, 0);
  }
}

}  // namespace
}  // namespace ovra::viewer::transform
