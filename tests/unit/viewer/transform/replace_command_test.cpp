// Qrepl: the ".sar" result against the reference over files of many small chunks, the cases a
// user meets, and the result file's life: absent until complete, never a trace of a failed run,
// the source never written.

#include <gtest/gtest.h>

#include <random>

#include "pattern_reference.h"
#include "random_patterns.h"
#include "transform_fixture.h"

namespace ovra::viewer::transform {
namespace {

struct ReplaceCase {
  const char* line;
  std::string file;
  std::string result;
  uint8_t letter;
};

const ReplaceCase kCases[] = {
    // Pairs of line ends become one; a run of three becomes two.
    {"Qrepl,y,\\c\\l\\c\\l,\\c\\l,\r", "a\r\n\r\n\r\nb\r\n", "a\r\n\r\nb\r\n", 't'},
    // Extraction: only the matches, one after the other.
    {"Qrepl,y,\\d\\d\\d\\d1\\c\\l,\\o,\r", "x 12341\r\nab 99991\r\n0001\r\n", "12341\r\n99991\r\n", 't'},
    {"Qrepl,y,\\d\\d,\\o;,\r", "a12b345", "12;34;", 't'},
    // An empty argto deletes.
    {"Qrepl,o,CAT,,\r", "Cat cat dog", "  dog", 't'},
    // Boundaries keep their delimiters; at the file's ends there are none to keep.
    {"Qrepl,y,\\bcat\\b,dog,\r", "cat scat cat,cat", "dog scat dog,dog", 't'},
    // Extraction writes the delimiters a \b matched, except those standing for the file's ends.
    {"Qrepl,y,\\bcat\\b,\\o!,\r", "cat cat", "cat ! cat!", 't'},
    // Nothing found: the same bytes.
    {"Qrepl,y,zebra,horse,\r", "no such animal\r\n", "no such animal\r\n", 'u'},
};

TEST(ReplaceCommand, WritesTheResultFileAndAnswers) {
  for (const ReplaceCase& c : kCases) {
    SCOPED_TRACE(c.line);
    TransformFixture f;
    f.fs.writeFile("file.txt", c.file);
    ASSERT_EQ(f.accept(c.line).acceptance, Acceptance::Running);
    const auto answer = f.run();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->letter, c.letter);
    EXPECT_EQ(f.fs.readFile("file.txt.sar"), c.result);
    EXPECT_EQ(f.fs.readFile("file.txt"), c.file);
    EXPECT_EQ(f.fs.listFiles(), (std::vector<std::string>{"file.txt", "file.txt.sar"}));
  }
}

TEST(ReplaceCommand, EqualsTheReferenceOverManySmallChunks) {
  std::mt19937 random(4242);
  int compared = 0;
  for (int round = 0; round < 200; ++round) {
    TransformFixture f;
    f.useChunks(256 + random() % 300, 1 + random() % 700);
    const std::string text = reference::randomPatternText(random, 1 + random() % 4);
    const char caseLetter = reference::randomCaseLetter(random);
    static const char* const kTo[] = {",", "#,", "\\o,", "\\o<>,", "long replacement text,", "\\c\\l,"};
    const std::string to = kTo[random() % 6];
    const std::string file = reference::randomFile(random, 1 + random() % 4000);
    f.fs.writeFile("file.txt", file);
    const std::string line = std::string("Qrepl,") + caseLetter + "," + text + to + "\r";
    if (f.accept(line).acceptance != Acceptance::Running) continue;
    SCOPED_TRACE(line);
    const auto answer = f.run();
    ASSERT_TRUE(answer);

    SearchPattern pattern;
    CaseMode mode;
    setCaseMode(uint8_t(caseLetter), CharSet::Oem, mode);
    CommandLine reader(text);
    compilePattern(reader, mode, pattern);
    Replacement replacement;
    CommandLine toReader(to);
    compileReplacement(toReader, replacement);
    EXPECT_EQ(f.fs.readFile("file.txt.sar"), reference::replaced(pattern, mode, replacement, file));
    EXPECT_EQ(answer->letter, reference::allHits(pattern, mode, file).empty() ? 'u' : 't');
    ++compared;
  }
  EXPECT_GT(compared, 100);
}

// The slowest patterns (wide classes, no anchor), their scans cut into steps by budgets from a
// single compared element on: the result is the reference's, the bytes around every cut once.
TEST(ReplaceCommand, AScanCutByItsBudgetWritesTheSameResult) {
  std::mt19937 random(2027);
  for (int round = 0; round < 40; ++round) {
    const std::string text = reference::randomClassPatternText(random, round % 4 ? 8 : 123);
    static const char* const kTo[] = {",", "#,", "\\o,", "\\o<>,"};
    const std::string to = kTo[random() % 4];
    const std::string file = reference::randomHexText(random, 1 + random() % 1200);
    const std::string line = "Qrepl,y," + text + to + "\r";
    SCOPED_TRACE(line);
    SearchPattern pattern;
    CaseMode mode;
    CommandLine reader(text);
    ASSERT_TRUE(compilePattern(reader, mode, pattern));
    Replacement replacement;
    CommandLine toReader(to);
    compileReplacement(toReader, replacement);
    const std::string expected = reference::replaced(pattern, mode, replacement, file);
    for (uint32_t budget : {1u, 2u, 3u, 7u, uint32_t(pattern.length), uint32_t(pattern.length) + 1,
                            uint32_t(1 + random() % 3000)}) {
      TransformFixture f;
      f.useChunks(256 + random() % 300, 1 + random() % 700);
      f.env.scanBudget = budget;
      f.fs.writeFile("file.txt", file);
      ASSERT_EQ(f.accept(line).acceptance, Acceptance::Running);
      ASSERT_TRUE(f.run()) << budget;
      EXPECT_EQ(f.fs.readFile("file.txt.sar"), expected) << budget;
    }
  }
}

// A pattern found at every byte, with the longest replacement: a step writes no more than its
// chunk's bytes and its budget (and one replacement), however many matches the chunk holds.
TEST(ReplaceCommand, AStepWritesNoMoreThanItsChunkAndBudget) {
  TransformFixture f;
  f.useChunks(8192, 4096);
  f.env.scanBudget = 10000;
  const std::string to(123, 'x');
  f.fs.writeFile("file.txt", std::string(20000, 'a'));
  ASSERT_EQ(f.accept("Qrepl,y,a," + to + ",\r").acceptance, Acceptance::Running);
  size_t written = 0;
  for (int step = 0; step < 5; ++step) {
    ASSERT_FALSE(stepYCommand(f.state, f.env));
    const size_t now = f.fs.readFile("file.txt.sar~00").size() + f.state.running.replace.outputFill;
    EXPECT_GT(now, written);
    EXPECT_LE(now - written, 8192u + 10000u + 123u);
    written = now;
  }
  EXPECT_EQ(f.run()->letter, 't');
  std::string expected;
  for (int i = 0; i < 20000; ++i) expected += to;
  EXPECT_EQ(f.fs.readFile("file.txt.sar"), expected);
}

TEST(ReplaceCommand, TheResultAppearsOnlyWhenComplete) {
  TransformFixture f;
  f.useChunks(256, 300);
  f.fs.writeFile("file.txt", std::string(5000, 'a'));
  f.fs.writeFile("file.txt.sar", "an old result");
  f.accept("Qrepl,y,a,bb,\r");
  // The old result goes at acceptance; the new one is written under another name.
  EXPECT_FALSE(f.fs.exists("file.txt.sar"));
  EXPECT_FALSE(stepYCommand(f.state, f.env));
  EXPECT_FALSE(f.fs.exists("file.txt.sar"));
  EXPECT_EQ(f.run()->letter, 't');
  EXPECT_EQ(f.fs.readFile("file.txt.sar"), std::string(10000, 'b'));
  EXPECT_EQ(f.fs.listFiles().size(), 2u);
}

TEST(ReplaceCommand, ASourceThatFailsToReadFailsWithELeavingNoResult) {
  TransformFixture f;
  f.useChunks(256, 300);
  f.fs.writeFile("file.txt", std::string(5000, 'a'));
  f.accept("Qrepl,y,a,b,\r");
  EXPECT_FALSE(stepYCommand(f.state, f.env));
  // The source is held while it is read: nobody deletes or writes it meanwhile.
  EXPECT_FALSE(f.fs.remove("file.txt"));
  EXPECT_FALSE(f.fs.open("file.txt", platform::openMode(platform::AccessWrite, platform::ShareReadWrite,
                                                         platform::Disposition::OpenExisting)));
  f.fs.failReadsOf("file.txt");
  const auto answer = f.run();
  EXPECT_EQ(answer->letter, 'e');
  EXPECT_EQ(answer->message, YMessage::None);  // the letter alone
  EXPECT_EQ(f.fs.listFiles(), std::vector<std::string>{"file.txt"});
  // The source is let go when the command ends.
  EXPECT_TRUE(f.fs.open("file.txt", platform::openMode(platform::AccessWrite, platform::ShareNone,
                                                        platform::Disposition::OpenExisting)));
}

TEST(ReplaceCommand, AnEmptySourceFailsWithE) {
  TransformFixture f;
  f.fs.writeFile("file.txt", "");
  ASSERT_EQ(f.accept("Qrepl,y,a,b,\r").acceptance, Acceptance::Running);
  EXPECT_EQ(f.run()->letter, 'e');
  EXPECT_FALSE(f.fs.exists("file.txt.sar"));
}

TEST(ReplaceCommand, AReadOnlyLockedOrMissingSourceIsRefusedWithOutputFileError) {
  const auto refusedWith = [](TransformFixture& f) {
    const AcceptResult r = f.accept("Qrepl,y,a,b,\r");
    EXPECT_EQ(r.acceptance, Acceptance::Refused);
    EXPECT_EQ(r.answer.letter, 's');
    EXPECT_STREQ(messageRow(r.answer.message).text, "Output File Error");
    EXPECT_FALSE(commandRunning(f.state));
  };
  TransformFixture readOnly;
  readOnly.fs.writeFile("file.txt", "abc");
  readOnly.fs.setReadOnly("file.txt", true);
  refusedWith(readOnly);
  EXPECT_FALSE(readOnly.fs.exists("file.txt.sar"));

  TransformFixture locked;
  locked.fs.writeFile("file.txt", "abc");
  const auto holder = locked.fs.open("file.txt", platform::openMode(platform::AccessReadWrite, platform::ShareRead,
                                                                    platform::Disposition::OpenExisting));
  refusedWith(locked);

  TransformFixture missing;
  refusedWith(missing);

  TransformFixture longName;
  longName.env.path = std::string(508, 'n');
  refusedWith(longName);
}

}  // namespace
}  // namespace ovra::viewer::transform
