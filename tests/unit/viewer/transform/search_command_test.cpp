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

}  // namespace
}  // namespace ovra::viewer::transform
