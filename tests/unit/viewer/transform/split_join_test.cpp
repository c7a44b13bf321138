#include "viewer/transform/split_join.h"

#include <gtest/gtest.h>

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

const std::string kSource = "C:\\d\\data.txt";

TEST(SplitCommand, NamesCountersAndRefusals) {
  struct Case {
    std::string fields;  // after "Qspli,"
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
    if (!c.accepted) continue;
    EXPECT_EQ(plan.firstPiece, c.firstPiece) << c.fields;
    EXPECT_EQ(plan.counterDigits, c.digits) << c.fields;
  }
  SplitPlan plan;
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
    ASSERT_EQ(nextPieceName(name, 1, c.name.size() - 3), c.next) << c.name;
    if (c.next) {
      EXPECT_EQ(name, c.after);
    }
  }
}

struct Folder {
  Folder() { std::filesystem::create_directories(files.hostPath("C:\\d")); }
  FakeFileSystem files;
  FakeCodePages codePages;
};

// Runs a split to its end; the pieces' contents in order.
ChunkJobStatus runSplit(Folder& f, const std::string& fields, uint32_t chunkBytes, std::vector<std::string>& pieces) {
  SplitPlan plan;
  EXPECT_TRUE(parseSplitCommand(fields, false, kSource, false, plan)) << fields;
  std::vector<uint8_t> chunk(chunkBytes);
  SplitJob job;
  if (job.start(plan, f.files, f.codePages, kSource, chunk.data(), chunkBytes) != SplitStart::Ok)
    return ChunkJobStatus::Failed;
  ChunkJobStatus status;
  while ((status = job.step()) == ChunkJobStatus::Running) {
  }
  pieces.clear();
  std::string name = plan.firstPiece;
  while (f.files.exists(name)) {
    pieces.push_back(f.files.readFile(name));
    if (!nextPieceName(name, plan.counterAt, plan.counterDigits)) break;
  }
  return status;
}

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
    std::vector<size_t> sizes;  // lines (text) or bytes (binary) of each piece
    bool binary;
  } cases[] = {
      {thousand, "a,370,out:00:.txt\r", {370, 370, 260}, false},
      {std::string(7000, 'x'), "b,3500,out:00:.txt\r", {3500, 3500}, true},
      {std::string(7001, 'x'), "b,3500,out:00:.txt\r", {3500, 3500, 1}, true},
      {"a\rb\r\nc\nd", "a,2,out:0:\r", {2, 2}, false},
  };
  for (const Case& c : cases) {
    for (uint32_t chunk : {4096000u, 333u, 2u}) {
      Folder f;
      f.files.writeFile(kSource, c.content);
      std::vector<std::string> pieces;
      ASSERT_EQ(runSplit(f, c.fields, chunk, pieces), ChunkJobStatus::Done) << c.fields;
      std::vector<size_t> sizes;
      std::string joined;
      for (const auto& p : pieces) {
        sizes.push_back(c.binary ? p.size() : countLines(p) + (p.back() != '\n' && p.back() != '\r'));
        joined += p;
      }
      EXPECT_EQ(sizes, c.sizes) << c.fields << " chunk " << chunk;
      EXPECT_EQ(joined, c.content) << c.fields << " chunk " << chunk;
    }
  }
}

