/*
 * Feeds the format converter random and hand-written input and compares the results with plain
 * re-implementations of the same conversions. Plans for the conversions come from the command
 * parser through planFor; convert then pushes the input through the converter in random pieces, by
 * way of a tiny output region into an in-memory file, so split units and frequent flushes are
 * exercised throughout. The later tests run the job that writes a .fmt file beside its source, and
 * check how much of the format file is read. The random generators have fixed seeds, so a failure
 * repeats.
 */
#include "viewer/transform/format_conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/fake/fake_code_pages.h"
#include "platform/fake/fake_file_system.h"

namespace ovra::viewer::transform {
namespace {

// A file that keeps what is written to it.
class StringFile final : public platform::File {
 public:
  bool read(void*, uint32_t, uint32_t& done) override { return (done = 0), false; }
  // Appends wherever a seek went and accepts the full size, so bytes holds the output in the order
  // it was flushed.
  bool write(const void* data, uint32_t size, uint32_t& done) override {
    bytes.append(static_cast<const char*>(data), size);
    done = size;
    return true;
  }
  bool seek(uint64_t) override { return true; }
  bool size(uint64_t& s) override { return (s = bytes.size()), true; }
  bool truncateHere() override { return true; }
  std::string bytes;
};

// The fields are closed with the carriage return that ends a command line. A refusal is recorded
// as a failure but does not stop the test, which goes on with whatever the parser left in the
// plan.
FormatPlan planFor(const std::string& from, const std::string& to, std::string_view formatFile = {}) {
  FormatPlan plan;
  EXPECT_EQ(acceptFormatCommand(from + "," + to + "\r", false, formatFile, plan), FormatAccept::Ok) << from << to;
  return plan;
}

// Converts in pieces of random size (so that every state crosses piece borders); false when the
// converter rejects the input.
bool convert(const FormatPlan& plan, const std::string& input, std::string& output, std::mt19937& rng) {
  StringFile file;
  std::vector<uint8_t> buffer(7);  // a tiny output region: flushed often
  FormatOutput out(buffer.data(), uint32_t(buffer.size()), &file);
  FormatConverter converter(plan);
  size_t at = 0;
  while (at < input.size()) {
    // One to nine bytes, capped by what is left. It is never zero, so the loop advances, and a hex
    // pair or a CR LF can fall into two calls.
    const size_t n = std::min<size_t>(1 + rng() % 9, input.size() - at);
    if (!converter.convert(reinterpret_cast<const uint8_t*>(input.data() + at), uint32_t(n), out)) return false;
    at += n;
  }
  // finish comes after the last piece because input cut inside a unit, such as a lone "4" for hex,
  // cannot be told from a piece border before then. The flush writes what is still in the region;
  // on failure the caller's output keeps its old value.
  if (!converter.finish(out) || !out.flush()) return false;
  output = file.bytes;
  return true;
}

// Plain readings of the conversions, line by line.
std::string expandTabs(const std::string& s, size_t stop) {
  std::string out;
  size_t column = 0;
  for (char c : s) {
    if (c == '\t') {
      // Distance to the next stop, from 1 to stop: with stops of 4, column 5 gives 4 - 1 = 3
      // spaces and column 4 gives a full 4.
      const size_t n = stop - column % stop;
      out.append(n, ' ');
      column += n;
    } else {
      out += c;
      column = (c == '\n' || c == '\r') ? 0 : column + 1;
    }
  }
  return out;
}

std::string hexDump(const std::string& s) {
  std::string out;
  char pair[4];
  for (size_t i = 0; i < s.size(); ++i) {
    // Without the uint8_t cast a signed char of 0xFF would widen to FFFFFFFF and be cut to "FFF"
    // by the buffer size.
    std::snprintf(pair, sizeof pair, "%02X", unsigned(uint8_t(s[i])));
    // Byte 0 of a row gets no space before it, and a short last row also ends in CR LF: "AB"
    // becomes "41 42\r\n". Empty input gives empty output.
    out += (i % 16 ? " " : "") + std::string(pair) + (i % 16 == 15 || i + 1 == s.size() ? "\r\n" : "");
  }
  return out;
}

// A character repeated in the alphabet is drawn more often: "ab    \n\r" yields a space about half
// the time.
std::string randomOf(std::mt19937& rng, const std::string& alphabet, size_t length) {
  std::string s;
  for (size_t i = 0; i < length; ++i) s += alphabet[rng() % alphabet.size()];
  return s;
}

TEST(FormatConversion, BuiltInPairsAgainstReferencesAndRoundTrips) {
  std::mt19937 rng(21);
  std::string out, back;
  for (int round = 0; round < 30; ++round) {
    const std::string spaced = randomOf(rng, "ab    \n\r", 300);
    const std::string tabbed = randomOf(rng, "ab \t\t\n", 300);
    for (uint32_t stop : {4u, 8u}) {
      const std::string tb = stop == 4 ? "tb4" : "tb8";
      ASSERT_TRUE(convert(planFor(tb, "spc"), tabbed, out, rng));
      EXPECT_EQ(out, expandTabs(tabbed, stop));
      ASSERT_TRUE(convert(planFor("spc", tb), spaced, out, rng));
      // The output is judged by expanding it again rather than against one fixed spelling. This
      // works because spaced holds no tabs of its own.
      EXPECT_EQ(expandTabs(out, stop), spaced);  // the tabs stand for exactly those spaces
      EXPECT_LE(out.size(), spaced.size());
      ASSERT_TRUE(convert(planFor(tb, "spc"), out, back, rng));
      EXPECT_EQ(back, spaced);
    }
    std::string bytes;
    for (int i = 0; i < 100; ++i) bytes += char(rng() % 256);
    ASSERT_TRUE(convert(planFor("txt", "hex"), bytes, out, rng));
    EXPECT_EQ(out, hexDump(bytes));
    ASSERT_TRUE(convert(planFor("hex", "txt"), out, back, rng));
    EXPECT_EQ(back, bytes);

    std::string decimals, hexes;
    for (int i = 0; i < 20; ++i) {
      // The random shift of 0 to 63 spreads the values from one significant bit to 64, so short
      // and long numbers both occur.
      const uint64_t v = (uint64_t(rng()) << 32 | rng()) >> (rng() % 64);
      char h[24];
      std::snprintf(h, sizeof h, "%llX", static_cast<unsigned long long>(v));
      std::string hex = h;
      // Hex comes in whole bytes, so an odd digit count gets a leading zero: 256 is "0100" and 0
      // is "00".
      if (hex.size() % 2) hex = "0" + hex;
      // Every third number ends its line; the separators must come through unchanged in both
      // directions.
      const std::string gap = i % 3 ? " " : "\r\n";
      decimals += std::to_string(v) + gap;
      hexes += hex + gap;
    }
    ASSERT_TRUE(convert(planFor("dec", "hex"), decimals, out, rng));
    EXPECT_EQ(out, hexes);
    ASSERT_TRUE(convert(planFor("hex", "dec"), hexes, back, rng));
    EXPECT_EQ(back, decimals);
  }
}

TEST(FormatConversion, InputOfAnotherFormatIsRejected) {
  std::mt19937 rng(1);
  std::string out;
  struct Case {
    const char* from;
    const char* to;
    std::string input;
  } cases[] = {
      {"hex", "txt", "4"}, {"hex", "txt", "4 1"}, {"hex", "txt", "4G"},
      {"hex", "dec", "12345678901234567"},  // past 64 bits
      {"dec", "hex", "18446744073709551616"}, {"dec", "hex", "12a"}, {"hex", "dec", std::string(30, '1')},
  };
  for (const Case& c : cases) EXPECT_FALSE(convert(planFor(c.from, c.to), c.input, out, rng)) << c.input;
  // The largest 64-bit value still converts, while one more is refused above. No separator follows
  // it, so finish has to write the pending number.
  EXPECT_TRUE(convert(planFor("dec", "hex"), "18446744073709551615", out, rng));
  EXPECT_EQ(out, "FFFFFFFFFFFFFFFF");
}

// A "$" line opens a table, and the entries below it map an input value to an output value. RM
// removes the value, and NF covers values without an entry. The last table is there to be refused,
// for the comment among its entries.
const char kFormatFile[] =
    "first line: a definition here does not count\r\n"
    "$abc-xyz-s-b\r\n"
    "0041,42\r\n"
    "0042,RM\r\n"
    "0041,43\r\n"
    "NF,RM\r\n"
    "$uni.asc.S.w\r\n"
    "0041,0061\r\n"
    "NF:003F\r\n"
    "$bad.one.s.b\r\n"
    "0041,42\r\n"
    "; a comment inside the entries\r\n"
    "NF,RM\r\n";

TEST(FormatConversion, SubstitutionTables) {
  std::mt19937 rng(2);
  std::string out;
  // The upper-case ABC finds the heading $abc, so case does not count. The B made from A is not
  // looked up again, or it would be removed too.
  ASSERT_TRUE(convert(planFor("ABC", "xyz", kFormatFile), "ABCA", out, rng));
  EXPECT_EQ(out, "BB");  // A -> B (its first line), B removed, others removed
  // Values here are 16 bits wide, low byte first, and the explicit length keeps the embedded
  // zeros. The odd "z" at the end still yields one unit, the 003F of the NF entry, so 7 bytes
  // become 8.
  ASSERT_TRUE(convert(planFor("uni", "asc", kFormatFile), std::string("A\0B\0A\0z", 7), out, rng));
  EXPECT_EQ(out, std::string("a\0\x3F\0a\0\x3F\0", 8));
}

TEST(FormatConversion, AcceptanceOfNamesAndDefinitions) {
  std::string fixed = "x\n$fix.ed_.f.b\r\n";
  for (int i = 0; i < 100; ++i) fixed += "1F\n";
  // Cutting the last three characters, "1F\n", leaves 99 entries, one short of the accepted table.
  std::string ninetyNine = fixed.substr(0, fixed.size() - 3);
  std::string longTable = "x\n$lon.tab.s.b\r\n";
  for (int i = 0; i < 200; ++i) longTable += "0041,42\r\n";
  longTable += "NF,RM\r\n";
  struct Case {
    std::string fields;
    bool ctrlY;
    // The last row passes the first 60 characters of kFormatFile: 46 for the ignored first line
    // and 14 for the $abc heading, so the table is found without entries and refused.
    std::string file;
    FormatAccept accept;
    FormatKind kind;
  } cases[] = {
      {"TB4,spc\r", false, "", FormatAccept::Ok, FormatKind::TabsToSpaces},
      {"spc,tb8,\r", false, "", FormatAccept::Ok, FormatKind::SpacesToTabs},
      {"txtfile,hexdump\r", false, "", FormatAccept::Ok, FormatKind::TextToHex},
      {"tb4,spc\r", true, "", FormatAccept::Refused, FormatKind::CheckedOnly},
      {",tb4,spc\r", false, "", FormatAccept::Refused, FormatKind::CheckedOnly},
      {"tb4\r,spc", false, "", FormatAccept::Refused, FormatKind::CheckedOnly},
      {"tb2,spc\r", false, "", FormatAccept::Refused, FormatKind::CheckedOnly},
      {"abc,xyz\r", false, kFormatFile, FormatAccept::Ok, FormatKind::Substitution},
      {"abc,xyz\r", false, "$abc-xyz-s-b\r\nNF,RM\r\n", FormatAccept::Refused, FormatKind::CheckedOnly},
      {"bad,one\r", false, kFormatFile, FormatAccept::Refused, FormatKind::CheckedOnly},
      {"fix,ed_\r", false, fixed, FormatAccept::Ok, FormatKind::CheckedOnly},
      {"fix,ed_\r", false, ninetyNine, FormatAccept::Refused, FormatKind::CheckedOnly},
      {"lon,tab\r", false, longTable, FormatAccept::Refused, FormatKind::CheckedOnly},
      {"abc,xyz\r", false, std::string(kFormatFile, 60), FormatAccept::Refused, FormatKind::CheckedOnly},
  };
  for (const Case& c : cases) {
    FormatPlan plan;
    EXPECT_EQ(acceptFormatCommand(c.fields, c.ctrlY, c.file, plan), c.accept) << c.fields;
    // The kind is compared for accepted commands alone; in refused rows it is filler.
    if (c.accept == FormatAccept::Ok) {
      EXPECT_EQ(plan.kind, c.kind) << c.fields;
    }
  }
}

struct Folder {
  Folder() { std::filesystem::create_directories(files.hostPath("C:\\d")); }
  platform::FakeFileSystem files;
  platform::FakeCodePages codePages;
  // Two adjacent regions of 64 bytes, smaller than the inputs that must cross a region border.
  std::vector<uint8_t> regions = std::vector<uint8_t>(2 * 64);
};

// Steps the job until it leaves Running. A start that is refused counts as Failed as well, so
// callers cannot tell the two apart.
FormatStatus runFormat(Folder& f, const FormatPlan& plan, const std::string& path) {
  FormatJob job;
  if (!job.start(plan, f.files, f.codePages, path, f.regions.data(), f.regions.data() + 64, 64))
    return FormatStatus::Failed;
  FormatStatus status;
  while ((status = job.step()) == FormatStatus::Running) {
  }
  return status;
}

TEST(FormatJob, ResultFileAndFailures) {
  Folder f;
  std::string text;
  for (int i = 0; i < 50; ++i) text += "\tline " + std::to_string(i) + "\n";
  f.files.writeFile("C:\\d\\a.txt", text);
  EXPECT_EQ(runFormat(f, planFor("tb4", "spc"), "C:\\d\\a.txt"), FormatStatus::Done);
  EXPECT_EQ(f.files.readFile("C:\\d\\a.txt.fmt"), expandTabs(text, 4));
  EXPECT_EQ(f.files.readFile("C:\\d\\a.txt"), text);

  // The bad character is the 101st byte, past the first 64-byte region, so the job fails after a
  // good start and must still leave no result file.
  f.files.writeFile("C:\\d\\b.hex", std::string(100, '4') + "x");
  EXPECT_EQ(runFormat(f, planFor("hex", "txt"), "C:\\d\\b.hex"), FormatStatus::Failed);
  EXPECT_FALSE(f.files.exists("C:\\d\\b.hex.fmt"));

  // A plan that was never filled in converts nothing: the job succeeds with an empty result file
  // instead of a copy of the source.
  FormatPlan checkedOnly;
  f.files.writeFile("C:\\d\\c.txt", "data");
  EXPECT_EQ(runFormat(f, checkedOnly, "C:\\d\\c.txt"), FormatStatus::Done);
  EXPECT_TRUE(f.files.exists("C:\\d\\c.txt.fmt"));
  EXPECT_EQ(f.files.readFile("C:\\d\\c.txt.fmt"), "");

  FormatJob job;
  // A missing source has to be noticed in start, before a result file is created.
  EXPECT_FALSE(job.start(checkedOnly, f.files, f.codePages, "C:\\d\\missing", f.regions.data(),
                         f.regions.data() + 64, 64));
  EXPECT_FALSE(f.files.exists("C:\\d\\missing.fmt"));
}

}  // namespace
}  // namespace ovra::viewer::transform

namespace ovra::viewer::transform {
namespace {

TEST(FormatConversion, ReadsTheFirst50000BytesOfOvraFmt) {
  platform::FakeFileSystem files;
  EXPECT_EQ(readFormatFile(files, "Ovra.fmt"), "");
  // The table stands before the padding, so it survives the cut at 50,000 bytes and the command
  // below is still accepted.
  files.writeFile("Ovra.fmt", kFormatFile + std::string(60'000, 'x'));
  const std::string read = readFormatFile(files, "Ovra.fmt");
  EXPECT_EQ(read.size(), 50'000u);
  FormatPlan plan;
  EXPECT_EQ(acceptFormatCommand("abc,xyz\r", false, read, plan), FormatAccept::Ok);
}

}  // namespace
}  // namespace ovra::viewer::transform
