#include "viewer/viewing/file_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "viewing_fixture.h"

namespace ovra::viewer::viewing {
namespace {

using testing::Loader;

std::string repeated(const std::string& piece, size_t times) {
  std::string s;
  // Some texts here run to 20 million bytes, so the space is taken once instead of growing with
  // each piece.
  s.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) s += piece;
  return s;
}

// The line starts a plain reading of the rules gives (for checking large indexes).
std::vector<uint32_t> expectedStarts(const std::string& text) {
  std::vector<uint32_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR ends a line only when another byte follows and it is not LF. In "ab\rcd" the CR at 2
    // gives a start at 3; in "ab\r\ncd" the LF gives the start at 4; a CR as the last byte gives
    // none.
    const bool crEnds = text[i] == '\r' && i + 1 < text.size() && text[i + 1] != '\n';
    if (text[i] == '\n' || crEnds) starts.push_back(uint32_t(i + 1));
  }
  // A last line without an end still needs the closing entry: "ab\rcd" yields 0, 3 and then 5.
  // After a final LF the size is already in the list and must not appear twice.
  if (starts.back() != text.size()) starts.push_back(uint32_t(text.size()));
  return starts;
}

TEST(LoadSelectedFile, NatureOfSmallFiles) {
  // Built by count, because a string made from the literal "\0" would stop at the NUL and be
  // empty.
  const std::string nul(1, '\0');
  struct Case {
    const char* what;
    std::string content;
    FileNature nature;
    // The gaps between starts are line lengths including the line end, and they decide the nature:
    // 0, 3, 6 are two lines of 3 bytes and thus fixed, 0, 3, 7 are variable. The longest line
    // allowed is 2,002 bytes with its end, so 2,001 letters and LF pass while 2,002 letters and LF
    // make a dump.
    std::vector<uint32_t> starts;  // empty for Dump
  } cases[] = {
      {"equal lines", "ab\ncd\n", FileNature::FixedText, {0, 3, 6}},
      {"one longer line", "ab\ncde\n", FileNature::VariableText, {0, 3, 7}},
      {"lone CR splits", "ab\rcd", FileNature::VariableText, {0, 3, 5}},
      {"CR LF is one end", "ab\r\ncd\r\n", FileNature::FixedText, {0, 4, 8}},
      {"CR as last byte stays in the line", "ab\ncd\r", FileNature::FixedText, {0, 3, 6}},
      {"no line end", "abcdef", FileNature::Dump, {}},
      {"five NULs before the line end", repeated(nul, 5) + "x\n", FileNature::FixedText, {0, 7}},
      {"sixth NUL before the line end", repeated(nul, 6) + "x\n", FileNature::Dump, {}},
      {"sixth NUL after the first line", "a\n" + repeated(nul, 6) + "\n", FileNature::Dump, {}},
      {"2,002-byte line", std::string(2001, 'x') + "\nab\n", FileNature::VariableText, {0, 2002, 2005}},
      {"2,003-byte line", "ab\n" + std::string(2002, 'x') + "\n", FileNature::Dump, {}},
      {"2,003-byte last line without end", "ab\n" + std::string(2003, 'x'), FileNature::Dump, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader l;
    ASSERT_TRUE(l.loadText("f.txt", c.content));
    EXPECT_EQ(l.state.nature, c.nature);
    // A new Loader shows dumps as Hex; PictureCandidates changes stickyDumpView to get the other
    // dump view.
    EXPECT_EQ(l.state.viewType, c.starts.empty() ? ViewType::Hex : ViewType::Ascii);
    EXPECT_EQ(l.state.crcState, CrcReady);
    EXPECT_FALSE(l.state.loadFailed);
    if (!c.starts.empty()) {
      EXPECT_EQ(l.lineStarts(), c.starts);
    }
  }
}

TEST(LoadSelectedFile, FailuresShowNothing) {
  Loader l;
  l.files.writeFile("empty.txt", "");
  l.files.writeFile("unreadable.txt", "ab\ncd\n");
  // The file still exists and has content, so this load fails at the read and not at the open.
  l.files.failReadsOf("unreadable.txt");
  std::filesystem::create_directories(l.files.hostPath("folder"));
  // Sparse files of 2 GiB, and of 4 GiB + 3 bytes (whose low 32 bits alone would look like 3 bytes).
  l.files.writeFile("2gib.txt", "ab\n");
  // 2 GiB is the first size that no longer fits a signed 32-bit number.
  std::filesystem::resize_file(l.files.hostPath("2gib.txt"), 0x80000000ull);
  l.files.writeFile("4gib.txt", "ab\n");
  std::filesystem::resize_file(l.files.hostPath("4gib.txt"), 0x100000003ull);
  for (const char* name : {"missing.txt", "empty.txt", "unreadable.txt", "folder", "2gib.txt", "4gib.txt"}) {
    SCOPED_TRACE(name);
    // A good load before each failing one fills the state, so the checks below prove that a
    // failure clears it and does not just leave it empty.
    ASSERT_TRUE(l.loadText("good.txt", "ab\n"));
    EXPECT_FALSE(l.load(name));
    EXPECT_TRUE(l.state.loadFailed);
    EXPECT_EQ(l.state.nature, FileNature::None);
    EXPECT_EQ(l.state.viewType, ViewType::None);
    EXPECT_EQ(l.state.crcState, CrcNone);
  }
}

TEST(LoadSelectedFile, WindowSizeDecidesBackgroundIndexing) {
  const std::string line = repeated("x", 1023) + "\n";
  Loader l;
  ASSERT_TRUE(l.loadText("fits.txt", repeated(line, 480)));  // exactly 491,520 bytes
  EXPECT_EQ(l.state.nature, FileNature::FixedText);
  EXPECT_FALSE(l.state.tooBigForAutoRefresh);
  EXPECT_EQ(l.state.lineCount, 480u);

  ASSERT_TRUE(l.loadText("over.txt", repeated(line, 480) + "y"));  // 491,521 bytes
  EXPECT_EQ(l.state.nature, FileNature::IndexingText);
  EXPECT_TRUE(l.state.tooBigForAutoRefresh);
  // The 480 lines of 1,024 bytes end exactly at 491,520, so indexing resumes there, at the start
  // of the line that holds only the "y".
  EXPECT_EQ(l.state.resumeOffset, 480u * 1024);
  EXPECT_TRUE(continueIndexing(l.state, l.files, l.buffers));
  // The one-byte last line differs from the 1,024-byte lines before it, so the text can no longer
  // be fixed.
  EXPECT_EQ(l.state.nature, FileNature::VariableText);
  EXPECT_EQ(l.state.lineCount, 481u);
  EXPECT_EQ(l.lineStarts().back(), 491'521u);
  EXPECT_TRUE(l.state.trimWorkingSetRequested);
  EXPECT_FALSE(continueIndexing(l.state, l.files, l.buffers));  // nothing left to do
}

TEST(ContinueIndexing, ChunksGiveTheWholeIndex) {
  // Lines of varying length with CR, CR LF and LF ends, straddling the 4,096,000-byte chunks.
  std::string text;
  // Lengths run from 0 to 96 and the three line ends take turns. A line ending in CR is followed
  // by one that starts with a letter or with CR, never with LF, so no CR LF pair arises by
  // accident.
  for (int i = 0; text.size() < 9'000'000; ++i)
    text += std::string(size_t(i % 97), 'a' + char(i % 26)) + (i % 3 == 0 ? "\r" : i % 3 == 1 ? "\r\n" : "\n");
  text += "tail";
  Loader l;
  ASSERT_TRUE(l.loadText("big.txt", text));
  int ticks = 0;
  while (l.state.nature == FileNature::IndexingText) {
    ASSERT_TRUE(continueIndexing(l.state, l.files, l.buffers));
    // Stops the test if indexing makes no progress, which would otherwise loop forever.
    ASSERT_LT(++ticks, 4);
  }
  // About 8.5 million bytes remain after the first window. Two chunks of 4,096,000 cover 8,192,000
  // of them, and the third takes the rest.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(l.state.nature, FileNature::VariableText);
  EXPECT_EQ(l.lineStarts(), expectedStarts(text));
}

TEST(ContinueIndexing, ReadsStopAtTheSizeTakenAtTheLoad) {
  const std::string text = repeated("0123456789abcde\n", 400'000);  // 6,400,000 bytes
  Loader grown;
  ASSERT_TRUE(grown.loadText("log.txt", text));
  // The 5-byte lines added after the load would turn the 16-byte lines into variable text if
  // indexing read past the size it started with.
  grown.files.writeFile("log.txt", text + repeated("more\n", 1000));
  grown.indexToTheEnd();
  EXPECT_EQ(grown.state.nature, FileNature::FixedText);
  EXPECT_EQ(grown.state.lineCount, 400'000u);
  EXPECT_EQ(grown.lineStarts().back(), text.size());

  Loader shrunk;
  ASSERT_TRUE(shrunk.loadText("log.txt", text));
  // The cut lies beyond the first window, so the load has not seen it, and falls after exactly
  // 62,500 lines of 16 bytes. Indexing has to meet the early end and lower fileSize to it.
  shrunk.files.writeFile("log.txt", text.substr(0, 1'000'000));
  shrunk.indexToTheEnd();
  EXPECT_EQ(shrunk.state.fileSize, 1'000'000u);
  EXPECT_EQ(shrunk.lineStarts(), expectedStarts(text.substr(0, 1'000'000)));
}

TEST(ContinueIndexing, TurnsDumpOnLaterZeroByteOrLongLine) {
  // Longer than the first window, so the load sees only good text and the bytes that spoil it are
  // first met by continueIndexing.
  const std::string head = repeated("some text\n", 50'000);  // 500,000 bytes
  // The length 4 keeps the NUL inside the string. One NUL is enough here, whereas the load accepts
  // up to five before the first line end.
  for (const std::string& tail : {std::string("a\0b\n", 4), std::string(2003, 'z')}) {
    Loader l;
    ASSERT_TRUE(l.loadText("t.txt", head + tail + "end\n"));
    ASSERT_EQ(l.state.nature, FileNature::IndexingText);
    l.state.topRow = 49'990;
    ASSERT_TRUE(continueIndexing(l.state, l.files, l.buffers));
    EXPECT_EQ(l.state.nature, FileNature::Dump);
    EXPECT_EQ(l.state.viewType, ViewType::Hex);
    // Text row 49,990 starts at byte 499,900, as each line has 10 bytes. A dump row has 16, so the
    // new row is 31,243, which starts at 499,888 and contains that byte.
    EXPECT_EQ(l.state.topRow, 49'990u * 10 / 16);  // the same offset stays on top
  }
}

// The index holds 10,000,383 lines and its closing entry.
TEST(ContinueIndexing, LineLimit) {
  // The leading "abc\n" has 4 bytes against 2 for the others, which makes the text variable, and
  // counts as one line itself: with most - 1 short lines the index is just full, with most it
  // overflows into a dump. Equal lines may pass the limit.
  const uint32_t most = kMaxIndexedLines;
  struct Case {
    const char* what;
    std::string text;
    FileNature nature;
    uint32_t lines;
  } cases[] = {
      {"as many lines as fit", "abc\n" + repeated("a\n", most - 1), FileNature::VariableText, most},
      {"one variable line more", "abc\n" + repeated("a\n", most), FileNature::Dump, 0},
      {"fixed lines beyond the limit are counted", repeated("a\n", most + 5), FileNature::FixedText, most + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader l;
    ASSERT_TRUE(l.loadText("many.txt", c.text));
    l.indexToTheEnd();
    EXPECT_EQ(l.state.nature, c.nature);
    // Zero marks the dump case, where the line count is not checked.
    if (c.lines) {
      EXPECT_EQ(l.state.lineCount, c.lines);
    }
  }
}

TEST(LoadSelectedFile, ReadOnlyFileKeepsItsAccessTime) {
  Loader l;
  l.files.writeFile("ro.txt", "ab\ncd\n");
  l.files.writeFile("rw.txt", "ab\ncd\n");
  l.files.setReadOnly("ro.txt", true);
  // Both files get the same old access time below, so the read-only flag is the only difference
  // that can explain the two results.
  l.files.setLastAccessTime("ro.txt", 10'000'000);
  l.files.setLastAccessTime("rw.txt", 10'000'000);
  ASSERT_TRUE(l.load("ro.txt"));
  ASSERT_TRUE(l.load("rw.txt"));
  EXPECT_EQ(l.files.lastAccessTime("ro.txt"), 10'000'000u);
  EXPECT_NE(l.files.lastAccessTime("rw.txt"), 10'000'000u);  // the reader's trace stays
}

TEST(IsImageCandidate, NamesAndDamageMarks) {
  struct Case {
    const char* path;
    bool candidate;
    // The last three letters in capitals, so "JPEG" gives "PEG". A name needs something before the
    // dot, hence ".jpg" is refused. The mark \xBA, also in its two-byte UTF-8 form, refuses a
    // picture only as a dotted part of its own: "pic.\xBA.jpg" is out, "pic\xBA.jpg" is in.
    const char* extension;
  } cases[] = {
      {"a.jpg", true, "JPG"},     {"C:\\p\\Photo.JPEG", true, "PEG"}, {"x.jpeg", true, "PEG"},
      {"pic.Tga", true, "TGA"},   {"f.bin", true, "BIN"},             {".jpg", false, ""},
      {"a.txt", false, ""},       {"ajpeg", false, ""},               {"a.jpgx", false, ""},
      {"pic.\xBA.jpg", false, ""}, {"pic.\xC2\xBA.png", false, ""},   {"pic\xBA.jpg", true, "JPG"},
      {"C:\\dead.gif", false, ""},
  };
  for (const Case& c : cases) {
    // Prints the non-ASCII bytes as escapes, so the trace stays readable.
    SCOPED_TRACE(::testing::PrintToString(std::string(c.path)));
    char extension[4] = {};
    // The second argument names one path to refuse, which is why "C:\\dead.gif" fails despite its
    // good extension.
    EXPECT_EQ(isImageCandidate(c.path, "C:\\dead.gif", extension), c.candidate);
    if (c.candidate) {
      EXPECT_STREQ(extension, c.extension);
    }
  }
}

// Answers without touching the view or the buffers, so the nature and view type checked afterwards
// come from the loader itself.
class FixedAnswerPictures final : public PictureLoader {
 public:
  explicit FixedAnswerPictures(bool answer) : answer_(answer) {}
  bool loadPicture(FileViewState&, const ViewerBuffers&) override { return answer_; }

 private:
  bool answer_;
};

TEST(LoadSelectedFile, PictureCandidates) {
  FixedAnswerPictures decodes(true), fails(false);
  struct Case {
    const char* what;
    PictureLoader* pictures;
    bool minimized;
    FileNature nature;
    ViewType view;
  } cases[] = {
      {"decoded", &decodes, false, FileNature::Graphic, ViewType::Graphic},
      {"not decodable", &fails, false, FileNature::Dump, ViewType::Dump},
      {"no picture loader", nullptr, false, FileNature::Dump, ViewType::Dump},
      {"minimized", &decodes, true, FileNature::Dump, ViewType::Dump},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader l;
    // Set to Dump because a new Loader would give Hex; the expected view thus shows that the
    // sticky choice is used.
    l.state.stickyDumpView = ViewType::Dump;
    l.context.pictures = c.pictures;
    l.context.windowMinimized = c.minimized;
    // Proper text lines, yet the expected nature is Dump: a picture candidate that is not decoded
    // is not shown as text. The minimized case expects the same even with a picture loader that
    // would succeed.
    const std::string content = "text\nthat is no picture\n";
    ASSERT_TRUE(l.loadText("p.png", content));
    EXPECT_EQ(l.state.nature, c.nature);
    EXPECT_EQ(l.state.viewType, c.view);
    EXPECT_EQ(l.state.windowBytes, content.size());
  }
}

// Puts a text of its own in place of the file, as a translation does.
class ReplacingTranslator final : public FileTranslator {
 public:
  ReplacingTranslator(platform::FakeFileSystem& files, TranslationResult answer)
      : files_(files), answer_(answer) {}
  TranslationResult translateFile(FileViewState& s, SelectedFile& selected,
                                  const ViewerBuffers& buffers) override {
    if (answer_ != TranslationResult::Translated) return answer_;
    // The handle of the original file is closed before selected.file is given the new one, which
    // stays open for the rest of the load.
    closeSelectedFile(selected);
    files_.writeFile("Ovra.img", "one\ntwo\nthree\n");
    selected.file = files_.open("Ovra.img", platform::openMode(platform::AccessReadWrite, platform::ShareNone,
                                                               platform::Disposition::OpenExisting));
    uint32_t done = 0;
    // Overwrites the start of the window, which would otherwise still hold the page's bytes while
    // the open file and its size belong to the new text.
    selected.file->read(buffers.fileWindow, kProbeBytes, done);
    // The three lines take 4, 4 and 6 bytes with their ends, which also gives the starts 0, 4, 8
    // and the closing 14 expected below.
    s.fileSize = 14;
    return answer_;
  }

 private:
  platform::FakeFileSystem& files_;
  TranslationResult answer_;
};

TEST(LoadSelectedFile, TranslatedTextReplacesTheFile) {
  Loader l;
  ReplacingTranslator translates(l.files, TranslationResult::Translated);
  l.context.translator = &translates;
  ASSERT_TRUE(l.loadText("page.htm", "<html><body>x</body></html>"));
  EXPECT_EQ(l.state.nature, FileNature::VariableText);
  EXPECT_EQ(l.lineStarts(), (std::vector<uint32_t>{0, 4, 8, 14}));

  ReplacingTranslator breaks(l.files, TranslationResult::Failed);
  l.context.translator = &breaks;
  // The page itself is unchanged, since the first translation wrote to another name. This time the
  // translator reports Failed, and the load must fail too and not fall back to showing the page's
  // source.
  EXPECT_FALSE(l.load("page.htm"));
  EXPECT_TRUE(l.state.loadFailed);
}

TEST(ReadSelectedChunk, Statuses) {
  Loader l;
  l.files.writeFile("ten.bin", "0123456789");
  l.files.writeFile("empty.bin", "");
  l.files.writeFile("bad.bin", "0123456789");
  l.files.failReadsOf("bad.bin");
  struct Case {
    const char* name;
    uint64_t position;
    uint32_t count;
    uint8_t status;
    // The position moves by the bytes really read: 4 asked for at 8 in a ten-byte file end at 10.
    // Reading 6 to 10 fills the buffer but reaches the end, so it is ChunkEnd and not ChunkMore.
    // Failures leave the position alone.
    uint64_t after;
  } cases[] = {
      {"ten.bin", 0, 4, ChunkMore, 4},      {"ten.bin", 6, 4, ChunkEnd, 10},
      {"ten.bin", 8, 4, ChunkEnd, 10},      {"empty.bin", 0, 4, ChunkEmpty, 0},
      {"bad.bin", 0, 4, ChunkReadFailed, 0}, {"none.bin", 0, 4, ChunkOpenFailed, 0},
  };
  uint8_t buffer[4];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Widens the name character by character, which is correct only for ASCII names such as these.
    // No load comes first; the path alone selects the file.
    l.state.pathWide = std::u16string(c.name, c.name + std::char_traits<char>::length(c.name));
    // A copy, because the call changes its position argument and the table is const here.
    uint64_t position = c.position;
    EXPECT_EQ(readSelectedChunk(l.state, l.files, position, buffer, c.count), c.status);
    EXPECT_EQ(position, c.after);
  }
}

}  // namespace
}  // namespace ovra::viewer::viewing