TEST(SplitJob, LineEndsAcrossChunksCountOnce) {
  std::mt19937 rng(11);
  const char alphabet[] = {'a', '\r', '\n', 'b', '\r'};
  for (int round = 0; round < 20; ++round) {
    std::string content;
    for (int i = 0; i < 400; ++i) content += alphabet[rng() % 5];
    const uint32_t count = 1 + rng() % 9;
    Folder f;
    f.files.writeFile(kSource, content);
    std::vector<std::string> pieces;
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

TEST(SplitJob, PiecesNeverOverwriteTheSourceOrEachOther) {
  struct Case {
    const char* what;
    std::string source, fields;
    bool starts;
    ChunkJobStatus status;
  } cases[] = {
      {"first piece is the source", "C:\\d\\DATA0.txt", "a,1,data:0:.txt\r", false, ChunkJobStatus::Failed},
      {"a later piece is the source", "C:\\d\\pp1", "a,1,pp:0:\r", true, ChunkJobStatus::Failed},
      {"binary pieces past the counter", "C:\\d\\s", "b,10,pp:8:\r", false, ChunkJobStatus::Failed},
      {"binary pieces up to the counter's end", "C:\\d\\s", "b,15,pp:8:\r", true, ChunkJobStatus::Done},
      {"text pieces past the counter", "C:\\d\\s", "a,1,pp:8:\r", true, ChunkJobStatus::Failed},
  };
  for (const Case& c : cases) {
    Folder f;
    const std::string content = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n1";  // 22 bytes, 11 lines
    f.files.writeFile(c.source, content);
    SplitPlan plan;
    ASSERT_TRUE(parseSplitCommand(c.fields, false, c.source, false, plan)) << c.what;
    std::vector<uint8_t> chunk(64);
    SplitJob job;
    const SplitStart start = job.start(plan, f.files, f.codePages, c.source, chunk.data(), 64);
    EXPECT_EQ(start == SplitStart::Ok, c.starts) << c.what;
    if (start == SplitStart::Ok) {
      ChunkJobStatus status;
      while ((status = job.step()) == ChunkJobStatus::Running) {
      }
      EXPECT_EQ(status, c.status) << c.what;
    }
    EXPECT_EQ(f.files.readFile(c.source), content) << c.what;
  }
}

TEST(SplitJob, UnreadableSourceIsAFileProblem) {
  Folder f;
  SplitPlan plan;
  ASSERT_TRUE(parseSplitCommand("a,1,pp:0:\r", false, kSource, false, plan));
  std::vector<uint8_t> chunk(64);
  SplitJob job;
  EXPECT_EQ(job.start(plan, f.files, f.codePages, kSource, chunk.data(), 64), SplitStart::FileProblem);
  EXPECT_FALSE(f.files.exists("C:\\d\\pp0"));
}

TEST(JoinCommand, Acceptance) {
  struct Case {
    std::string fields, output;
    JoinStart start;
  } cases[] = {
      {"\r", "C:\\o.txt", JoinStart::Ok},
      {" ; all tagged files\r", "C:\\o.txt", JoinStart::Ok},
      {"x\r", "C:\\o.txt", JoinStart::Syntax},
      {"\r", "", JoinStart::NoOutput},
      {"\r", "c:\\D\\DATA.TXT", JoinStart::Syntax},  // the file itself
  };
  for (const Case& c : cases) EXPECT_EQ(acceptJoinCommand(c.fields, c.output, kSource), c.start) << c.fields << c.output;
}

ChunkJobStatus runJoin(Folder& f, const std::string& source, const std::string& output, uint32_t chunkBytes,
                       bool failAfterFirstChunk = false) {
  std::vector<uint8_t> chunk(chunkBytes);
  JoinJob job;
  job.start(f.files, f.codePages, source, output, chunk.data(), chunkBytes);
  ChunkJobStatus status;
  while ((status = job.step()) == ChunkJobStatus::Running) {
    if (failAfterFirstChunk) f.files.failReadsOf(source);
  }
  return status;
}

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
      const std::string piece = "C:\\d\\pp" + std::string(k < 10 ? "0" : "") + std::to_string(k);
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
  EXPECT_EQ(runJoin(f, "C:\\d\\empty", "C:\\d\\out", 30), ChunkJobStatus::Failed);
  EXPECT_EQ(runJoin(f, kSource, "C:\\d\\out", 30, true), ChunkJobStatus::Failed);
  EXPECT_EQ(f.files.readFile("C:\\d\\out"), "old");
  EXPECT_EQ(runJoin(f, kSource, "C:\\d\\gone", 30), ChunkJobStatus::Failed);
  EXPECT_FALSE(f.files.exists("C:\\d\\gone"));
}

}  // namespace
}  // namespace ovra::viewer::transform
