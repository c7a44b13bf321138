/*
 * Reads one stretch of the source into RegionA and finds the last index where a match may start.
 * An index plus base is a file offset, so a start of -1 puts the file's first byte at index 1.
 */
#include "viewer/transform/pattern_chunks.h"

namespace ovra::viewer::transform {

ChunkRead readPatternChunk(RunningCommand& running, CommandEnv& env, int64_t start, PatternChunk& chunk) {
  const Matcher& m = running.pattern.matcher;
  chunk = PatternChunk{};
  chunk.data = env.workBuffer + kRegionA;
  const bool delimiterBefore = start == kStartOnDelimiter;
  const uint64_t offset = delimiterBefore ? 0 : uint64_t(start);
  chunk.begin = delimiterBefore ? 1 : 0;
  chunk.base = start;
  chunk.data[0] = 0;

  SourceFile& source = running.pattern.source;
  if (!source.isOpen() && !source.open(env.files, running.pathWide)) return ChunkRead::NoFile;
  uint32_t done = 0;
  const uint32_t want = env.chunkReadBytes - uint32_t(chunk.begin);
  if (!source.readAt(offset, chunk.data + chunk.begin, want, done)) return ChunkRead::Failed;
  const uint64_t size = source.size();
  if (size == 0) return ChunkRead::Empty;
  chunk.last = offset + done >= size;
  // A short read before the end means the file changed under the read: nothing sure is left.
  if (!chunk.last && done < want) return ChunkRead::Failed;

  chunk.end = chunk.begin + done;
  chunk.data[chunk.end] = 0;
  // The closing zero counts as matchable only at the file's end. With 10 bytes after a leading
  // delimiter, end is 11 and reach 12, so a pattern of length 5 may start at 7 at the latest.
  const size_t reach = chunk.end + (chunk.last && m.trailingBoundary ? 1 : 0);
  chunk.lastStart = reach >= m.length ? reach - m.length : kNoMatch;
  return ChunkRead::Data;
}

}  // namespace ovra::viewer::transform
