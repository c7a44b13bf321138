/*
 * Checks how the bytes of a color file become palette entries, in both forms the parser takes: raw
 * bytes and lines of text. The helpers build a file in memory, a test hands it with its size to
 * parseColorFile over a ColorSchemes that starts with the built-in colors, and entry() reads the
 * result back in file order. A file has no colors for scheme 0, so tests compare that one with the
 * built-in scheme. loadColorFile comes last, over an in-memory file system, because it adds the
 * frame shade that parsing alone does not apply.
 */
#include "viewer/screen/color_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/memory_file_system.h"

namespace ovra::viewer::screen {
namespace {

// Points into the string's own buffer, so the string must stay alive and unchanged while the
// pointer is in use; the tests keep it in a named local.
const uint8_t* bytesOf(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Takes an entry's number in file order, 0 to 95, and skips scheme 0: entry 69 is schemes[3][5],
// since 69 / 32 = 2 and 69 % 32 = 5.
const PaletteEntry& entry(const ColorSchemes& c, int index) {
  return c.schemes[size_t(1 + index / kPaletteEntries)][size_t(index % kPaletteEntries)];
}

bool sameEntry(const PaletteEntry& a, const PaletteEntry& b) {
  return a.foreground == b.foreground && a.background == b.background;
}

// Eight three-digit values in storage order (blue, green, red, alpha of each color).
std::string dataLine(uint32_t foreground, uint32_t background,
                     const std::string& separator = ", ") {
  // 0xFF38220C as the foreground starts the line with "012, 034, 056, 255": the lowest byte comes
  // first. The separator is written only between values, so the line ends right after the eighth.
  std::string line;
  for (uint32_t color : {foreground, background})
    for (int shift = 0; shift < 32; shift += 8) {
      if (!line.empty()) line += separator;
      const uint32_t v = color >> shift & 0xFF;
      line += char('0' + v / 100);
      line += char('0' + v / 10 % 10);
      line += char('0' + v % 10);
    }
  return line;
}

// A text-form file: the lines with CR LF, padded with comment lines to the text form's size.
std::string textFile(const std::vector<std::string>& lines) {
  // Padding is added in whole comment lines, so the result may be somewhat longer than the
  // threshold but never shorter, and it adds no data line that would fill an entry.
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  while (file.size() < kColorFileTextFormSize) file += "; colors of the viewer\r\n";
  return file;
}

// Colors that tell their entry's number: i is in the blue and green bytes here and 255 - i in the
// red byte of the background, so a shifted entry or swapped colors fail the comparison.
uint32_t codedForeground(int i) { return 0xFF000000u | uint32_t(i) << 8 | uint32_t(i); }
uint32_t codedBackground(int i) { return 0xFF000000u | uint32_t(255 - i) << 16; }

// 768 bytes are exactly 96 entries of 8 bytes, and with 2999 the bytes past 768 are ignored. With
// 20 bytes entries 0 and 1 are whole, entry 2 gets its foreground from bytes 16 to 19 and a zero
// background, and the later entries become zero instead of keeping their built-in colors.
TEST(ColorFileRaw, FillsSchemesOneToThreeInStorageOrder) {
  struct Case {
    size_t size;
    bool allEntriesFromFile;
  } cases[] = {{768, true}, {2999, true}, {20, false}, {0, false}};
  for (const Case& c : cases) {
    std::string file(c.size, '\0');
    for (size_t i = 0; i < file.size(); ++i) file[i] = char(i * 7 + 1);
    ColorSchemes colors;
    // Set beforehand so that the check below proves the raw form clears the flag, not merely that
    // it starts out false.
    colors.followZTree = true;
    parseColorFile(bytesOf(file), file.size(), colors);
    EXPECT_FALSE(colors.followZTree);
    for (int i = 0; i < kColorFileEntries; ++i) {
      uint8_t b[8] = {};
      for (size_t k = 0; k < 8; ++k) {
        const size_t at = size_t(i) * 8 + k;
        b[k] = at < c.size ? uint8_t(at * 7 + 1) : 0;  // missing bytes are transparent
      }
      // The low byte is stored first: entry 0 has bytes 1, 8, 15, 22 and so the foreground
      // 0x160F0801. The fourth byte is widened before its shift because a value of 128 or more
      // would otherwise reach the sign bit of an int.
      const PaletteEntry expected = {
          uint32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24),
          uint32_t(b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24)};
      ASSERT_TRUE(sameEntry(entry(colors, i), expected)) << c.size << " entry " << i;
    }
    for (int e = 0; e < kPaletteEntries; ++e)
      ASSERT_TRUE(sameEntry(colors.schemes[0][size_t(e)], kBuiltInSchemes[0][size_t(e)]));
  }
}

TEST(ColorFileText, NinetySixDataLinesFillSchemesOneToThreeAroundComments) {
  std::vector<std::string> lines = {"zt follow ZTree", "", "; scheme 1"};
  for (int i = 0; i < kColorFileEntries; ++i) {
    // Text after the eighth value must be ignored up to the line's end; the indented lines after
    // each 32nd entry must not use up an entry either.
    lines.push_back(dataLine(codedForeground(i), codedBackground(i)) + "  entry");
    if (i % 32 == 31) lines.push_back("   indented text is a comment too");
  }
  lines.push_back(dataLine(0xFF123456, 0xFF654321));  // a 97th data line is not read
  const std::string file = textFile(lines);
  ColorSchemes colors;
  parseColorFile(bytesOf(file), file.size(), colors);
  EXPECT_TRUE(colors.followZTree);
  for (int i = 0; i < kColorFileEntries; ++i)
    ASSERT_TRUE(sameEntry(entry(colors, i), {codedForeground(i), codedBackground(i)})) << i;
  for (int e = 0; e < kPaletteEntries; ++e)
    ASSERT_TRUE(sameEntry(colors.schemes[0][size_t(e)], kBuiltInSchemes[0][size_t(e)]));
}

// The two letters count only side by side at the very start, so "z t" and "; zt" do not ask for
// it. When the first line is data instead, it must not be lost: it fills entry 0 and the second
// line goes to entry 1.
TEST(ColorFileText, FirstLineAsksForZTreeColorsInEitherCase) {
  struct Case {
    const char* first;
    bool follow;
    bool firstLineIsData;
  } cases[] = {{"zt", true, false}, {"ZT colors", true, false}, {"zT", true, false},
               {"Zt", true, false}, {"z t", false, false},      {"; zt", false, false},
               {"", false, false},  {nullptr, false, true}};
  const std::string data = dataLine(0xFF0A0B0C, 0);
  for (const Case& c : cases) {
    const std::string file = textFile({c.first ? c.first : data, dataLine(0xFF010203, 0xFF040506)});
    ColorSchemes colors;
    parseColorFile(bytesOf(file), file.size(), colors);
    EXPECT_EQ(colors.followZTree, c.follow) << (c.first ? c.first : "data");
    const PaletteEntry expected =
        c.firstLineIsData ? PaletteEntry{0xFF0A0B0C, 0} : PaletteEntry{0xFF010203, 0xFF040506};
    EXPECT_TRUE(sameEntry(entry(colors, 0), expected)) << (c.first ? c.first : "data");
  }
}

// Values are read as three characters each, separated by commas and then exactly one character.
TEST(ColorFileText, ValuesAndSeparators) {
  // In the wrapping case 999 becomes 231 (0xE7), 256 becomes 0, and 1a2 is 100 + 49 * 10 + 2 =
  // 592, which leaves 80 (0x50). In the comma-only case the second value is read from "34,": the
  // comma counts as -4, so 300 + 40 - 4 = 336 leaves 0x50. The eighth is read from "00" and the
  // carriage return, 13 - 48 = -35, which leaves 0xDD.
  struct Case {
    const char* line;
    PaletteEntry expected;
  } cases[] = {
      {"012, 034, 056, 255, 000, 000, 000, 000", {0xFF38220C, 0}},
      {"012 034 056 255 000 000 000 000", {0xFF38220C, 0}},
      {"012,,, 034, 056, 255, 000, 000, 000, 000", {0xFF38220C, 0}},
      {"012, 034, 056, 255, 000, 000, 000, 001", {0xFF38220C, 0x01000000}},
      // above 255 the value wraps; non-digits count by their distance from '0'
      {"999, 256, 1a2, 255, 000, 000, 000, 000", {0xFF5000E7, 0}},
      // a comma alone: the first digit of each next value is taken as the separator
      {"012,034,056,255,000,000,000,000", {0x222C500C, 0xDDFCFCFC}},
  };
  for (const Case& c : cases) {
    const std::string file = textFile({c.line});
    ColorSchemes colors;
    parseColorFile(bytesOf(file), file.size(), colors);
    EXPECT_EQ(entry(colors, 0).foreground, c.expected.foreground) << c.line;
    EXPECT_EQ(entry(colors, 0).background, c.expected.background) << c.line;
  }
}

// A data line that ends before its eighth value keeps its entry's colors; the lines after it still
// fill their own entries, and entries after the last data line keep theirs.
TEST(ColorFileText, ShortDataLinesAndMissingLinesKeepTheirEntries) {
  const std::string file =
      textFile({dataLine(0xFF000001, 0xFF000002), "012, 034, 056, 255",
                dataLine(0xFF000003, 0xFF000004), "1", dataLine(0xFF000005, 0)});
  ColorSchemes colors;
  parseColorFile(bytesOf(file), file.size(), colors);
  EXPECT_TRUE(sameEntry(entry(colors, 0), {0xFF000001, 0xFF000002}));
  // Four values make a complete foreground, yet it is not stored: an entry changes only when its
  // line has both colors.
  EXPECT_TRUE(sameEntry(entry(colors, 1), kBuiltInSchemes[1][1]));
  EXPECT_TRUE(sameEntry(entry(colors, 2), {0xFF000003, 0xFF000004}));
  EXPECT_TRUE(sameEntry(entry(colors, 3), kBuiltInSchemes[1][3]));
  EXPECT_TRUE(sameEntry(entry(colors, 4), {0xFF000005, 0}));
  for (int i = 5; i < kColorFileEntries; ++i)
    ASSERT_TRUE(sameEntry(entry(colors, i), kBuiltInSchemes[size_t(1 + i / 32)][size_t(i % 32)]))
        << i;
}

// Lines ended by a line feed alone: the eighth value's separator is the line's end, and the next
// line is the next entry's.
TEST(ColorFileText, LineFeedOnlyLinesEachFillTheirEntry) {
  std::string file = "zt\n" + dataLine(0xFF000001, 0) + "\n" + dataLine(0xFF000002, 0) + "\n";
  // One long comment without a line end, which alone brings the file to the text form's size.
  file += std::string(kColorFileTextFormSize, ';');
  ColorSchemes colors;
  parseColorFile(bytesOf(file), file.size(), colors);
  EXPECT_EQ(entry(colors, 0).foreground, 0xFF000001u);
  EXPECT_EQ(entry(colors, 1).foreground, 0xFF000002u);
}

TEST(ColorFileText, OnlyTheFirst20000BytesAreRead) {
  // The semicolons and the CR LF after them fill the limit exactly, so the data line begins at the
  // first byte that is not read.
  std::string file(kColorFileReadLimit - 2, ';');
  file += "\r\n" + dataLine(0xFF000001, 0) + "\r\n";
  ColorSchemes colors;
  parseColorFile(bytesOf(file), file.size(), colors);
  EXPECT_TRUE(sameEntry(entry(colors, 0), kBuiltInSchemes[1][0]));
}

TEST(LoadColorFile, ReadsTheFileThenShadesAllFourSchemes) {
  platform::MemoryFileSystem files;
  ColorSchemes missing;
  // A missing file is reported as false, but the schemes are still made ready for use: the
  // built-in colors stay and the frame shades are computed from them.
  EXPECT_FALSE(loadColorFile(files, "C:\\ovra\\Ovra.clr", missing));
  EXPECT_EQ(missing.schemes[0][kFrameEntry].background, 0x00080808u);
  EXPECT_EQ(missing.schemes[2][kFrameEntry].background, 0x00DFDFDFu);
  EXPECT_EQ(missing.schemes[1][1].foreground, kBuiltInSchemes[1][1].foreground);

  std::vector<std::string> lines = {"ZT"};
  for (int i = 0; i < kColorFileEntries; ++i) lines.push_back(dataLine(codedForeground(i), 0));
  files.files["C:\\ovra\\Ovra.clr"] = textFile(lines);
  ColorSchemes colors;
  EXPECT_TRUE(loadColorFile(files, "C:\\ovra\\Ovra.clr", colors));
  EXPECT_TRUE(colors.followZTree);
  // File entry 69 lands in the last scheme, past the 64 entries of schemes 1 and 2.
  EXPECT_EQ(colors.schemes[3][5].foreground, codedForeground(2 * 32 + 5));
  // scheme 1's frame color from the file, 0xFF000F0F: its red byte is raised to 12
  EXPECT_EQ(colors.schemes[1][kFrameEntry].foreground, 0xFF0C0F0Fu);
  // The file gives this background as 0; the shade replaces it, with 12 becoming 2 and 15 becoming
  // 5. Its alpha stays 0 although the frame color's alpha is 0xFF.
  EXPECT_EQ(colors.schemes[1][kFrameEntry].background, 0x00020505u);
  EXPECT_EQ(colors.schemes[0][kFrameEntry].background, 0x00080808u);
}

}  // namespace
}  // namespace ovra::viewer::screen
