#pragma once
// The state of the selected file and of its text, dump and hex views: one plain record owned by
// viewer/viewing. The loader fills the nature, the sizes and the line index; the views keep the
// position, the bytes per row and the numbers the screen's scroll indicator shows.

#include <cstdint>
#include <string>

namespace ovra::viewer::viewing {

// The letter of each nature is what the nature field of the top line shows.
enum class FileNature : uint8_t {
  None = 0xC4,          // nothing loaded (a horizontal line in the OEM set)
  Dump = 'D',           // binary content
  Graphic = 'G',        // a decoded picture
  FixedText = 'F',      // every line of the same length, terminator included
  VariableText = 'A',   // lines of different lengths
  IndexingText = 'a',   // text larger than the file window, line index still being built
};

enum class ViewType : uint8_t { None = 0, Ascii = 'A', Dump = 'D', Hex = 'H', Graphic = 'G' };

// The two start-up blocks the loader and the views work in.
constexpr uint32_t kFileWindowBytes = 40'497'152;
constexpr uint32_t kWorkBufferBytes = 12'288'000;
// File data at the start of the file window, a guard, then the line index.
constexpr uint32_t kFileDataBytes = 491'520;
constexpr uint32_t kGuardBytes = 4'096;
constexpr uint32_t kLineIndexOffset = kFileDataBytes + kGuardBytes;  // 495,616
constexpr uint32_t kLineIndexEntries = 10'000'384;
// The closing entry (the file size) needs a slot of its own, so at most one line less is indexed.
constexpr uint32_t kMaxIndexedLines = kLineIndexEntries - 1;
static_assert(kLineIndexOffset + uint64_t(kLineIndexEntries) * 4 == kFileWindowBytes,
              "the line index fills the file window to its end");
// Background indexing reads this much per tick into the work buffer.
constexpr uint32_t kChunkBytes = 4'096'000;
// The bytes that decide the nature, and the longest line a text may have (terminator included).
constexpr uint32_t kProbeBytes = 2'002;
constexpr uint32_t kMaxLineLength = 2'002;
// The sixth zero byte makes a file Dump.
constexpr uint32_t kMaxTextNuls = 5;

// Where the caller's start-up blocks are: the views and the loader never allocate.
struct ViewerBuffers {
  uint8_t* fileWindow = nullptr;  // kFileWindowBytes
  uint8_t* workBuffer = nullptr;  // kWorkBufferBytes
};

// CRC of the selected file (the CRC step owns the computation; the loader arms it).
enum CrcState : uint8_t { CrcNone = 0, CrcDone = 1, CrcRunning = 2, CrcReady = 3 };

// Search hits to draw, as the search records them: ascending file offsets ended by kHitListEnd,
// each `hitLength` bytes long. An entry kHitAtFileStart stands for a hit of `hitLength` - 1 bytes
// from offset 0 (a match of a leading word boundary).
constexpr uint32_t kHitListEnd = 0xFFFFFFF0;
constexpr uint32_t kHitAtFileStart = 0xFFFFFFFF;
struct SearchHits {
  const uint32_t* hitList = nullptr;
  uint32_t hitLength = 0;
  bool armed = false;  // hits may be drawn (the search's countdown is running)
};

struct FileViewState {
  // The selected file, as it was loaded (UTF-16 for opening, UTF-8 as ZTree reported it).
  std::u16string pathWide;
  std::string pathUtf8;
  char imageExtension[4] = {};  // three letters of a picture candidate's extension, for the picture loader

  // Loading (the nature and what the index knows).
  FileNature nature = FileNature::None;
  ViewType viewType = ViewType::None;
  ViewType stickyDumpView = ViewType::Hex;  // the view of every Dump file; survives loads
  uint32_t fileSize = 0;
  uint32_t windowOffset = 0;   // file offset of the file window's first byte
  uint32_t windowBytes = 0;    // file bytes loaded in the window
  uint32_t lineCount = 0;
  uint32_t charCount = 0;      // offset of the byte being indexed
  uint32_t resumeOffset = 0;   // where background indexing continues
  uint32_t fixedLineLength = 0;  // first line's length, raised to the longest line seen
  bool mixedLengths = false;
  uint32_t nulCount = 0;
  bool tooBigForAutoRefresh = false;
  bool loadFailed = false;
  uint8_t crcState = CrcNone;

  // The views.
  uint32_t topRow = 0;          // first shown row (a line of variable text in the A view)
  uint32_t pageRows = 0;        // work-area rows
  int columns = 0;              // window columns, from the last layout
  bool wideMode = false;        // 139 columns or more
  uint32_t totalRows = 0;
  uint32_t bytesPerRow = 0;
  uint32_t lastRowBytes = 0;
  uint32_t topOffset = 0;       // file offset of the first byte of `topRow`
  uint32_t firstRowInWindow = 0;  // row (or line) starting at the window's first byte
  int horizontalShift = 0;      // columns hidden at the left in the A view
  bool oemAnsiSwap = false;     // views drawn with the ANSI glyph set
  uint32_t currentHit = kHitListEnd;  // next hit not yet passed by the last drawing
  bool windowReloadForced = false;    // a view switch asks for the window to be read again
  bool reloadRequested = false;  // the drawn data no longer matched the index: load the file again
  bool trimWorkingSetRequested = false;  // indexing finished: the caller trims the working set
};

}  // namespace ovra::viewer::viewing
