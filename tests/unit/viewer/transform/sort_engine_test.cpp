/*
 * Runs whole sorts over a fake file system and compares the result file byte for byte with a
 * second, slow sort written from the ordering rules alone. The data comes from seeded generators,
 * so a failure can be repeated. SmallRegions keeps the working memory tiny, so that short files
 * already need many blocks and merge passes; runSort starts a job and steps it until its status
 * leaves Running. Further tests take the job through name clashes, a full disk, lines at the
 * length limit and refused starts, and look at which files are left behind.
 */
#include "viewer/transform/sort_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/fake/fake_file_system.h"

namespace ovra::viewer::transform {
namespace {

using platform::FakeFileSystem;

// The order of two records read straight from the rules, for the reference sort: true when B goes
// before A.
bool referenceBefore(const SortFields& s, const SortTables& t, const std::string& a, const std::string& b) {
  // Binary keys are compared unit by unit at fixed offsets. With startColumn 3 and unitSize 2 the
  // units begin at offsets 2 and 4, because the column counts from 1.
  if (s.kind == SortKind::Binary) {
    for (uint32_t k = 0; k < s.keyLength; ++k) {
      const size_t at = s.startColumn - 1 + size_t(k) * s.unitSize;
      // A unit that would pass the record's end closes the key. In the case with record 9, unit 4,
      // start 3 and length 2 the units begin at 2 and 6; 6 + 4 is more than 9, so the first unit
      // alone decides.
      if (at + s.unitSize > s.recordSize) break;
      // Units are little endian, so the last byte weighs most and is compared first. The decrement
      // inside the test lets the unsigned counter reach 0 without wrapping.
      for (uint32_t byte = s.unitSize; byte-- > 0;) {
        const uint8_t x = uint8_t(a[at + byte]), y = uint8_t(b[at + byte]);
        if (x != y) return s.descending ? y > x : y < x;
      }
    }
    // Equal keys answer false for both argument orders, which is what lets the stable sort keep
    // such records in file order.
    return false;
  }
  // Positions count from 1, like the start column.
  auto lfAt = [](const std::string& line, size_t position) { return line[position - 1] == '\n'; };
  bool aEnds = false, bEnds = false;
  // A line counts as ended when its line feed is at or before the start column, so a line feed
  // exactly on that column leaves an empty key too.
  for (size_t p = 1; p <= s.startColumn; ++p) {
    // Without the size check a line shorter than the start column would be read past its end.
    aEnds = aEnds || (p <= a.size() && lfAt(a, p));
    bEnds = bEnds || (p <= b.size() && lfAt(b, p));
  }
  // Both branches put a line without a key before one that has a key, whichever the direction. If
  // both lines have none the answer is false and they keep their order.
  if (!s.descending) {
    if (aEnds) return false;
    if (bEnds) return true;
  } else {
    if (aEnds && bEnds) return false;
    if (bEnds) return true;
    if (aEnds) return false;
  }
  // Sort tables are numbered from 1 and the weight arrays from 0.
  const uint8_t* w = t.weights[s.sortTable - 1];
  for (size_t k = 0; k < s.keyLength; ++k) {
    const size_t p = s.startColumn + k;
    // These reads need no size check: a record ends with a line feed, and the loop returns at the
    // first one met in either line.
    const bool lfA = lfAt(a, p), lfB = lfAt(b, p);
    if (!s.descending) {
      if (lfA) return false;
      if (lfB) return true;
    } else {
      // Descending, a line that ends inside the key goes after the longer one, the reverse of the
      // ascending branch. In both branches the first test also catches two lines ending at the
      // same column, which then count as equal.
      if (lfB) return false;
      if (lfA) return true;
    }
    // The casts matter where char is signed: byte 0xE9 would otherwise become a negative index.
    const uint8_t wa = w[uint8_t(a[p - 1])], wb = w[uint8_t(b[p - 1])];
    if (wa != wb) return s.descending ? wb > wa : wb < wa;
  }
  return false;
}

// Cuts the content into records that keep their own line ends, sorts them stably and joins them
// again, so the expected file can be compared as one string.
std::string referenceSort(const SortFields& s, const SortTables& t, const std::string& content) {
  std::vector<std::string> records;
  if (s.kind == SortKind::Binary) {
    for (size_t at = 0; at < content.size(); at += s.recordSize) records.push_back(content.substr(at, s.recordSize));
  } else {
    size_t at = 0;
    while (at < content.size()) {
      const size_t lf = content.find('\n', at);
      if (lf == std::string::npos) {
        // A last line without a line feed is completed before sorting, so the added carriage
        // return takes part in the comparison like an ordinary byte.
        records.push_back(content.substr(at) + "\r\n");
        break;
      }
      records.push_back(content.substr(at, lf + 1 - at));
      at = lf + 1;
    }
  }
  // referenceBefore answers whether its second record goes before its first, while stable_sort
  // asks whether x goes before y. The arguments are therefore swapped.
  std::stable_sort(records.begin(), records.end(),
                   [&](const std::string& x, const std::string& y) { return referenceBefore(s, t, y, x); });
  std::string out;
  for (const auto& r : records) out += r;
  return out;
}

// Lines from a small alphabet (many equal keys), some shorter than any key column, some with a
// carriage return; the last line may lack its line feed.
std::string randomText(std::mt19937& rng, size_t lines, bool endWithLineFeed) {
  // The two bytes above 0x7F reveal a comparison of signed characters, and the carriage return
  // inside a line must not be taken for a line end.
  const std::string alphabet = "abAB \r\x01\xe9\xff";
  std::string s;
  for (size_t i = 0; i < lines; ++i) {
    // About a quarter of the lines get 0 to 2 bytes and so end before a key that starts at column
    // 3; the others get 0 to 39.
    const size_t length = rng() % 4 == 0 ? rng() % 3 : rng() % 40;
    for (size_t k = 0; k < length; ++k) s += alphabet[rng() % alphabet.size()];
    s += '\n';
  }
  if (!endWithLineFeed) s += "tail";
  return s;
}

std::string randomRecords(std::mt19937& rng, size_t count, uint32_t size) {
  std::string s;
  // About three quarters of the bytes are 0, 1 or 2, so leading units often tie and the later
  // units, or the original order, have to decide.
  for (size_t i = 0; i < count * size; ++i) s += char(rng() % 4 == 0 ? rng() % 256 : rng() % 3);
  return s;
}

// Cuts one buffer into three regions of equal size. The regions hold plain pointers into the
// vector, so the object must outlive the job that uses them, and a copy would still point into the
// first object's buffer.
struct SmallRegions {
  explicit SmallRegions(uint32_t bytes, uint32_t maxRecord = 256) : memory(3 * size_t(bytes)) {
    // With 1024 bytes the regions begin at offsets 0, 1024 and 2048 of the buffer.
    regions = {memory.data(), memory.data() + bytes, memory.data() + 2 * bytes, bytes, maxRecord};
  }
  std::vector<uint8_t> memory;
  SortRegions regions;
};

// What runSort saw of a job: its last status and how the merging went.
struct SortRun {
  SortStatus status = SortStatus::Running;
  // Counts the steps after which the job was still running and reported the merging phase.
  uint32_t mergeSteps = 0;
  uint32_t runs = 0;  // runs when the merging began
};

// A refused start is reported as Failed, so a caller can't tell it from a failure in a later step.
// The job is a local object and is gone before the caller looks at the files.
SortRun runSort(platform::FileSystem& files, const SortFields& sortFields, const SortTables& tables,
                const SortRegions& regions, const std::u16string& source = u"data.txt") {
  SortJob job;
  SortRun run;
  if (!job.start(files, makeSortKey(sortFields, tables), regions, source, source + u".srt")) {
    run.status = SortStatus::Failed;
    return run;
  }
  while ((run.status = job.step()) == SortStatus::Running) {
    if (job.phase() == SortPhase::Merging) {
      // The run count is taken once, after the first step that reports merging; reading it at each
      // step would record the state of a later pass.
      if (run.mergeSteps++ == 0) run.runs = job.runCount();
    }
  }
  return run;
}

// Weights of 0 to 6 are drawn for tables 1 to 7, while table 8 keeps what the reset gave it. The
// draws also advance the caller's generator, so moving the call changes all data generated after
// it.
SortTables scrambledTables(std::mt19937& rng) {
  SortTables t;
  resetSortTables(t);
  for (int k = 0; k < 7; ++k) {
    for (auto& w : t.weights[k]) w = uint8_t(rng() % 7);  // many bytes share a weight
  }
  return t;
}

// Runs each kind of key over a file much larger than one region and compares the result with the
// reference sort.
TEST(SortEngine, MatchesReferenceOverManyMergePasses) {
  std::mt19937 rng(7);
  SortTables identity;
  resetSortTables(identity);
  const SortTables scrambled = scrambledTables(rng);
  struct Case {
    const char* what;
    SortFields sortFields;
    const SortTables* tables;
  };
  SortFields text;
  SortFields textDown = text;
  textDown.descending = true;
  SortFields column = text;
  column.startColumn = 3;
  column.keyLength = 4;
  SortFields columnDown = column;
  columnDown.descending = true;
  SortFields table = column;
  table.sortTable = 2;
  SortFields tableDown = table;
  tableDown.descending = true;
  tableDown.sortTable = 7;
  // The arguments are record size, unit size, start column, key length in units and direction. For
  // 17, 8, 2, 2 the units begin at offsets 1 and 9, and the second ends exactly at the record's
  // end.
  auto binary = [](uint32_t size, uint32_t unit, uint32_t start, uint32_t length, bool down) {
    SortFields s;
    s.kind = SortKind::Binary;
    s.recordSize = size;
    s.unitSize = unit;
    s.startColumn = start;
    s.keyLength = length;
    s.descending = down;
    return s;
  };
  const Case cases[] = {
      {"text ascending", text, &identity},
      {"text descending", textDown, &identity},
      {"key column 3, 4 characters", column, &identity},
      {"key column 3, descending", columnDown, &identity},
      {"Ovra.stb table 2", table, &scrambled},
      {"Ovra.stb table 7, descending", tableDown, &scrambled},
      {"binary bytes", binary(7, 1, 2, 3, false), &identity},
      {"binary words descending", binary(10, 2, 3, 2, true), &identity},
      {"binary dwords", binary(12, 4, 1, 3, false), &identity},
      {"binary qwords descending", binary(17, 8, 2, 2, true), &identity},
      {"binary 16-byte unit", binary(33, 16, 1, 2, false), &identity},
      {"binary key past the record end", binary(9, 4, 3, 9 / 4, false), &identity},
  };
  for (const Case& c : cases) {
    for (bool lineFeedAtEnd : {true, false}) {
      // The flag changes only the text generator, so binary cases run once.
      if (c.sortFields.kind == SortKind::Binary && !lineFeedAtEnd) continue;
      // A new file system for each round keeps earlier results out of the file list checked below.
      FakeFileSystem files;
      const std::string content = c.sortFields.kind == SortKind::Binary
                                      ? randomRecords(rng, 900, c.sortFields.recordSize)
                                      : randomText(rng, 1500, lineFeedAtEnd);
      files.writeFile("data.txt", content);
      SmallRegions memory(1024, 200);
      const SortRun run = runSort(files, c.sortFields, *c.tables, memory.regions);
      ASSERT_EQ(run.status, SortStatus::Done) << c.what;
      // If a pass joins runs in pairs, 8 runs become 4, then 2, then 1. Fewer runs would mean that
      // the case no longer tests repeated passes.
      EXPECT_GE(run.runs, 8u) << c.what;  // three passes at least
      EXPECT_EQ(files.readFile("data.txt.srt"), referenceSort(c.sortFields, *c.tables, content)) << c.what;
      EXPECT_EQ(files.readFile("data.txt"), content) << c.what;
      // The complete list also proves that no temporary file is left.
      EXPECT_EQ(files.listFiles(), (std::vector<std::string>{"data.txt", "data.txt.srt"})) << c.what;
    }
  }
}

TEST(SortEngine, BlocksLimitedByEntryStorageStillSort) {
  // One-byte lines: a block holds fewer lines than its bytes allow.
  std::mt19937 rng(3);
  std::string content;
  // About two thirds of the lines are a lone line feed. Thousands of equal keys make any loss of
  // the original order visible only through the "a" lines' places, while a lost or doubled line
  // changes the length.
  for (int i = 0; i < 3000; ++i) content += rng() % 3 ? "\n" : "a\n";
  FakeFileSystem files;
  files.writeFile("data.txt", content);
  SmallRegions memory(512, 64);
  SortTables t;
  resetSortTables(t);
  const SortRun run = runSort(files, SortFields{}, t, memory.regions);
  ASSERT_EQ(run.status, SortStatus::Done);
  EXPECT_EQ(files.readFile("data.txt.srt"), referenceSort(SortFields{}, t, content));
}

// The three lines fit in one region, so the job has nothing to merge.
TEST(SortEngine, SmallFileIsOneBlockWithoutTemporaryFile) {
  FakeFileSystem files;
  files.writeFile("data.txt", "b\nc\na");
  SmallRegions memory(1024);
  SortTables t;
  resetSortTables(t);
  SortJob job;
  ASSERT_TRUE(job.start(files, makeSortKey(SortFields{}, t), memory.regions, u"data.txt", u"data.txt.srt"));
  // The job is driven by hand here because the point is that the very first step answers Done.
  EXPECT_EQ(job.step(), SortStatus::Done);
  // The "a" was the last line and had no line feed, so it carries its added CR LF to the front;
  // the other lines keep their bare line feeds.
  EXPECT_EQ(files.readFile("data.txt.srt"), "a\r\nb\nc\n");
}

// Both first choices for the temporary name are taken, so the job has to go on to the next number
// and leave the two files alone.
TEST(SortEngine, TemporaryFileNeverOverwritesAnExistingFile) {
  std::mt19937 rng(5);
  FakeFileSystem files;
  const std::string content = randomText(rng, 400, true);
  files.writeFile("data.txt", content);
  files.writeFile("data.txt.tmp", "mine");
  files.writeFile("data.txt.tmp0", "mine too");
  SmallRegions memory(1024);
  SortTables t;
  resetSortTables(t);
  SortJob job;
  ASSERT_TRUE(job.start(files, makeSortKey(SortFields{}, t), memory.regions, u"data.txt", u"data.txt.srt"));
  SortStatus status;
  std::u16string temporary;
  while ((status = job.step()) == SortStatus::Running) {
    // The name is noted while the job runs, and an empty one is passed over, so the last name in
    // use is still known after the loop.
    if (!job.temporaryName().empty()) temporary = job.temporaryName();
  }
  ASSERT_EQ(status, SortStatus::Done);
  EXPECT_EQ(temporary, u"data.txt.tmp1");
  EXPECT_EQ(files.readFile("data.txt.tmp"), "mine");
  EXPECT_EQ(files.readFile("data.txt.tmp0"), "mine too");
  EXPECT_EQ(files.readFile("data.txt.srt"), referenceSort(SortFields{}, t, content));
}

// Files whose writes fail once a number of bytes has been written in all (a full disk).
class FullDisk final : public platform::FileSystem {
 public:
  // All files opened through this object draw on the one room_, whichever file is written.
  // Removing a file gives nothing back.
  FullDisk(FakeFileSystem& inner, uint64_t room) : inner_(inner), room_(room) {}
  std::unique_ptr<platform::File> open(const std::string& p, const platform::OpenMode& m) override {
    return wrap(inner_.open(p, m));
  }
  std::unique_ptr<platform::File> openWide(const std::u16string& p, const platform::OpenMode& m) override {
    return wrap(inner_.openWide(p, m));
  }
  bool move(const std::string& f, const std::string& t) override { return inner_.move(f, t); }
  bool moveWide(const std::u16string& f, const std::u16string& t) override { return inner_.moveWide(f, t); }
  bool remove(const std::string& p) override { return inner_.remove(p); }
  bool removeWide(const std::u16string& p) override { return inner_.removeWide(p); }
  bool attributesWide(const std::u16string& p, uint32_t& a) override { return inner_.attributesWide(p, a); }

