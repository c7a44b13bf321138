#pragma once
// The line index of a text: one 32-bit file offset per line start, built over the loaded window
// at once and over the rest of a large file chunk by chunk. The scan also decides whether the
// bytes are text at all (zero bytes, overlong lines) and whether every line has one length.

#include <cstdint>

#include "viewer/viewing/file_view_state.h"
#include "viewer/viewing/line_index_scan.h"

namespace ovra::viewer::viewing {

enum class IndexScan {
  Indexed,       // every line end in the bytes is recorded
  NotText,       // too many zero bytes or a line longer than kMaxLineLength: the file is Dump
  LimitReached,  // another line ends while the index already holds kMaxIndexedLines lines
};

// The line index inside the file window.
inline uint32_t* lineIndexOf(const ViewerBuffers& buffers) {
  return reinterpret_cast<uint32_t*>(buffers.fileWindow + kLineIndexOffset);
}

// Indexes `size` bytes that start at file offset `base`; the open line starts at
// index[state.lineCount]. A line ends at a line feed, or at a carriage return that is neither
// followed by a line feed nor the last of the bytes (its successor is unknown: the line is
// scanned again with the next bytes). Records each next line start, counts lines, tracks
// `fixedLineLength` and `mixedLengths`, and counts zero bytes: more than `nulLimit` makes NotText.
IndexScan indexLines(FileViewState& state, uint32_t* index, const uint8_t* bytes, uint32_t size,
                     uint32_t base, uint32_t nulLimit);

// The same with a given byte classification kernel (indexLines runs the widest one).
IndexScan indexLinesWith(MarkBlocks mark, FileViewState& state, uint32_t* index, const uint8_t* bytes,
                         uint32_t size, uint32_t base, uint32_t nulLimit);

// The walks over the kernel's marks: each indexes as indexLinesWith does, compiled for more or
// fewer instructions. lineIndexWalks gives those this processor runs, the portable one first;
// indexLinesWith runs the last of kernelFeatures().
using IndexLinesWith = IndexScan (*)(MarkBlocks mark, FileViewState& state, uint32_t* index,
                                     const uint8_t* bytes, uint32_t size, uint32_t base,
                                     uint32_t nulLimit);
struct LineIndexWalk {
  const char* name;
  IndexLinesWith index;
};
std::vector<LineIndexWalk> lineIndexWalks(const CpuFeatures& cpu = cpuFeatures());

// Adds the open line (up to `end`) when it holds bytes; NotText when it is too long.
IndexScan closeLastLine(FileViewState& state, uint32_t* index, uint32_t end);

}  // namespace ovra::viewer::viewing
