#pragma once
// The chunks that search and replace scan: read into RegionA, with a zero byte standing for the
// delimiter before the file (when the pattern begins with \b) and one after the data. Consecutive
// chunks overlap by the pattern's length, so a match across a chunk border is found in the later
// chunk, whole.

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

// Reads the chunk at `offset` of the running command's file.
ChunkRead readPatternChunk(const RunningCommand& running, CommandEnv& env, uint64_t offset, PatternChunk& chunk);

// Where the next chunk starts when the scan (or the copy) has reached index `resume`: the last
// pattern-length bytes are read again, unless a match already took them.
inline uint64_t nextChunkOffset(const PatternChunk& chunk, size_t resume) {
  const size_t overlapStart = chunk.lastStart == kNoMatch ? chunk.begin : chunk.lastStart;
  return uint64_t(chunk.base + int64_t(resume > overlapStart ? resume : overlapStart));
}

}  // namespace ovra::viewer::transform
