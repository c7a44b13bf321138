/*
 * Cuts a source into numbered pieces or appends it to an output file, one chunk per call of step.
 * A split command is parsed into a plan; start opens the source and makes the first piece; each
 * step then reads a chunk and writes it out, moving to the next name when a piece is full. The
 * source stays open between steps, while pieces and output are opened anew for each write. Once
 * step answers anything but Running, the source is closed.
 */
#include "viewer/transform/split_join.h"

#include "viewer/transform/command_bytes.h"
#include "viewer/transform/result_names.h"

namespace ovra::viewer::transform {
namespace {

using platform::AccessReadWrite;
using platform::AccessWrite;
using platform::Disposition;
using platform::openMode;

// Creates or empties a file.
bool createEmpty(platform::FileSystem& files, const std::u16string& path) {
  auto file = files.openWide(path, openMode(AccessReadWrite, platform::ShareNone, Disposition::OpenAlways));
  return file && file->seek(0) && file->truncateHere();
}

// The file has to exist already, so a piece that vanished between steps gives a failure instead of
// a new piece without its beginning. A short write is a failure too.
bool appendTo(platform::FileSystem& files, const std::u16string& path, const uint8_t* data, uint32_t size) {
  auto file = files.openWide(path, openMode(AccessReadWrite, platform::ShareNone, Disposition::OpenExisting));
  uint64_t end = 0;
  uint32_t done = 0;
  return file && file->size(end) && file->seek(end) && file->write(data, size, done) && done == size;
}

uint32_t counterValue(const std::string& name, size_t at, size_t digits) {
  uint32_t value = 0;
  for (size_t k = 0; k < digits; ++k) value = value * 10 + uint32_t(name[at + k] - '0');
  return value;
}

// Whether the counter has a number for every binary piece of a source of `size` bytes.
bool enoughNumbers(const SplitPlan& plan, uint64_t size) {
  // The limit is one past the highest number, 100 for two digits. 250 bytes at 100 per piece need
  // 3 pieces, so a counter from 97 passes (97 + 3 = 100) and one from 98 does not.
  uint64_t limit = 1;
  for (size_t k = 0; k < plan.counterDigits; ++k) limit *= 10;
  const uint64_t pieces = (size + plan.count - 1) / plan.count;
  return counterValue(plan.firstPiece, plan.counterAt, plan.counterDigits) + pieces <= limit;
}

}  // namespace

bool parseSplitCommand(std::string_view fields, bool ctrlY, const std::string& highlightedPath,
                       bool entryIsDirectory, SplitPlan& plan) {
  plan = SplitPlan{};
  const CommandBytes line(fields);
  size_t i = 0;
  if (ctrlY || !line.commaWithin(0, 32, i)) return false;
  plan.binary = lowerAscii(line.at(0)) == 'b';
  size_t digits = 0;
  plan.count = line.number(i, digits);
  // At most nine digits keep the count within 32 bits. Zero is refused because enoughNumbers
  // divides by the count and a piece could never take a byte.
  if (digits > 9 || plan.count == 0 || line.at(i) != ',') return false;
  const std::string_view field = readNameField(fields, i + 1);
  if (field.empty()) return false;
  const bool absolute = field[0] == '\\' || (field.size() >= 2 && field[1] == ':');
  if (!absolute && entryDirectory(highlightedPath, entryIsDirectory).empty()) return false;
  std::string name = placeBesideEntry(field, highlightedPath, entryIsDirectory);
  if (name.size() > kMaxResultName) return false;
  // The counter: digits between the last ":" of the name and the ":" before them, never looking
  // before the name's own start.
  const size_t nameStart = name.size() - field.size();
  // For out:00:.txt, counted from the name's start, close is 6 and open ends at 4. The right colon
  // is erased first so that open stays valid; the result is out00.txt with counterAt 3.
  const size_t close = name.rfind(':');
  if (close == std::string::npos || close <= nameStart) return false;
  size_t open = close;
  while (open > nameStart && name[open - 1] >= '0' && name[open - 1] <= '9') --open;
  const size_t count = close - open;
  if (count < 1 || count > 4 || open == nameStart || name[open - 1] != ':') return false;
  name.erase(close, 1);
  name.erase(open - 1, 1);
  plan.firstPiece = name;
  plan.counterAt = open - 1;
  plan.counterDigits = count;
  return true;
}

// Carries as in written addition: in 0199 the trailing nines are passed over, the 1 becomes 2 and
// the places after it become 0, giving 0200. With 9999 the name stays unchanged.
bool nextPieceName(std::string& name, size_t counterAt, size_t counterDigits) {
  size_t k = counterAt + counterDigits;
  while (k > counterAt && name[k - 1] == '9') --k;
  if (k == counterAt) return false;
  ++name[k - 1];
  for (size_t z = k; z < counterAt + counterDigits; ++z) name[z] = '0';
  return true;
}

SplitStart SplitJob::start(const SplitPlan& plan, platform::FileSystem& files, platform::CodePages& codePages,
                           const std::string& source, uint8_t* chunk, uint32_t chunkBytes) {
  plan_ = plan;
  files_ = &files;
  codePages_ = &codePages;
  piece_ = plan.firstPiece;
  pieceInProgress_ = false;
  outOfNames_ = false;
  chunk_ = chunk;
  chunkBytes_ = chunkBytes;
  const std::u16string sourceWide = widePath(codePages, source);
  pieceWide_ = widePath(codePages, piece_);
  if (sourceWide.empty() || !source_.open(files, sourceWide) || source_.size() > kLargestSplitSource) {
    source_.close();
    return SplitStart::FileProblem;
  }
  SplitStart answer = SplitStart::Ok;
  // createPiece would refuse the source as well, but as a file problem. Only a binary split can
  // tell its number of pieces from the size; a text split may run out of names in startNextPiece.
  if (source_.isNamedBy(files, pieceWide_) || (plan.binary && !enoughNumbers(plan, source_.size())))
    answer = SplitStart::Syntax;
  else if (!createPiece())
    answer = SplitStart::FileProblem;
  if (answer != SplitStart::Ok) {
    source_.close();
    return answer;
  }
  nextChunkOffset_ = 0;
  remainingInPiece_ = plan.count;
  lastByteOfPreviousChunk_ = 0;
  return SplitStart::Ok;
}

// Creates or empties the piece of the current name, unless that name reaches the source.
bool SplitJob::createPiece() {
  // The identity check has to come before createEmpty, which truncates. It is made for each piece
  // because a later number may reach the source: pieces from out00.txt on meet a source out02.txt
  // at the third.
  if (pieceWide_.empty() || source_.isNamedBy(*files_, pieceWide_) || !createEmpty(*files_, pieceWide_))
    return false;
  pieceInProgress_ = true;
  return true;
}

bool SplitJob::writeStretch(uint32_t from, uint32_t to) {
  if (to > from && !appendTo(*files_, pieceWide_, chunk_ + from, to - from)) return false;
  pieceStart_ = to;
  return true;
}

// The flag is cleared before the new name is tried, because after a used-up counter pieceWide_
// still names the finished piece and end would otherwise remove it.
bool SplitJob::startNextPiece(uint32_t at) {
  pieceInProgress_ = false;  // the piece before is complete
  if (!nextPieceName(piece_, plan_.counterAt, plan_.counterDigits)) {
    outOfNames_ = true;
    return false;
  }
  pieceWide_ = widePath(*codePages_, piece_);
  if (!createPiece()) return false;
  pieceStart_ = at;
  remainingInPiece_ = plan_.count;
  return true;
}

ChunkJobStatus SplitJob::end(ChunkJobStatus status) {
  source_.close();
  // A piece cut short by a failure goes, so that no piece is left looking complete.
  if (status != ChunkJobStatus::Done && pieceInProgress_) files_->removeWide(pieceWide_);
  pieceInProgress_ = false;
  if (status == ChunkJobStatus::Failed && outOfNames_) return ChunkJobStatus::OutOfNames;
  return status;
}

ChunkJobStatus SplitJob::step() {
  uint32_t size = 0;
  if (!source_.readAt(nextChunkOffset_, chunk_, chunkBytes_, size) || size == 0) return end(ChunkJobStatus::Failed);
  nextChunkOffset_ += size;
  const bool last = nextChunkOffset_ >= source_.size();
  pieceStart_ = 0;
  if (plan_.binary) {
    bool ended = false;
    if (!binaryChunk(size, last, ended)) return end(ChunkJobStatus::Failed);
    return ended ? end(ChunkJobStatus::Done) : ChunkJobStatus::Running;
  }
  if (!textChunk(size)) return end(ChunkJobStatus::Failed);
  if (last) return end(ChunkJobStatus::Done);
  if (remainingInPiece_ == 0 && !startNextPiece(size)) return end(ChunkJobStatus::Failed);
  return ChunkJobStatus::Running;
}

// Lines end with a line feed or a lone carriage return; a carriage return at the end of a chunk
// is counted with the next chunk, once its follower is known.
bool SplitJob::textChunk(uint32_t size) {
  const uint8_t* c = chunk_;
  // A carriage return that ended the chunk before is a line end unless a line feed opens this one.
  // Its byte is already written, so a piece started here begins at 0.
  if (lastByteOfPreviousChunk_ == '\r' && c[0] != '\n' && --remainingInPiece_ == 0 && !startNextPiece(0))
    return false;
  for (uint32_t i = 0; i + 1 < size; ++i) {
    const bool lineEnd = c[i] == '\n' || (c[i] == '\r' && c[i + 1] != '\n');
    if (lineEnd && --remainingInPiece_ == 0 && (!writeStretch(pieceStart_, i + 1) || !startNextPiece(i + 1)))
      return false;
  }
  lastByteOfPreviousChunk_ = c[size - 1];
  // A line feed as the last byte may bring the count to 0. The next piece is left to step, which
  // makes it only when more of the source follows, so no empty piece appears.
  if (c[size - 1] == '\n') --remainingInPiece_;
  return writeStretch(pieceStart_, size);
}

bool SplitJob::binaryChunk(uint32_t size, bool last, bool& ended) {
  uint32_t at = 0;
  // With 4 bytes per piece and a first chunk of 10, the loop writes 0 to 4 and 4 to 8; the other 2
  // bytes go to a third piece, which takes 2 more from the next chunk.
  while (size - at > remainingInPiece_) {
    const uint32_t end = at + remainingInPiece_;
    if (!writeStretch(at, end) || !startNextPiece(end)) return false;
    at = end;
  }
  const uint32_t rest = size - at;
  if (!writeStretch(at, size)) return false;
  if (rest == remainingInPiece_) {
    ended = last;
    return last || startNextPiece(size);
  }
  remainingInPiece_ -= rest;
  ended = last;
  return true;
}

JoinStart acceptJoinCommand(std::string_view fields, const std::string& outputFileName) {
  if (!isTerminator(CommandBytes(fields).at(0))) return JoinStart::Syntax;
  if (outputFileName.empty()) return JoinStart::NoOutput;
  return JoinStart::Ok;
}

JoinStart JoinJob::start(platform::FileSystem& files, platform::CodePages& codePages, const std::string& source,
                         const std::string& output, uint8_t* chunk, uint32_t chunkBytes) {
  files_ = &files;
  outputWide_ = widePath(codePages, output);
  chunk_ = chunk;
  chunkBytes_ = chunkBytes;
  nextChunkOffset_ = 0;
  lengthKnown_ = false;
  const std::u16string sourceWide = widePath(codePages, source);
  if (sourceWide.empty() || !source_.open(files, sourceWide)) return JoinStart::Ok;
  if (!source_.isNamedBy(files, outputWide_)) return JoinStart::Ok;
  source_.close();
  return JoinStart::Syntax;
}

ChunkJobStatus JoinJob::fail() {
  source_.close();
  // While the length is unknown nothing has been appended, so the output is left alone.
  if (lengthKnown_) {
    auto file = files_->openWide(outputWide_, openMode(AccessReadWrite, platform::ShareNone, Disposition::OpenExisting));
    if (file && file->seek(outputLengthBefore_)) file->truncateHere();
  }
  return ChunkJobStatus::Failed;
}

ChunkJobStatus JoinJob::step() {
  uint32_t size = 0;
  if (outputWide_.empty() || !source_.readAt(nextChunkOffset_, chunk_, chunkBytes_, size) || size == 0)
    return fail();
  // The length is taken once, before the first append, for fail to cut back to. The handle ends
  // with this block because appendTo opens the same file without sharing.
  if (!lengthKnown_) {
    auto file = files_->openWide(outputWide_, openMode(platform::AccessRead, platform::ShareReadWrite,
                                                       Disposition::OpenExisting));
    if (!file || !file->size(outputLengthBefore_)) return fail();
    lengthKnown_ = true;
  }
  if (!appendTo(*files_, outputWide_, chunk_, size)) return fail();
  nextChunkOffset_ += size;
  if (nextChunkOffset_ < source_.size()) return ChunkJobStatus::Running;
  source_.close();
  return ChunkJobStatus::Done;
}

}  // namespace ovra::viewer::transform
