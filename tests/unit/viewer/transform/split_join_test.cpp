/*
 * Tests splitting a file into numbered pieces and appending one file to another, from the
 * command's fields to the bytes on disk. parseSplitCommand fills a SplitPlan, SplitJob starts from
 * it with a buffer owned by the test, and step is called until it no longer answers Running;
 * nextPieceName then leads from piece to piece. A join goes the same way, without a plan. Very
 * small buffers force line ends and pieces across chunk edges, and the failure tests look at what
 * remains in the folder.
 */
#include "viewer/transform/split_join.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/fake/fake_code_pages.h"
#include "platform/fake/fake_file_system.h"

namespace ovra::viewer::transform {
namespace {

using platform::FakeCodePages;
using platform::FakeFileSystem;

// Piece names given without a path are placed in this file's folder, C:\d.
const std::string kSource = "C:\\d\\data.txt";

TEST(SplitCommand, NamesCountersAndRefusals) {
  // The digits between the last two colons are the counter, and both colons drop out of the name:
  // "out:00:.txt" starts at out00.txt. In "\x\a:b:7:" the earlier colon stays part of the name.
  // One to four digits are accepted here, five are refused.
  struct Case {
    std::string fields;  // after "Qspli,"
    // The first row's fields come again with this set and are then refused, so the flag alone
    // decides.
    bool ctrlY;
    bool accepted;
    std::string firstPiece;
    size_t digits;
  } cases[] = {
      {"a,370,out:00:.txt\r", false, true, "C:\\d\\out00.txt", 2},
      {"binary,3500,C:\\o\\p:01:.bin ; comment\r", false, true, "C:\\o\\p01.bin", 2},
      {"a,1,\\x\\a:b:7:\r", false, true, "\\x\\a:b7", 1},
      {"a,1,qq:1234:\r", false, true, "C:\\d\\qq1234", 4},
      {"a,1,qq:12345:\r", false, false, "", 0},
      {"a,1,q.txt\r", false, false, "", 0},
      {"a,1,qq:12\\3:\r", false, false, "", 0},
      {"a,1,12:\r", false, false, "", 0},  // no colon before the digits within the name
      {"a,370,out:00:.txt\r", true, false, "", 0},
      {"a,0,out:00:.txt\r", false, false, "", 0},
      {"a,1234567890,out:00:.txt\r", false, false, "", 0},
      {"a,12x,out:00:.txt\r", false, false, "", 0},
      {"a,12,\r", false, false, "", 0},
      {"a,12, out:0:\r", false, false, "", 0},
      {"a,12,C:\\" + std::string(520, 'n') + ":0:\r", false, false, "", 0},
  };
  for (const Case& c : cases) {
    SplitPlan plan;
    ASSERT_EQ(parseSplitCommand(c.fields, c.ctrlY, kSource, false, plan), c.accepted) << c.fields;
    // The plan of a refused command is not looked at.
    if (!c.accepted) continue;
    EXPECT_EQ(plan.firstPiece, c.firstPiece) << c.fields;
    EXPECT_EQ(plan.counterDigits, c.digits) << c.fields;
  }
  SplitPlan plan;
  // With the flag true the path is itself the folder that takes the pieces; in the calls above it
  // was a file and its parent folder was used.
  ASSERT_TRUE(parseSplitCommand("a,5,pp:0:\r", false, "C:\\d\\sub", true, plan));
  EXPECT_EQ(plan.firstPiece, "C:\\d\\sub\\pp0");
  // A second character ":" makes a name absolute, even with a counter there.
  ASSERT_TRUE(parseSplitCommand("a,5,p:0:\r", false, "C:\\d\\sub", true, plan));
  EXPECT_EQ(plan.firstPiece, "p0");
}

TEST(SplitCommand, CounterSteps) {
  struct Case {
    std::string name;
    bool next;
    std::string after;
  } cases[] = {{"p09.t", true, "p10.t"}, {"p0.t", true, "p1.t"}, {"p99.t", false, ""}, {"p1999.t", true, "p2000.t"}};
  for (const Case& c : cases) {
    std::string name = c.name;
    // The names are one letter, the counter and ".t", so the counter starts at 1 and is three
    // shorter than the name: "p09.t" has 5 - 3 = 2 digits.
    ASSERT_EQ(nextPieceName(name, 1, c.name.size() - 3), c.next) << c.name;
    // The counter never grows by a digit, so p99.t has no successor; what the name holds after
    // that refusal is not checked.
    if (c.next) {
      EXPECT_EQ(name, c.after);
    }
  }
}

// A fresh file system with C:\d and a subfolder, which the names that go through sub\.. need. The
// members are built before the constructor's body runs, so files is ready there.
struct Folder {
  Folder() { std::filesystem::create_directories(files.hostPath("C:\\d\\sub")); }
  FakeFileSystem files;
  FakeCodePages codePages;
};

// The names in C:\d.
std::vector<std::string> filesInFolder(Folder& f) {
  // Reads the host folder behind the fake file system, so subfolders are listed as well as files.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(f.files.hostPath("C:\\d")))
    names.push_back(e.path().filename().string());
  // The directory iterator promises no order, and two listings are compared as vectors.
  std::sort(names.begin(), names.end());
  return names;
}

// A second name for a file: a hard link or a symbolic link.
enum class Link { None, Hard, Symbolic };
void linkTo(Folder& f, Link kind, const std::string& target, const std::string& name) {
  // Links are made on the host paths, so both names lead to one real file.
  if (kind == Link::Hard) std::filesystem::create_hard_link(f.files.hostPath(target), f.files.hostPath(name));
  if (kind == Link::Symbolic) std::filesystem::create_symlink(f.files.hostPath(target), f.files.hostPath(name));
}

// Runs a split to its end; the pieces' contents in order.
ChunkJobStatus runSplit(Folder& f, const std::string& fields, uint32_t chunkBytes, std::vector<std::string>& pieces) {
  SplitPlan plan;
  // EXPECT is used because the fatal ASSERT macros need a function that returns void.
  EXPECT_TRUE(parseSplitCommand(fields, false, kSource, false, plan)) << fields;
  // Declared before the job, so the buffer is still there when the job is destroyed.
  std::vector<uint8_t> chunk(chunkBytes);
  SplitJob job;
  if (job.start(plan, f.files, f.codePages, kSource, chunk.data(), chunkBytes) != SplitStart::Ok)
    return ChunkJobStatus::Failed;
  ChunkJobStatus status;
  while ((status = job.step()) == ChunkJobStatus::Running) {
  }
  pieces.clear();
  std::string name = plan.firstPiece;
  // Collects from the first name up to the first missing one. The break is needed when the last
  // possible name exists, because the name can't be stepped on from there.
  while (f.files.exists(name)) {
    pieces.push_back(f.files.readFile(name));
    if (!nextPieceName(name, plan.counterAt, plan.counterDigits)) break;
  }
  return status;
}

// Counts line ends, not lines: CR LF counts once, at its line feed, and a lone carriage return
// counts by itself. "a\rb\r\nc\nd" gives 3; the "d" without an end is not counted.
size_t countLines(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    n += s[i] == '\n' || (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'));
  }
  return n;
}

TEST(SplitJob, PieceSizesOfLinesAndBytes) {
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += "line " + std::to_string(i) + "\r\n";
  struct Case {
    std::string content, fields;
    // 1000 lines cut at 370 leave 1000 - 740 = 260 for the third piece. The mixed line ends cut at
    // 2 give "a\rb\r\n" and "c\nd".
    std::vector<size_t> sizes;  // lines (text) or bytes (binary) of each piece
    bool binary;
  } cases[] = {
      {thousand, "a,370,out:00:.txt\r", {370, 370, 260}, false},
      {std::string(7000, 'x'), "b,3500,out:00:.txt\r", {3500, 3500}, true},
      {std::string(7001, 'x'), "b,3500,out:00:.txt\r", {3500, 3500, 1}, true},
      {"a\rb\r\nc\nd", "a,2,out:0:\r", {2, 2}, false},
  };
  for (const Case& c : cases) {
    // One buffer larger than any of the contents, one that cuts lines at odd places, and one of 2
    // bytes that can part a CR from its LF.
    for (uint32_t chunk : {4096000u, 333u, 2u}) {
      Folder f;
      f.files.writeFile(kSource, c.content);
      std::vector<std::string> pieces;
      ASSERT_EQ(runSplit(f, c.fields, chunk, pieces), ChunkJobStatus::Done) << c.fields;
      std::vector<size_t> sizes;
      std::string joined;
      for (const auto& p : pieces) {
        // A piece whose last line has no end gets one more, so "c\nd" counts as 1 + 1 = 2 lines.
        sizes.push_back(c.binary ? p.size() : countLines(p) + (p.back() != '\n' && p.back() != '\r'));
        joined += p;
      }
      EXPECT_EQ(sizes, c.sizes) << c.fields << " chunk " << chunk;
      EXPECT_EQ(joined, c.content) << c.fields << " chunk " << chunk;
    }
  }
}

// When a chunk ends in a carriage return, the next chunk decides whether a line feed still belongs
// to it.
TEST(SplitJob, LineEndsAcrossChunksCountOnce) {
  std::mt19937 rng(11);
  // The carriage return is listed twice to make lone ones, pairs and rows of them frequent.
  const char alphabet[] = {'a', '\r', '\n', 'b', '\r'};
  for (int round = 0; round < 20; ++round) {
    std::string content;
    for (int i = 0; i < 400; ++i) content += alphabet[rng() % 5];
    const uint32_t count = 1 + rng() % 9;
    Folder f;
    f.files.writeFile(kSource, content);
    std::vector<std::string> pieces;
    // At most 400 line ends can occur and three digits give 1000 names, so the counter can't run
    // out even with one line to a piece. Chunks of 1 to 17 bytes are often shorter than a piece.
    ASSERT_EQ(runSplit(f, "a," + std::to_string(count) + ",p:000:\r", 1 + rng() % 17, pieces), ChunkJobStatus::Done);
    std::string joined;
    for (size_t k = 0; k < pieces.size(); ++k) {
      joined += pieces[k];
      // Every piece but the last holds exactly `count` lines; a CR LF pair never straddles two.
      if (k + 1 < pieces.size()) {
        EXPECT_EQ(countLines(pieces[k]), count) << round;
        EXPECT_FALSE(pieces[k].back() == '\r' && pieces[k + 1][0] == '\n') << round;
      }
    }
    EXPECT_EQ(joined, content) << round;
  }
}

// A piece name reaches the source under any spelling the system accepts, and is refused by the
// file it names before anything is opened for writing.
TEST(SplitJob, PiecesNeverOverwriteTheSourceOrEachOther) {
  struct Case {
    const char* what;
    std::string source, fields;
    // False means that start itself refuses, with Syntax; the status is then not used. When a
    // later piece is the source, the start succeeds and the step that reaches that name fails.
    bool starts;
    ChunkJobStatus status;
    Link link = Link::None;  // the piece name is a link to the source
  } cases[] = {
      {"first piece is the source", "C:\\d\\data0.txt", "a,1,data:0:.txt\r", false, ChunkJobStatus::Failed},
      {"... in another case", "C:\\d\\DATA0.txt", "a,1,data:0:.txt\r", false, ChunkJobStatus::Failed},
      {"... through .\\", "C:\\d\\data0.txt", "b,1,.\\data:0:.txt\r", false, ChunkJobStatus::Failed},
      {"... through ..\\", "C:\\d\\data0.txt", "a,1,sub\\..\\DATA:0:.TXT\r", false, ChunkJobStatus::Failed},
      {"... through ..\\ up", "C:\\d\\data0.txt", "a,1,..\\d\\data:0:.txt\r", false, ChunkJobStatus::Failed},
      {"... spelled whole", "C:\\d\\data0.txt", "a,1,C:\\D\\.\\data:0:.txt\r", false, ChunkJobStatus::Failed},
      {"... through a hard link", "C:\\d\\s", "a,1,hard:0:\r", false, ChunkJobStatus::Failed, Link::Hard},
      {"... through a symbolic link", "C:\\d\\s", "a,1,sym:0:\r", false, ChunkJobStatus::Failed, Link::Symbolic},
      {"a later piece is the source", "C:\\d\\pp1", "a,1,pp:0:\r", true, ChunkJobStatus::Failed},
      {"... through .\\ in another case", "C:\\d\\pp1", "a,1,.\\PP:0:\r", true, ChunkJobStatus::Failed},
      {"binary pieces past the counter", "C:\\d\\s", "b,10,pp:8:\r", false, ChunkJobStatus::Failed},
      {"binary pieces up to the counter's end", "C:\\d\\s", "b,15,pp:8:\r", true, ChunkJobStatus::Done},
      {"text pieces past the counter", "C:\\d\\s", "a,1,pp:8:\r", true, ChunkJobStatus::OutOfNames},
  };
  for (const Case& c : cases) {
    Folder f;
    // From pp8 a single digit leaves two names, pp8 and pp9. Binary pieces of 10 bytes would need
    // three and are refused at the start, since the file size tells; 15 + 7 bytes need two. Text
    // pieces are found to be too many only while running.
    const std::string content = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n1";  // 22 bytes, 11 lines
    f.files.writeFile(c.source, content);
    // The link names match the first pieces of the "hard:0:" and "sym:0:" rows; for Link::None
    // nothing is made.
    linkTo(f, c.link, c.source, c.link == Link::Hard ? "C:\\d\\hard0" : "C:\\d\\sym0");
    // Taken after the link exists, so that a refused start can be compared with the exact listing.
    const auto before = filesInFolder(f);
    SplitPlan plan;
    ASSERT_TRUE(parseSplitCommand(c.fields, false, c.source, false, plan)) << c.what;
    std::vector<uint8_t> chunk(64);
    SplitJob job;
    const SplitStart start = job.start(plan, f.files, f.codePages, c.source, chunk.data(), 64);
    EXPECT_EQ(start, c.starts ? SplitStart::Ok : SplitStart::Syntax) << c.what;
    if (start == SplitStart::Ok) {
      ChunkJobStatus status;
      while ((status = job.step()) == ChunkJobStatus::Running) {
      }
      EXPECT_EQ(status, c.status) << c.what;
    }
    // Checked in every case, including those that fail midway.
    EXPECT_EQ(f.files.readFile(c.source), content) << c.what;
    if (!c.starts) {
      EXPECT_EQ(filesInFolder(f), before) << c.what;
    }
  }
}

// A failure while a piece is written removes that piece: the pieces left are complete ones.
TEST(SplitJob, FailureLeavesNoHalfWrittenPiece) {
  // Piece 0 is to be finished before the trouble starts, so each case can tell a complete piece
  // from a broken one.
  struct Case {
    const char* what;
    std::string fields;
    bool failWrites;  // writes to piece 1 fail; otherwise reads of the source fail after a step
  } cases[] = {
      {"binary, a piece cannot be written", "b,10,pp:0:\r", true},
      {"binary, the source cannot be read", "b,10,pp:0:\r", false},
      {"text, a piece cannot be written", "a,5,pp:0:\r", true},
      {"text, the source cannot be read", "a,5,pp:0:\r", false},
  };
  const std::string content = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n";  // 36 bytes
  for (const Case& c : cases) {
    Folder f;
    f.files.writeFile(kSource, content);
    if (c.failWrites) f.files.failWritesOf("C:\\d\\pp1");
    SplitPlan plan;
    ASSERT_TRUE(parseSplitCommand(c.fields, false, kSource, false, plan)) << c.what;
    // The buffer is longer than the 10 bytes of the first piece but a third of the source, so
    // there is still something to read after pp0 is complete.
    std::vector<uint8_t> chunk(12);
    SplitJob job;
    ASSERT_EQ(job.start(plan, f.files, f.codePages, kSource, chunk.data(), 12), SplitStart::Ok) << c.what;
    ChunkJobStatus status;
    while ((status = job.step()) == ChunkJobStatus::Running) {
      // Reads begin to fail once pp1 exists, which is after pp0 was closed off as a piece.
      if (!c.failWrites && f.files.exists("C:\\d\\pp1")) f.files.failReadsOf(kSource);
    }
    EXPECT_EQ(status, ChunkJobStatus::Failed) << c.what;
    // Both expectations are the same ten bytes, reached once by counting bytes and once by
    // counting five lines.
    EXPECT_EQ(f.files.readFile("C:\\d\\pp0"), c.fields[0] == 'b' ? content.substr(0, 10) : "1\n2\n3\n4\n5\n")
        << c.what;
    EXPECT_FALSE(f.files.exists("C:\\d\\pp1")) << c.what;
    EXPECT_EQ(f.files.readFile(kSource), content) << c.what;
  }
}

// The source is never created. Parsing still succeeds, as it works on names alone, and start
// reports FileProblem instead of Syntax.
TEST(SplitJob, UnreadableSourceIsAFileProblem) {
  Folder f;
  SplitPlan plan;
  ASSERT_TRUE(parseSplitCommand("a,1,pp:0:\r", false, kSource, false, plan));
  std::vector<uint8_t> chunk(64);
  SplitJob job;
  EXPECT_EQ(job.start(plan, f.files, f.codePages, kSource, chunk.data(), 64), SplitStart::FileProblem);
  EXPECT_FALSE(f.files.exists("C:\\d\\pp0"));
}

// This check takes the fields and the output name but no file system. Blanks and a comment after
// the command are accepted, other text is not, and an empty output name has its own answer.
TEST(JoinCommand, Acceptance) {
  struct Case {
    std::string fields, output;
    JoinStart start;
  } cases[] = {
      {"\r", "C:\\o.txt", JoinStart::Ok},
      {" ; all tagged files\r", "C:\\o.txt", JoinStart::Ok},
      {"x\r", "C:\\o.txt", JoinStart::Syntax},
      {"\r", "", JoinStart::NoOutput},
  };
  for (const Case& c : cases) EXPECT_EQ(acceptJoinCommand(c.fields, c.output), c.start) << c.fields << c.output;
}

// The output file is never the file appended to it, under whatever name it reaches it; the file
// stays as it was.
TEST(JoinJob, OutputThatIsTheSourceUnderAnyNameIsRefused) {
  struct Case {
    std::string output;
    JoinStart start;
    Link link = Link::None;  // the output is a link to the source
  } cases[] = {
      {kSource, JoinStart::Syntax},
      {"c:\\D\\DATA.TXT", JoinStart::Syntax},
      {"C:\\d\\.\\data.txt", JoinStart::Syntax},
      {"C:\\d\\sub\\..\\data.txt", JoinStart::Syntax},
      {"C:\\d\\..\\d\\data.txt", JoinStart::Syntax},
      {"C:\\d\\hard.txt", JoinStart::Syntax, Link::Hard},
      {"C:\\d\\sym.txt", JoinStart::Syntax, Link::Symbolic},
      {"C:\\d\\other.txt", JoinStart::Ok},
  };
  for (const Case& c : cases) {
    Folder f;
    f.files.writeFile(kSource, "data");
    f.files.writeFile("C:\\d\\other.txt", "other ");
    // For the link rows this creates the output name itself as a second name of the source.
    linkTo(f, c.link, kSource, c.output);
    // Three bytes for a source of four, so the append takes more than one chunk.
    std::vector<uint8_t> chunk(3);
    JoinJob job;
    ASSERT_EQ(job.start(f.files, f.codePages, kSource, c.output, chunk.data(), 3), c.start) << c.output;
    if (c.start == JoinStart::Ok) {
      while (job.step() == ChunkJobStatus::Running) {
      }
      // The join adds behind what the output already holds.
      EXPECT_EQ(f.files.readFile(c.output), "other data");
    }
    EXPECT_EQ(f.files.readFile(kSource), "data") << c.output;
  }
}

// Runs one join that is expected to start. With failAfterFirstChunk the reads of the source fail
// from the second step on, when part of it may already have been appended.
ChunkJobStatus runJoin(Folder& f, const std::string& source, const std::string& output, uint32_t chunkBytes,
                       bool failAfterFirstChunk = false) {
  std::vector<uint8_t> chunk(chunkBytes);
  JoinJob job;
  EXPECT_EQ(job.start(f.files, f.codePages, source, output, chunk.data(), chunkBytes), JoinStart::Ok);
  ChunkJobStatus status;
  while ((status = job.step()) == ChunkJobStatus::Running) {
    if (failAfterFirstChunk) f.files.failReadsOf(source);
  }
  return status;
}

// Random bytes include zeros, lone carriage returns and line feeds, so neither kind of split may
// change or drop a byte. The binary split gives six pieces of 777 bytes and a last one of 5000 -
// 4662 = 338.
TEST(JoinJob, SplitThenJoinGivesTheFileBack) {
  std::mt19937 rng(4);
  std::string content;
  for (int i = 0; i < 5000; ++i) content += char(rng() % 256);
  for (const char* fields : {"b,777,pp:00:\r", "a,13,pp:00:\r"}) {
    Folder f;
    f.files.writeFile(kSource, content);
    std::vector<std::string> pieces;
    ASSERT_EQ(runSplit(f, fields, 1000, pieces), ChunkJobStatus::Done);
    f.files.writeFile("C:\\d\\joined", "");
    for (size_t k = 0; k < pieces.size(); ++k) {
      // Builds the piece names by hand, padded to the two digits of "pp:00:", instead of using
      // nextPieceName.
      const std::string piece = "C:\\d\\pp" + std::string(k < 10 ? "0" : "") + std::to_string(k);
      // The order of the joins matters, since each one appends to the result of those before it.
      ASSERT_EQ(runJoin(f, piece, "C:\\d\\joined", 300), ChunkJobStatus::Done);
    }
    EXPECT_EQ(f.files.readFile("C:\\d\\joined"), content) << fields;
  }
}

TEST(JoinJob, FailuresLeaveTheOutputAsItWas) {
  Folder f;
  f.files.writeFile("C:\\d\\out", "old");
  f.files.writeFile("C:\\d\\empty", "");
  f.files.writeFile(kSource, std::string(100, 'z'));
  // An empty source counts as a failure, not as a join of nothing.
  EXPECT_EQ(runJoin(f, "C:\\d\\empty", "C:\\d\\out", 30), ChunkJobStatus::Failed);
  // The source has 100 bytes and the buffer 30, so the failure comes after the first chunk, and
  // the output must still read "old" afterwards.
  EXPECT_EQ(runJoin(f, kSource, "C:\\d\\out", 30, true), ChunkJobStatus::Failed);
  EXPECT_EQ(f.files.readFile("C:\\d\\out"), "old");
  // The start is accepted although the output doesn't exist; the failure comes from a step, and
  // the output must not be created on the way.
  EXPECT_EQ(runJoin(f, kSource, "C:\\d\\gone", 30), ChunkJobStatus::Failed);
  EXPECT_FALSE(f.files.exists("C:\\d\\gone"));
}

}  // namespace
}  // namespace ovra::viewer::transform
