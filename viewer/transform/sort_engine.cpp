/*
 * Sorts a file that may be larger than its work regions, driven by repeated calls of step after
 * start. blockStep sorts one block of the source at a time and appends it to the result as a run,
 * noting its end in runEnds_. When more than one run is left, startPass, mergeStep and endPass
 * merge neighbours into a temporary file that takes the result's name, until a single run remains.
 * The three regions change roles: block, merge partner and entries while blocking, then the
 * stretches of runs A and B and the output buffer while merging.
 */
#include "viewer/transform/sort_engine.h"

#include <algorithm>
#include <cstring>

namespace ovra::viewer::transform {
namespace {

constexpr uint64_t kLargestSource = 2'147'483'647;
constexpr uint32_t kInsertionRun = 8;
// Worst case of runs: a 2 GiB file cut into blocks that each hold only as many one-byte lines as
// the entry storage allows.
constexpr size_t kReservedRuns = 8'400;

using platform::AccessRead;
using platform::AccessReadWrite;
using platform::Disposition;
using platform::FileHint;
using platform::openMode;

}  // namespace

bool SortJob::start(platform::FileSystem& files, const SortKey& key, const SortRegions& regions,
                    const std::u16string& source, const std::u16string& result) {
  files_ = &files;
  key_ = key;
  regions_ = regions;
  result_ = result;
  temporary_.clear();
  phase_ = SortPhase::Ended;
  const bool opened = source_.open(files, source);
  sourceSize_ = source_.size();
  if (!opened || sourceSize_ > kLargestSource ||
      (key.sortFields.kind == SortKind::Binary && sourceSize_ % key.sortFields.recordSize != 0)) {
    source_.close();
    return false;
  }
  output_ = files.openWide(result, openMode(AccessReadWrite, platform::ShareNone, Disposition::CreateAlways,
                                            FileHint::RandomAccess));
  if (!output_) {
    source_.close();
    return false;
  }
  runEnds_.clear();
  // With the default regions a block holds 4,096,000 / 16 = 256,000 entries, so a source of
  // 2,147,483,647 bare line feeds makes 8,389 runs, within the reserve.
  runEnds_.reserve(kReservedRuns);
  nextRunEnds_.reserve(kReservedRuns);
  runEnds_.push_back(0);
  sourcePosition_ = 0;
  written_ = 0;
  phase_ = SortPhase::Blocking;
  return true;
}

SortStatus SortJob::step() {
  switch (phase_) {
    case SortPhase::Blocking: return blockStep();
    case SortPhase::Merging: return mergeStep();
    case SortPhase::Ended: break;
  }
  return SortStatus::Done;
}

// Handles are closed before the removals, since the output is held with ShareNone. temporary_ is
// set only once this job has created that file, so a name found taken is not removed.
SortStatus SortJob::fail(SortStatus status) {
  source_.close();
  input_.reset();
  output_.reset();
  files_->removeWide(result_);
  if (!temporary_.empty()) files_->removeWide(temporary_);
  temporary_.clear();
  phase_ = SortPhase::Ended;
  return status;
}

uint32_t SortJob::recordLength(const uint8_t* record, uint32_t available) const {
  if (key_.sortFields.kind == SortKind::Binary) return key_.sortFields.recordSize;
  const void* end = std::memchr(record, '\n', available);
  return end ? uint32_t(static_cast<const uint8_t*>(end) - record) + 1 : available;
}

// True when the right record must go before the left one, not the reverse; equal records give
// false. Callers rely on that to keep equal records in source order.
bool SortJob::goesBefore(const uint8_t* left, uint32_t leftLength, const uint8_t* right,
                         uint32_t rightLength) const {
  if (key_.sortFields.kind == SortKind::Binary) return binaryBefore(key_, left, right);
  return textBefore(key_, left, leftLength, right, rightLength);
}

bool SortJob::entryBefore(const Entry& right, const Entry& left, const uint8_t* block) const {
  if (key_.sortFields.kind == SortKind::Text) {
    // Short lines go first in both directions and must be settled before order is compared: their
    // prefix is 0, which a descending sort inverts to the largest value and would put last.
    const bool shortLeft = textLineIsShort(key_, left.length), shortRight = textLineIsShort(key_, right.length);
    if (shortLeft || shortRight) return shortRight && !shortLeft;
  }
  if (right.order != left.order) return right.order < left.order;
  return goesBefore(block + left.offset, left.length, block + right.offset, right.length);
}

// A stable merge sort of the entries: short runs by insertion, then pairwise merges that
// alternate between the two arrays. `sorted` receives the array that holds the result.
void SortJob::sortEntries(Entry* entries, Entry* spare, uint32_t count, const uint8_t* block,
                          Entry*& sorted) const {
  for (uint32_t lo = 0; lo < count; lo += kInsertionRun) {
    const uint32_t hi = std::min(count, lo + kInsertionRun);
    for (uint32_t i = lo + 1; i < hi; ++i) {
      const Entry e = entries[i];
      uint32_t j = i;
      // Moves past an entry only when e is strictly before it, so equal entries keep their order.
      for (; j > lo && entryBefore(e, entries[j - 1], block); --j) entries[j] = entries[j - 1];
      entries[j] = e;
    }
  }
  Entry* from = entries;
  Entry* to = spare;
  // Twenty entries start as runs of 8, 8 and 4, become 16 and 4 at width 8, and 20 at width 16.
  // After two passes the result is back in entries; after one it would be in spare.
  for (uint32_t width = kInsertionRun; width < count; width *= 2) {
    for (uint32_t lo = 0; lo < count; lo += 2 * width) {
      const uint32_t mid = std::min(count, lo + width), hi = std::min(count, lo + 2 * width);
      uint32_t l = lo, r = mid, out = lo;
      while (l < mid && r < hi) to[out++] = entryBefore(from[r], from[l], block) ? from[r++] : from[l++];
      while (l < mid) to[out++] = from[l++];
      while (r < hi) to[out++] = from[r++];
    }
    std::swap(from, to);
  }
  sorted = from;
}

SortStatus SortJob::blockStep() {
  const SortFields& s = key_.sortFields;
  uint8_t* block = regions_.a;
  uint32_t done = 0;
  if (!source_.readAt(sourcePosition_, block, regions_.regionBytes, done)) return fail(SortStatus::Failed);
  const bool last = sourcePosition_ + done >= sourceSize_;
  // The entries live in RegionC, their merge partner in RegionB; the sorted block then goes
  // into whichever of the two the entries do not occupy at the end.
  Entry* entries = reinterpret_cast<Entry*>(regions_.c);
  Entry* spare = reinterpret_cast<Entry*>(regions_.b);
  const uint32_t capacity = regions_.regionBytes / uint32_t(sizeof(Entry));
  uint32_t count = 0, blockBytes = 0, consumed = 0;

  if (s.kind == SortKind::Binary) {
    count = std::min(done / s.recordSize, capacity);
    for (uint32_t k = 0; k < count; ++k) entries[k] = {0, k * s.recordSize, s.recordSize};
    blockBytes = consumed = count * s.recordSize;
  } else {
    uint32_t p = 0;
    while (count < capacity) {
      const void* lf = std::memchr(block + p, '\n', done - p);
      if (!lf) break;
      const uint32_t length = uint32_t(static_cast<const uint8_t*>(lf) - (block + p)) + 1;
      if (length > regions_.maxRecordBytes) return fail(SortStatus::LineTooLong);
      entries[count++] = {0, p, length};
      p += length;
    }
    const uint32_t rest = done - p;
    consumed = p;
    // Skipped when the entry storage ran out instead: the rest may then hold several lines not yet
    // looked at, so its size says nothing about the length of one line.
    if (rest > 0 && count < capacity) {
      // No line feed in the rest: the file's last line, which gets a CR LF, or the start of a line
      // whose line feed is in the next block.
      if (rest + (last ? 2 : 1) > regions_.maxRecordBytes) return fail(SortStatus::LineTooLong);
      if (last && p + rest + 2 <= regions_.regionBytes) {
        block[done] = '\r';
        block[done + 1] = '\n';
        entries[count++] = {0, p, rest + 2};
        p += rest + 2;
        consumed = done;
      }
    }
    blockBytes = p;
  }
  // Only whole records are consumed, so a line cut by the end of the block is read again from its
  // start.
  sourcePosition_ += consumed;

  if (count > 0) {
    for (uint32_t k = 0; k < count; ++k) {
      Entry& e = entries[k];
      const uint64_t prefix = s.kind == SortKind::Binary ? binaryKeyPrefix(key_, block + e.offset)
                                                         : textKeyPrefix(key_, block + e.offset, e.length);
      // Inverting all bits reverses the unsigned order, so the smaller value goes first in both
      // directions.
      e.order = s.descending ? ~prefix : prefix;
    }
    Entry* sorted = nullptr;
    sortEntries(entries, spare, count, block, sorted);
    // Sorting may end in either array. The other one is free for the output, while the block
    // itself stays untouched as the source of the copies.
    uint8_t* out = sorted == entries ? regions_.b : regions_.c;
    uint8_t* o = out;
    for (uint32_t k = 0; k < count; ++k) {
      std::memcpy(o, block + sorted[k].offset, sorted[k].length);
      o += sorted[k].length;
    }
    uint32_t wrote = 0;
    if (!output_->write(out, blockBytes, wrote) || wrote != blockBytes) return fail(SortStatus::Failed);
    runEnds_.push_back(runEnds_.back() + blockBytes);
  } else if (!last) {
    return fail(SortStatus::Failed);  // no progress possible
  }
  if (sourcePosition_ < sourceSize_) return SortStatus::Running;
  source_.close();
  if (runCount() <= 1) {
    output_.reset();
    phase_ = SortPhase::Ended;
    return SortStatus::Done;
  }
  return startPass() ? SortStatus::Running : fail(SortStatus::Failed);
}

// Expects result_ to end in a three-character extension, which is cut off by length alone.
bool SortJob::createTemporary() {
  // The result's name with "tmp" for "srt"; when a file of that name exists, a digit or two
  // more, so that no existing file is ever overwritten.
  std::u16string base = result_.substr(0, result_.size() - 3) + u"tmp";
  // CreateNew fails on a name already taken, so each attempt both tests and claims it. n = -1
  // tries plain tmp, 7 gives tmp7 and 42 gives tmp42; after tmp99 the pass fails.
  for (int n = -1; n < 100; ++n) {
    std::u16string name = base;
    if (n >= 0) {
      if (n >= 10) name += char16_t(u'0' + n / 10);
      name += char16_t(u'0' + n % 10);
    }
    output_ = files_->openWide(name, openMode(AccessReadWrite, platform::ShareNone, Disposition::CreateNew,
                                              FileHint::RandomAccess));
    if (output_) {
      temporary_ = name;
      return true;
    }
  }
  return false;
}

bool SortJob::startPass() {
  // After the block phase the result is still held with ShareNone, so that handle must go before
  // the file is opened for reading.
  output_.reset();
  input_ = files_->openWide(result_, openMode(AccessRead, platform::ShareRead, Disposition::OpenExisting,
                                              FileHint::SequentialScan));
  if (!input_ || !createTemporary()) return false;
  nextRunEnds_.assign(1, 0);
  pair_ = 0;
  pairActive_ = false;
  written_ = 0;
  outputFill_ = 0;
  phase_ = SortPhase::Merging;
  return true;
}

bool SortJob::endPass() {
  input_.reset();
  output_.reset();
  // The old result makes way before the temporary file takes its name. temporary_ is cleared only
  // after the move, so a failure here still lets fail remove the file.
  if (!files_->removeWide(result_) || !files_->moveWide(temporary_, result_)) return false;
  temporary_.clear();
  runEnds_.swap(nextRunEnds_);
  if (runCount() > 1) return startPass();
  phase_ = SortPhase::Ended;
  return true;
}

uint32_t SortJob::cutToRecords(const uint8_t* data, uint32_t size) const {
  if (key_.sortFields.kind == SortKind::Binary) return size - size % key_.sortFields.recordSize;
  for (uint32_t k = size; k > 0; --k) {
    if (data[k - 1] == '\n') return k;
  }
  return 0;
}

bool SortJob::loadStretch(RunCursor& run) {
  const uint64_t left = run.end - run.position;
  const uint32_t want = uint32_t(std::min<uint64_t>(left, regions_.regionBytes));
  uint32_t done = 0;
  // Both runs read through the same input_, so each load has to seek to its own position first.
  if (!input_->seek(run.position) || !input_->read(run.stretch, want, done) || done != want) return false;
  // The last stretch of a run is whole by itself; an earlier one is cut back to its last full
  // record and the remainder is read again next time. With 3,000-byte records, 4,096,000 bytes are
  // cut to 4,095,000.
  const uint32_t whole = want == left ? want : cutToRecords(run.stretch, want);
  if (whole == 0) return false;
  run.position += whole;
  run.at = 0;
  run.filled = whole;
  run.recordLength = 0;
  return true;
}

bool SortJob::flushOutput() {
  if (outputFill_ == 0) return true;
  uint32_t wrote = 0;
  const bool ok = output_->write(regions_.c, outputFill_, wrote) && wrote == outputFill_;
  written_ += outputFill_;
  outputFill_ = 0;
  return ok;
}

bool SortJob::append(const uint8_t* data, uint32_t size) {
  // size must not exceed a region, as the flush makes room for one region at most.
  if (outputFill_ + size > regions_.regionBytes && !flushOutput()) return false;
  std::memcpy(regions_.c + outputFill_, data, size);
  outputFill_ += size;
  return true;
}

bool SortJob::mergeStretches() {
  RunCursor& a = runA_;
  RunCursor& b = runB_;
  while (!a.stretchEmpty() && !b.stretchEmpty()) {
    if (!a.recordLength) a.recordLength = recordLength(a.stretch + a.at, a.filled - a.at);
    if (!b.recordLength) b.recordLength = recordLength(b.stretch + b.at, b.filled - b.at);
    // A tie takes run A, which came earlier in the source, so the merge keeps equal records in
    // order.
    RunCursor& taken = goesBefore(a.stretch + a.at, a.recordLength, b.stretch + b.at, b.recordLength) ? b : a;
    if (!append(taken.stretch + taken.at, taken.recordLength)) return false;
    taken.at += taken.recordLength;
    taken.recordLength = 0;
  }
  return true;
}

SortStatus SortJob::mergeStep() {
  if (!pairActive_) {
    if (pair_ >= runCount()) {
      if (!endPass()) return fail(SortStatus::Failed);
      return phase_ == SortPhase::Ended ? SortStatus::Done : SortStatus::Running;
    }
    runA_ = RunCursor{runEnds_[pair_], runEnds_[pair_ + 1], regions_.a};
    // With an odd number of runs the last has no partner: run B is then empty and finished from
    // the start, and run A is copied through. Five runs give the pairs 1+2 and 3+4, with 5 alone.
    const uint64_t endB = pair_ + 2 <= runCount() ? runEnds_[pair_ + 2] : runA_.end;
    runB_ = RunCursor{runA_.end, endB, regions_.b};
    pairActive_ = true;
  }
  for (RunCursor* run : {&runA_, &runB_}) {
    if (run->stretchEmpty() && run->position < run->end && !loadStretch(*run)) return fail(SortStatus::Failed);
  }
  if (!mergeStretches()) return fail(SortStatus::Failed);
  for (RunCursor* run : {&runA_, &runB_}) {
    RunCursor& other = run == &runA_ ? runB_ : runA_;
    if (other.finished() && !run->stretchEmpty()) {
      // The partner is done: the rest of this stretch goes out as it is, after what is pending.
      uint32_t wrote = 0;
      const uint32_t rest = run->filled - run->at;
      if (!flushOutput() || !output_->write(run->stretch + run->at, rest, wrote) || wrote != rest)
        return fail(SortStatus::Failed);
      written_ += rest;
      run->at = run->filled;
    }
  }
  if (runA_.finished() && runB_.finished()) {
    // written_ counts only bytes that have left RegionC, so the buffer has to be empty before it
    // can serve as the end of the merged run.
    if (!flushOutput()) return fail(SortStatus::Failed);
    nextRunEnds_.push_back(written_);
    pair_ += 2;
    pairActive_ = false;
  }
  return SortStatus::Running;
}

}  // namespace ovra::viewer::transform
