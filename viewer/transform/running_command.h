#pragma once
// The transformation that runs, the state the Y commands keep between commands, and what a
// command's acceptance and steps are given of the viewer. Commands never draw, never write
// zbar.dat and never allocate: their answers go back to the caller, their buffers are the fixed
// regions of the work buffer.

#include <cstdint>
#include <string>

#include "platform/code_pages.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "viewer/transform/char_tables.h"
#include "viewer/transform/format_conversion.h"
#include "viewer/transform/matcher.h"
#include "viewer/transform/output_file.h"
#include "viewer/transform/qcode_command.h"
#include "viewer/transform/search_pattern.h"
#include "viewer/transform/slide_show.h"
#include "viewer/transform/sort_engine.h"
#include "viewer/transform/sort_tables.h"
#include "viewer/transform/source_file.h"
#include "viewer/transform/split_join.h"
#include "viewer/transform/y_messages.h"

namespace ovra::viewer::transform {

enum class YCommandKind : uint8_t {
  None,
  Search,
  Replace,
  SplitText,
  SplitBinary,
  Join,
  SortText,
  SortBinary,
  Code,
  CodeNoWait,
  CodeFormat,
  SlideKeep,
  SlideUntag,
};

// The work buffer as the commands use it: three regions of one chunk each.
constexpr uint32_t kRegionBytes = 4'096'000;
constexpr uint32_t kRegionA = 0;
constexpr uint32_t kRegionB = kRegionBytes;
constexpr uint32_t kRegionC = 2 * kRegionBytes;
// A pattern chunk leaves room in RegionA for the delimiters around the file.
constexpr uint32_t kChunkReadBytes = 4'095'488;

// The hit list fills RegionB and RegionC: the offsets and their terminator.
constexpr uint32_t kMaxHits = 2'047'998;

// The elements a search or replace step may compare where the pattern's anchors stand (see
// ScanBudget): about 4 ms of the slowest compares on a machine of today (some 0.9 ns each), beside
// the chunk's read. Uncut, a chunk of the slowest pattern took 400 ms.
constexpr uint32_t kScanBudget = 4'000'000;

// A chunk's first start at the delimiter standing before the file.
constexpr int64_t kStartOnDelimiter = -1;

// Search and replace: the compiled pattern, the file read (held from the first chunk until the
// command ends) and where the next chunk starts.
struct PatternRun {
  Matcher matcher;
  uint8_t mode = 't';            // Qsear: "t" tag, "s" show hits
  SourceFile source;
  int64_t nextStart = 0;         // file offset of the next chunk's first start
};

struct ReplaceRun {
  Replacement replacement;
  std::u16string resultPath;     // highlighted path + ".sar"
  std::u16string temporaryPath;  // written until complete, then moved onto resultPath
  uint32_t outputFill = 0;       // bytes pending in RegionB
};

struct RunningCommand {
  YCommandKind kind = YCommandKind::None;
  uint8_t resultLetter = 'k';    // the answer when the command ends normally
  uint8_t argument = 's';        // "s" ZTree's Y (or local), "t" Ctrl-Y
  std::u16string pathWide;       // the highlighted file
  PatternRun pattern;
  ReplaceRun replace;
  SortTables sortTables;         // Qsort: the built-in tables, overlaid by Ovra.stb
  SortJob sort;
  SplitJob split;
  JoinJob join;
  FormatJob format;              // Qcode f
  ChildWait child;               // Qcode e and x
  SlideShow slide;
};

// Search hits recorded in display mode; the list itself lives in the work buffer (hitList).
struct SearchHitState {
  uint32_t count = 0;
  uint32_t length = 0;   // bytes each hit covers
  uint8_t armed = 0;     // shown while not 0; the ZTree link counts it down per record shown
};

// A command typed on the data entry line: placed in the in-memory record, handed to the language
// from there on the tick after the entry, stepped while it runs (zbar.dat is not polled
// meanwhile), then wound up with its Error pane and the F3 notice.
enum class LocalState : uint8_t { None, Pending, Running };
struct LocalCommand {
  LocalState state = LocalState::None;
  bool searchEntry = false;  // typed into the Search form: no F3 afterwards
  YMessage failure = YMessage::None;  // its refusal or failure with a message, for the Error pane
};

// Owned by the viewer: what the Y commands keep between ticks and between commands.
struct TransformState {
  RunningCommand running;
  CharSet lastTable = CharSet::Oem;  // selected by the last Qsear or Qrepl
  SearchHitState hits;
  OutputFile output;                 // set by Qoutp, the Tool menu or its entry; Qjoin appends to it
  LocalCommand local;
};

// What a command is given of the viewer for its acceptance and its steps.
struct CommandEnv {
  platform::FileSystem& files;
  platform::CodePages& codePages;
  uint8_t* workBuffer;                    // three regions of kRegionBytes
  std::string path;                       // the highlighted entry, UTF-8 as ZTree reported it
  uint8_t entryKind = 'F';                // "F" file, "D" directory
  CharSet displayCharSet = CharSet::Oem;  // the glyph set the views show
  std::string programDirectory{};         // where Ovra.stb and Ovra.fmt are read, with its backslash
  platform::Processes* processes = nullptr;  // Qcode starts its programs here
  uint32_t tickCount = 0;                 // now, for Qcode's wait
  // Chunk sizes; tests make them small to cross many chunk borders.
  uint32_t chunkReadBytes = kChunkReadBytes;
  uint32_t outputBytes = kRegionBytes;
  uint32_t scanBudget = kScanBudget;
};

inline uint32_t* hitList(uint8_t* workBuffer) { return reinterpret_cast<uint32_t*>(workBuffer + kRegionB); }

}  // namespace ovra::viewer::transform
