#pragma once
// The chunks that search and replace scan: read into RegionA, with a zero byte standing for the
// delimiter before the file (when the pattern begins with \b) and one after the data. Consecutive
// chunks overlap by the pattern's length, so a match across a chunk border is found in the later
// chunk, whole. A chunk's scan may also stop early, its budget of work for the tick spent: the next
// chunk then starts at the first start not yet examined.

#include <cstddef>
#include <cstdint>

#include "viewer/transform/matcher.h"
#include "viewer/transform/running_command.h"

namespace ovra::viewer::transform {

enum class ChunkRead : uint8_t { Data, NoFile, Empty, Failed };

struct PatternChunk {
  uint8_t* data = nullptr;  // RegionA
  size_t begin = 0;         // the first byte of the file's data (1 after the delimiter before it)
  size_t end = 0;           // after the data; data[end] is the delimiter after it
  int64_t base = 0;         // file offset of data[0] (-1 for the delimiter before the file)
  bool last = false;        // the read reached the end of the file
  size_t lastStart = kNoMatch;  // the last start a match may have in this chunk
};

// Reads the chunk whose first start is the file offset `start` (kStartOnDelimiter: the delimiter
// before the file) of the running command's file, which the first read opens and which stays held
// until the command ends.
ChunkRead readPatternChunk(RunningCommand& running, CommandEnv& env, int64_t start, PatternChunk& chunk);

// Where a pattern command's first chunk starts.
inline int64_t firstChunkStart(const Matcher& m) { return m.leadingBoundary ? kStartOnDelimiter : 0; }

// Where the next chunk starts when the scan (or the copy) has reached index `resume`: the last
// pattern-length bytes are read again, unless a match already took them.
inline int64_t nextChunkStart(const PatternChunk& chunk, size_t resume) {
  const size_t overlapStart = chunk.lastStart == kNoMatch ? chunk.begin : chunk.lastStart;
  return chunk.base + int64_t(resume > overlapStart ? resume : overlapStart);
}

// The scan's budget for one step; when it is spent before the chunk's end, the next chunk starts at
// the first start the scan did not examine.
inline ScanBudget stepBudget(const CommandEnv& env) { return ScanBudget{env.scanBudget}; }
inline int64_t stoppedChunkStart(const PatternChunk& chunk, const ScanBudget& budget) {
  return chunk.base + int64_t(budget.stoppedAt);
}

}  // namespace ovra::viewer::transform
