#include "viewer/transform/source_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "transform_fixture.h"
#include "viewer/transform/output_file.h"

namespace ovra::viewer::transform {
namespace {

using platform::AccessRead;
using platform::AccessWrite;
using platform::Disposition;
using platform::openMode;
using platform::ShareReadWrite;

const std::string kSource = "C:\\d\\file.txt";

struct SourceFixture : TransformFixture {
  SourceFixture() {
    std::filesystem::create_directories(fs.hostPath("C:\\d"));
    env.path = kSource;
    state.output.name = "C:\\d\\out.txt";
    fs.writeFile(state.output.name, "");
  }
  bool othersCanWrite() { return fs.open(kSource, openMode(AccessWrite, ShareReadWrite, Disposition::OpenExisting)) != nullptr; }
  bool othersCanRead() { return fs.open(kSource, openMode(AccessRead, ShareReadWrite, Disposition::OpenExisting)) != nullptr; }
};

// Every command that reads the highlighted file holds it from its first read to its end, sharing
// reading only: the viewer and other readers may read it, nobody may write it meanwhile.
TEST(SourceFile, EveryCommandHoldsItsSourceAgainstWriters) {
  // More than one chunk, so that each command is still running after its first step.
  std::string content;
  while (content.size() < 5'000'000) content += "abcdefghi\n";
  for (const char* line : {"Qsear,s,y,zzz,\r", "Qrepl,y,zzz,q,\r", "Qsort,a,a1,1,\r", "Qspli,a,400000,pp:0:\r",
                           "Qjoin,\r", "Qcode,f,tb4,spc\r"}) {
    SourceFixture f;
    f.fs.writeFile(kSource, content);
    ASSERT_EQ(f.accept(line).acceptance, Acceptance::Running) << line;
    ASSERT_FALSE(stepYCommand(f.state, f.env)) << line;
    EXPECT_FALSE(f.othersCanWrite()) << line;
    EXPECT_TRUE(f.othersCanRead()) << line;
    ASSERT_TRUE(f.run()) << line;
    EXPECT_TRUE(f.othersCanWrite()) << line;
    EXPECT_EQ(f.fs.readFile(kSource), content) << line;
  }
}

// A command refused at its start, after it opened its source, lets go of it at once: the output
// file that is the refused join's own source stays set through the idle check, as it would for a
// file that nobody holds.
TEST(SourceFile, ARefusalAtStartLetsGoOfTheSource) {
  for (const char* line : {"Qjoin,\r", "Qspli,b,1,pp:0:\r"}) {  // the output is the source; too few numbers
    SourceFixture f;
    f.fs.writeFile(kSource, "more bytes than ten");
    f.state.output.name = kSource;
    const AcceptResult accepted = f.accept(line);
    ASSERT_EQ(accepted.acceptance, Acceptance::Refused) << line;
    EXPECT_TRUE(f.othersCanWrite()) << line;
    EXPECT_FALSE(checkOutputFile(f.state.output, f.fs, f.codePages)) << line;
    EXPECT_EQ(f.state.output.name, kSource) << line;
  }
}

// A source that another program has open for writing is refused (or fails) as each command
// answers a file it cannot open, and no file is written.
TEST(SourceFile, ASourceOpenForWritingIsRefused) {
  struct Case {
    const char* line;
    uint8_t letter;
    YMessage message;
  } cases[] = {
      {"Qsear,t,y,abc,\r", 'u', YMessage::None},
      {"Qrepl,y,abc,q,\r", 's', YMessage::OutputFileError},
      {"Qsort,a,a1,1,\r", 's', YMessage::QsortTextSyntax},
      {"Qspli,a,1,pp:0:\r", 'e', YMessage::YcmndFile},
      {"Qjoin,\r", 'e', YMessage::FileError},
      {"Qcode,f,tb4,spc\r", 'e', YMessage::None},
  };
  for (const Case& c : cases) {
    SourceFixture f;
    f.fs.writeFile(kSource, "abc\nabc\n");
    const auto writer = f.fs.open(kSource, openMode(AccessWrite, ShareReadWrite, Disposition::OpenExisting));
    const AcceptResult accepted = f.accept(c.line);
    const YAnswer answer = accepted.acceptance == Acceptance::Running ? *f.run() : accepted.answer;
    EXPECT_EQ(answer.letter, c.letter) << c.line;
    EXPECT_EQ(answer.message, c.message) << c.line;
    EXPECT_EQ(f.fs.readFile(kSource), "abc\nabc\n") << c.line;
    EXPECT_EQ(f.fs.readFile(f.state.output.name), "") << c.line;
    EXPECT_FALSE(f.fs.exists("C:\\d\\pp0")) << c.line;
    EXPECT_FALSE(f.fs.exists(kSource + ".srt")) << c.line;
  }
}

}  // namespace
}  // namespace ovra::viewer::transform
