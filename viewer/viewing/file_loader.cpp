/*
 * Turns a path into a view state that is ready to draw. loadSelectedFile resets the state, opens
 * the file and checks its size, then either hands the window to the picture loader or probes the
 * first bytes, lets a translator swap the file, reads the rest and indexes the lines. Text larger
 * than the window stays IndexingText, and continueIndexing carries it on by one chunk per call
 * from `resumeOffset`. Those chunks go through the work buffer, so the shown window keeps its data
 * while the index behind it grows.
 */
#include "viewer/viewing/file_loader.h"

#include <algorithm>
#include <array>

#include "common/ascii_case.h"
#include "viewer/viewing/file_views.h"
#include "viewer/viewing/line_index.h"
#include "viewer/viewing/view_layout.h"

namespace ovra::viewer::viewing {
namespace {

constexpr std::array<const char*, 10> kImageExtensions = {"WMF", "GIF", "ICO", "CUR", "EMF",
                                                          "BMP", "JPG", "PNG", "TGA", "BIN"};
constexpr uint64_t kLargestFile = 0x7FFFFFFF;  // 2 GiB and more is not loaded

// The damaged-picture mark before the extension's dot: "." and 0xBA, or "." and U+00BA in UTF-8.
bool markedDamaged(std::string_view beforeDot) {
  return endsWithNoCase(beforeDot, ".\xBA") || endsWithNoCase(beforeDot, ".\xC2\xBA");
}

// Reads until `size` bytes arrived or the file ends; false on a failed read.
bool readFully(platform::File& file, uint8_t* into, uint32_t size, uint32_t& done) {
  done = 0;
  while (done < size) {
    uint32_t got = 0;
    if (!file.read(into + done, size - done, got)) return false;
    // The end of the file counts as success. `done` then stays below `size`, which is how the
    // callers notice a file that got shorter.
    if (got == 0) break;
    done += got;
  }
  return true;
}

// Carries the settings that outlive a file over to a fresh record. A field not listed here returns
// to its default with each load, so a new setting that must survive has to be added in both
// halves.
void resetForLoad(FileViewState& s) {
  const ViewType sticky = s.stickyDumpView;
  const bool ansi = s.oemAnsiSwap;
  const uint32_t pageRows = s.pageRows;
  const int columns = s.columns;
  const bool wide = s.wideMode;
  s = FileViewState{};
  s.stickyDumpView = sticky;
  s.oemAnsiSwap = ansi;
  s.pageRows = pageRows;
  s.columns = columns;
  s.wideMode = wide;
}

// The common failure exit: its false result is returned straight on by the load. The paths stay in
// the state, so reloadSelectedFile can try the same file again.
bool failLoad(FileViewState& s, SelectedFile& selected) {
  closeSelectedFile(selected);
  s.nature = FileNature::None;
  s.viewType = ViewType::None;
  s.crcState = CrcNone;
  s.loadFailed = true;
  s.fileSize = 0;
  s.windowBytes = 0;
  s.lineCount = 0;
  return false;
}

void becomeDump(FileViewState& s) {
  s.nature = FileNature::Dump;
  s.viewType = s.stickyDumpView;
}

// Ends the loaded data with a zero byte, as every reader of the window expects.
void markWindowEnd(FileViewState& s, const ViewerBuffers& buffers, uint32_t loaded) {
  // `loaded` may be at most kFileDataBytes. For a full window the zero lands at 491,520, the first
  // guard byte, well before the line index at 495,616.
  s.windowBytes = loaded;
  buffers.fileWindow[loaded] = 0;
}

// A file whose size changed between taking it and reading it is what was read.
void settleSize(FileViewState& s, uint32_t loaded, uint32_t expected) {
  // `expected` is the window's share of the file, not the file size. If a 600,000-byte file
  // delivers 300,000 of the expected 491,520 bytes, it now ends there and fits the window.
  if (loaded >= expected) return;
  s.fileSize = loaded;
  s.tooBigForAutoRefresh = false;
}

// The text of the loaded window: its line index, and the nature it proves.
void indexWindow(FileViewState& s, const ViewerBuffers& buffers) {
  uint32_t* index = lineIndexOf(buffers);
  index[0] = 0;
  s.nulCount = 0;
  s.lineCount = 0;
  const bool fits = !s.tooBigForAutoRefresh;
  IndexScan scan = indexLines(s, index, buffers.fileWindow, s.windowBytes, 0, kMaxTextNuls);
  // Only a window that holds the whole file contains its real last line. In a larger file the last
  // line is still open and is left to continueIndexing.
  if (scan == IndexScan::Indexed && fits) scan = closeLastLine(s, index, s.fileSize);
  if (scan != IndexScan::Indexed) return becomeDump(s);
  s.viewType = ViewType::Ascii;
  if (fits) {
    s.nature = s.mixedLengths ? FileNature::VariableText : FileNature::FixedText;
    return;
  }
  s.nature = FileNature::IndexingText;
  // Indexing resumes at the start of the open line, not at the end of the window, so the next
  // chunk holds that line from its first byte.
  s.resumeOffset = index[s.lineCount];
  s.charCount = s.resumeOffset;
  index[s.lineCount + 1] = s.fileSize;  // the open line reaches the end until it is indexed
}

// The nature from the first bytes: a line end makes text, the sixth zero byte (or no line end)
// makes Dump.
bool looksLikeText(const uint8_t* bytes, uint32_t size) {
  uint32_t nuls = 0;
  for (uint32_t i = 0; i < size; ++i) {
    if (bytes[i] == 0x0A || bytes[i] == 0x0D) return true;
    if (bytes[i] == 0 && ++nuls > kMaxTextNuls) return false;
  }
  return false;
}

}  // namespace

bool isImageCandidate(std::string_view path, std::string_view damagedImagePath, char* extension) {
  // Keeps `size() - 4` below from wrapping on short paths, and asks for at least one character
  // before the dot, as in "a.png".
  if (path.size() < 5) return false;
  size_t dot;
  if (endsWithNoCase(path, ".JPEG")) {
    dot = path.size() - 5;
  } else {
    dot = path.size() - 4;
    if (path[dot] != '.') return false;
    const auto ext = path.substr(dot);
    if (std::none_of(kImageExtensions.begin(), kImageExtensions.end(),
                     [&](const char* e) { return endsWithNoCase(ext, e); }))
      return false;
  }
  if (markedDamaged(path.substr(0, dot))) return false;
  if (!damagedImagePath.empty() && path == damagedImagePath) return false;
  // The buffer needs four chars: three letters and the closing zero.
  if (extension) {
    for (int i = 0; i < 3; ++i)
      extension[i] = asciiUpper(path[path.size() - 3 + i]);
    extension[3] = 0;
  }
  return true;
}

void clearSelectedFile(FileViewState& s) { resetForLoad(s); }

bool loadSelectedFile(FileViewState& s, platform::FileSystem& files, const ViewerBuffers& buffers,
                      const std::string& pathUtf8, const std::u16string& pathWide,
                      const LoadContext& context) {
  // The reset clears the state's own paths, so the path arguments must not refer to them.
  resetForLoad(s);
  s.pathUtf8 = pathUtf8;
  s.pathWide = pathWide;
  const bool picture = isImageCandidate(pathUtf8, context.damagedImagePath, s.imageExtension);
  if (picture) {  // until the picture loader decides
    s.nature = FileNature::Graphic;
    s.viewType = ViewType::Graphic;
  }

  SelectedFile selected;
  uint64_t size = 0;
  if (!openSelectedFile(selected, files, pathWide) || !selected.file->size(size) || size == 0 ||
      size > kLargestFile)
    return failLoad(s, selected);
  s.fileSize = uint32_t(size);
  s.tooBigForAutoRefresh = s.fileSize > kFileDataBytes;
  s.crcState = CrcReady;
  const uint32_t windowSize = std::min(s.fileSize, kFileDataBytes);
  uint32_t loaded = 0;

  if (picture) {
    if (!readFully(*selected.file, buffers.fileWindow, windowSize, loaded)) return failLoad(s, selected);
    closeSelectedFile(selected);
    settleSize(s, loaded, windowSize);
    markWindowEnd(s, buffers, loaded);
    // The tests run left to right, so the loader is called only when it exists and the window is
    // not minimized. A picture that is not shown is still a successful load, because its bytes are
    // already in the window for the Dump views.
    if (context.windowMinimized || !context.pictures || !context.pictures->loadPicture(s, buffers))
      becomeDump(s);
    return true;
  }

  // Only the probe is read at first, so a translator can replace the file before the rest is
  // fetched.
  if (!readFully(*selected.file, buffers.fileWindow, std::min(s.fileSize, kProbeBytes), loaded))
    return failLoad(s, selected);
  if (context.translator) {
    const TranslationResult translated = context.translator->translateFile(s, selected, buffers);
    if (translated == TranslationResult::Failed || !selected.isOpen()) return failLoad(s, selected);
    if (translated == TranslationResult::Translated) {
      // `fileSize` now describes the translated text, so the values derived from the old size are
      // worked out again.
      s.tooBigForAutoRefresh = s.fileSize > kFileDataBytes;
      loaded = std::min(s.fileSize, kProbeBytes);
    }
  }
  // Only the probe decides here: a file whose first line end comes after its first 2,002 bytes is
  // Dump. Text can still become Dump while it is indexed.
  const bool text = looksLikeText(buffers.fileWindow, loaded);
  const uint32_t expected = std::min(s.fileSize, kFileDataBytes);
  // A shorter probe means the file has already ended. A 10,000-byte file has 2,002 bytes by now
  // and reads the other 7,998 here.
  if (loaded == kProbeBytes && expected > kProbeBytes) {
    uint32_t rest = 0;
    if (!selected.file->seek(loaded) ||
        !readFully(*selected.file, buffers.fileWindow + loaded, expected - loaded, rest))
      return failLoad(s, selected);
    loaded += rest;
  }
  closeSelectedFile(selected);
  // Must come before indexWindow, which relies on the settled `fileSize` and
  // `tooBigForAutoRefresh`.
  settleSize(s, loaded, expected);
  markWindowEnd(s, buffers, loaded);
  if (text) {
    indexWindow(s, buffers);
  } else {
    becomeDump(s);
  }
  return true;
}

bool continueIndexing(FileViewState& s, platform::FileSystem& files, const ViewerBuffers& buffers) {
  if (s.nature != FileNature::IndexingText) return false;
  // Reads stop at the size taken at the load: the index never runs past what it describes.
  const uint32_t wanted = std::min(kChunkBytes, s.fileSize - s.resumeOffset);
  uint64_t position = s.resumeOffset;
  const uint8_t status = readSelectedChunk(s, files, position, buffers.workBuffer, wanted);
  // `resumeOffset` has not moved yet, so a later tick asks for the same chunk again.
  if (status == ChunkOpenFailed || status == ChunkReadFailed) return false;
  const uint32_t done = uint32_t(position - s.resumeOffset);
  // With 5,000,000 bytes and a resume at 491,400, a full chunk ends at 4,587,400 and is not the
  // last. If the open line then starts at 4,587,300, the next read gets 412,700 bytes, less than a
  // chunk, and is the last.
  const bool last = done < kChunkBytes || s.resumeOffset + done >= s.fileSize;
  if (last && s.resumeOffset + done < s.fileSize) s.fileSize = s.resumeOffset + done;  // it shrank

  uint32_t* index = lineIndexOf(buffers);
  IndexScan scan = indexLines(s, index, buffers.workBuffer, done, s.resumeOffset, 0);
  if (scan == IndexScan::Indexed && last) scan = closeLastLine(s, index, s.fileSize);
  // A full index with bytes still to come has no room for the open line.
  if (scan == IndexScan::Indexed && !last && s.lineCount == kMaxIndexedLines) scan = IndexScan::LimitReached;
  if (scan == IndexScan::LimitReached) {
    // Rows of fixed-length lines can be computed; anything else is too long to index.
    if (!s.mixedLengths && s.fixedLineLength != 0 && s.fileSize % s.fixedLineLength == 0) {
      s.nature = FileNature::FixedText;
      s.lineCount = s.fileSize / s.fixedLineLength;
      s.trimWorkingSetRequested = true;
      return true;
    }
    scan = IndexScan::NotText;
  }
  if (scan == IndexScan::NotText) {
    // The user may have scrolled since the load, so the position is kept here, unlike in
    // becomeDump.
    switchToDumpKeepingPosition(s, buffers);
    return true;
  }
  if (!last) {
    s.resumeOffset = index[s.lineCount];
    s.charCount = s.resumeOffset;
    index[s.lineCount + 1] = s.fileSize;
    return true;
  }
  s.resumeOffset = s.charCount = s.fileSize;
  // Decided only now, because even the last chunk can bring a line of another length.
  s.nature = s.mixedLengths ? FileNature::VariableText : FileNature::FixedText;
  s.trimWorkingSetRequested = true;
  return true;
}

bool loadFileWindow(FileViewState& s, platform::FileSystem& files, const ViewerBuffers& buffers,
                    uint32_t offset) {
  uint64_t position = offset;
  // An offset at or past the end asks for zero bytes; without the test the subtraction would wrap.
  const uint32_t wanted = std::min(kFileDataBytes, s.fileSize > offset ? s.fileSize - offset : 0u);
  const uint8_t status = readSelectedChunk(s, files, position, buffers.fileWindow, wanted);
  if (status != ChunkMore && status != ChunkEnd) return false;
  s.windowOffset = offset;
  markWindowEnd(s, buffers, uint32_t(position - offset));
  return true;
}

bool reloadSelectedFile(FileViewState& s, platform::FileSystem& files, const ViewerBuffers& buffers,
                        const LoadContext& context) {
  const ViewType view = s.viewType;
  const uint32_t topRow = s.topRow;
  // Copies, because loadSelectedFile takes the paths by reference and clears the state that holds
  // them.
  const std::string pathUtf8 = s.pathUtf8;
  const std::u16string pathWide = s.pathWide;
  if (!loadSelectedFile(s, files, buffers, pathUtf8, pathWide, context)) return false;
  if (view != ViewType::None && view != s.viewType) selectView(s, view, buffers);
  // Assigned last, since the load sets the row to the top.
  s.topRow = topRow;  // the drawing clamps it to the new length
  return true;
}

}  // namespace ovra::viewer::viewing