 private:
  class Limited final : public platform::File {
   public:
    // Holds a reference to the disk's counter, so an open file must not outlive the FullDisk that
    // made it.
    Limited(std::unique_ptr<platform::File> f, uint64_t& room) : f_(std::move(f)), room_(room) {}
    bool read(void* b, uint32_t n, uint32_t& d) override { return f_->read(b, n, d); }
    bool write(const void* b, uint32_t n, uint32_t& d) override {
      // A write larger than the remaining room fails whole: zero bytes are reported, nothing
      // reaches the inner file and the room stays as it was.
      d = 0;
      if (n > room_) return false;
      room_ -= n;
      return f_->write(b, n, d);
    }
    bool seek(uint64_t o) override { return f_->seek(o); }
    bool size(uint64_t& s) override { return f_->size(s); }
    bool truncateHere() override { return f_->truncateHere(); }

   private:
    std::unique_ptr<platform::File> f_;
    uint64_t& room_;
  };
  std::unique_ptr<platform::File> wrap(std::unique_ptr<platform::File> f) {
    // A failed open stays null, so the job sees the same answer as without the wrapper.
    return f ? std::make_unique<Limited>(std::move(f), room_) : nullptr;
  }
  FakeFileSystem& inner_;
  uint64_t room_;
};

TEST(SortEngine, FailureRemovesResultAndTemporaryFile) {
  std::mt19937 rng(9);
  const std::string content = randomText(rng, 600, true);
  // Room for the blocks and part of the first pass; then the room for the blocks only.
  for (uint64_t room : {content.size() * 3 / 2, content.size() / 2}) {
    FakeFileSystem inner;
    inner.writeFile("data.txt", content);
    // For a source of 10000 bytes the two limits are 15000 and 5000 bytes, counted over the
    // temporary and the result file together.
    FullDisk files(inner, room);
    SmallRegions memory(1024);
    SortTables t;
    resetSortTables(t);
    EXPECT_EQ(runSort(files, SortFields{}, t, memory.regions).status, SortStatus::Failed) << room;
    // The inner file system is asked directly; the source must be the one file left.
    EXPECT_EQ(inner.listFiles(), std::vector<std::string>{"data.txt"}) << room;
    EXPECT_EQ(inner.readFile("data.txt"), content);
  }
}

// Both forms pass the limit of 256 bytes: with the line feed the long line has 301 bytes, without
// it "more" joins on and makes 305.
TEST(SortEngine, OverlongLineIsRefusedAndLeavesNoResult) {
  for (bool lineFeed : {true, false}) {
    FakeFileSystem files;
    files.writeFile("data.txt", "short\n" + std::string(300, 'x') + (lineFeed ? "\n" : "") + "more\n");
    SmallRegions memory(1024, 256);
    SortTables t;
    resetSortTables(t);
    EXPECT_EQ(runSort(files, SortFields{}, t, memory.regions).status, SortStatus::LineTooLong);
    EXPECT_FALSE(files.exists("data.txt.srt"));
  }
}

// The longest line (the record room, its line feed included) is sorted wherever it falls, also
// when its line feed is in the next block; one byte more is refused. A last line without a line
// feed counts with the CR LF it gets.
TEST(SortEngine, LongestLinesSortWhereverTheyFall) {
  constexpr uint32_t kBlock = 1024, kRoom = 256;
  struct Case {
    const char* what;
    // Chosen against the block edge: 1024 - 256 + 1 = 769 lets the line fill bytes 769 to 1024, so
    // that its line feed is the first byte of the second block.
    uint32_t start;   // of the long line in the file
    // Without a line feed the two bytes to be added count: 254 + 2 = 256 just fits, 255 + 2 = 257
    // is refused.
    uint32_t length;  // its bytes, the line feed included, or without one at the file's end
    bool lineFeed;
    SortStatus status;
  } cases[] = {
      {"inside the first block", 100, kRoom, true, SortStatus::Done},
      {"its line feed first in the next block", kBlock - kRoom + 1, kRoom, true, SortStatus::Done},
      {"one byte in the first block", kBlock - 1, kRoom, true, SortStatus::Done},
      {"beginning the next block", kBlock, kRoom, true, SortStatus::Done},
      {"one byte too long across blocks", kBlock - kRoom, kRoom + 1, true, SortStatus::LineTooLong},
      {"one byte too long in a block", 100, kRoom + 1, true, SortStatus::LineTooLong},
      {"last, without line feed", kBlock - 100, kRoom - 2, false, SortStatus::Done},
      {"last, without line feed, one byte too long", kBlock - 100, kRoom - 1, false, SortStatus::LineTooLong},
  };
  for (const Case& c : cases) {
    std::string content;
    // Lines long enough that the entries of a block never run out before its end.
    for (int k = 0; content.size() < c.start; ++k) content += std::string(20 + k % 17, char('z' - k % 26)) + "\n";
    // The filler usually runs past the wanted start. Cutting it there and making the last byte a
    // line feed puts the long line at exactly c.start.
    content.resize(c.start);
    content.back() = '\n';
    content += std::string(c.length - (c.lineFeed ? 1 : 0), 'm') + (c.lineFeed ? "\n" : "");
    // Lines behind the long one show that reading goes on at the right place after it.
    if (c.lineFeed) content += "after\nb\n";
    FakeFileSystem files;
    files.writeFile("data.txt", content);
    SmallRegions memory(kBlock, kRoom);
    SortTables t;
    resetSortTables(t);
    EXPECT_EQ(runSort(files, SortFields{}, t, memory.regions).status, c.status) << c.what;
    if (c.status == SortStatus::Done) {
      EXPECT_EQ(files.readFile("data.txt.srt"), referenceSort(SortFields{}, t, content)) << c.what;
    }
  }
}

// A start that is refused must not leave an empty result file.
TEST(SortEngine, RefusedStartsLeaveNothing) {
  SortTables t;
  resetSortTables(t);
  SmallRegions memory(1024);
  SortFields records;
  records.kind = SortKind::Binary;
  records.recordSize = 79;
  records.startColumn = 71;
  records.keyLength = 7;
  struct Case {
    const char* what;
    // Records have 79 bytes: 158 is two of them, while 160 leaves two bytes over and is refused.
    size_t bytes;
    bool starts;
  } cases[] = {{"two records", 158, true}, {"not whole records", 160, false}};
  for (const Case& c : cases) {
    FakeFileSystem files;
    files.writeFile("data.txt", std::string(c.bytes, 'r'));
    SortJob job;
    EXPECT_EQ(job.start(files, makeSortKey(records, t), memory.regions, u"data.txt", u"data.txt.srt"), c.starts)
        << c.what;
    // No step has run yet, so a successful start has already created the result file.
    EXPECT_EQ(files.exists("data.txt.srt"), c.starts) << c.what;
  }
  FakeFileSystem files;
  SortJob job;
  // The source is missing, and the result must not be created before that is noticed.
  EXPECT_FALSE(job.start(files, makeSortKey(SortFields{}, t), memory.regions, u"missing.txt", u"missing.txt.srt"));
  EXPECT_FALSE(files.exists("missing.txt.srt"));
}

}  // namespace
}  // namespace ovra::viewer::transform
