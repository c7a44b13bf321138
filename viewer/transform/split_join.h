#pragma once
// Qspli cuts the highlighted file into numbered pieces of a number of lines or bytes; Qjoin
// appends the highlighted file to the output file. Both move one chunk per step.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/code_pages.h"
#include "platform/file_system.h"
#include "viewer/transform/source_file.h"

namespace ovra::viewer::transform {

constexpr uint64_t kLargestSplitSource = 2'147'483'647;

struct SplitPlan {
  bool binary = false;
  uint32_t count = 0;        // lines or bytes per piece
  std::string firstPiece;    // UTF-8, the colons of the counter field removed
  size_t counterAt = 0;      // position of the counter digits in the name
  size_t counterDigits = 0;  // 1 to 4
};

// Reads the fields after "Qspli,": kind, count, name with its counter field ":00:". False for
// every refusal with Qspli's syntax message: Ctrl-Y, a bad or zero count, a count not followed by
// a comma, an empty or too long name, a relative name without a folder, no valid counter field.
bool parseSplitCommand(std::string_view fields, bool ctrlY, const std::string& highlightedPath,
                       bool entryIsDirectory, SplitPlan& plan);

// The piece name after `name`: the counter digits increased by one at their width. False when they
// are all nines, so that a piece can never overwrite an earlier piece of the same split.
bool nextPieceName(std::string& name, size_t counterAt, size_t counterDigits);

enum class SplitStart : uint8_t {
  Ok,
  Syntax,       // the first piece is the source under any name, or the pieces need more numbers than the counter has
  FileProblem,  // "Ycmnd file, - Check file attributes"
};

enum class ChunkJobStatus : uint8_t {
  Running,
  Done,
  Failed,      // "File Error"
  OutOfNames,  // a text split's counter would wrap: the command's own message
};

class SplitJob {
 public:
  // Opens the source, which stays held until the split ends, and creates the first piece; `chunk`
  // (RegionA) receives each chunk. A piece is never the source: its name is judged by the file it
  // reaches, before the piece is opened.
  SplitStart start(const SplitPlan& plan, platform::FileSystem& files, platform::CodePages& codePages,
                   const std::string& source, uint8_t* chunk, uint32_t chunkBytes);
  // One chunk. Failed: a read failed, or a piece could not be written or made, or would be the
  // source; the piece being written then goes, so that none is left looking complete.
  ChunkJobStatus step();

 private:
  ChunkJobStatus end(ChunkJobStatus status);
  bool writeStretch(uint32_t from, uint32_t to);
  bool startNextPiece(uint32_t at);
  bool createPiece();
  bool textChunk(uint32_t size);
  bool binaryChunk(uint32_t size, bool last, bool& ended);

  SplitPlan plan_;
  platform::FileSystem* files_ = nullptr;
  platform::CodePages* codePages_ = nullptr;
  SourceFile source_;
  std::string piece_;
  std::u16string pieceWide_;
  bool pieceInProgress_ = false;  // the current piece was made and is not complete yet
  bool outOfNames_ = false;
  uint8_t* chunk_ = nullptr;
  uint32_t chunkBytes_ = 0;
  uint64_t nextChunkOffset_ = 0;
  uint32_t remainingInPiece_ = 0;
  uint32_t pieceStart_ = 0;
  uint8_t lastByteOfPreviousChunk_ = 0;
};

enum class JoinStart : uint8_t {
  Ok,
  Syntax,    // something other than a terminator follows the comma, or the file is the output file
  NoOutput,  // "There is no current "output file" set!"
};

// Qjoin: `fields` is the text after "Qjoin,".
JoinStart acceptJoinCommand(std::string_view fields, const std::string& outputFileName);

class JoinJob {
 public:
  // Opens the source, which stays held until the join ends. Syntax when the output file is the
  // source under any name (judged by the file it reaches): a file is never appended to itself.
  // A source that cannot be opened fails the first step.
  JoinStart start(platform::FileSystem& files, platform::CodePages& codePages, const std::string& source,
                  const std::string& output, uint8_t* chunk, uint32_t chunkBytes);
  // One chunk appended. On a failure the output file is cut back to the length it had before the
  // join, so that no partial copy is left in it.
  ChunkJobStatus step();

 private:
  ChunkJobStatus fail();

  platform::FileSystem* files_ = nullptr;
  SourceFile source_;
  std::u16string outputWide_;
  uint8_t* chunk_ = nullptr;
  uint32_t chunkBytes_ = 0;
  uint64_t nextChunkOffset_ = 0;
  uint64_t outputLengthBefore_ = 0;
  bool lengthKnown_ = false;
};

}  // namespace ovra::viewer::transform
