#pragma once
// The sort of one file into its ".srt" result with fixed memory, a step at a time: blocks of the
// source are sorted in memory and written as runs, then the runs are merged pairwise, pass after
// pass, from the result file into a temporary file that replaces it after each pass.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "viewer/transform/sort_fields.h"
#include "viewer/transform/source_file.h"

namespace ovra::viewer::transform {

constexpr uint32_t kSortRegionBytes = 4'096'000;

// The three work regions (each `regionBytes` long) and the largest record the sort accepts. The
// viewer uses RegionA, RegionB and RegionC of workBuffer; tests use small regions to force many
// blocks and merge passes.
struct SortRegions {
  uint8_t* a = nullptr;
  uint8_t* b = nullptr;
  uint8_t* c = nullptr;
  uint32_t regionBytes = kSortRegionBytes;
  uint32_t maxRecordBytes = kMaxSortRecordBytes;
};

enum class SortStatus : uint8_t {
  Running,
  Done,         // the ".srt" file is complete
  Failed,       // a read, write, create or rename failed
  LineTooLong,  // a text line is longer than the largest record
};

enum class SortPhase : uint8_t { Blocking, Merging, Ended };

class SortJob {
 public:
  // Opens the source (held for the block phase) and creates or empties the result. False when either
  // fails, or the source is too big or (binary) not a whole number of records: the sort is
  // refused and nothing is left open.
  bool start(platform::FileSystem& files, const SortKey& key, const SortRegions& regions,
             const std::u16string& source, const std::u16string& result);
  // One bounded piece of work: one block, or one stretch of a merge. On failure every file of
  // the sort is closed and the incomplete result and the temporary file are removed.
  SortStatus step();

  SortPhase phase() const { return phase_; }
  // The temporary file's name during a merge pass (empty otherwise).
  const std::u16string& temporaryName() const { return temporary_; }
  uint32_t runCount() const { return uint32_t(runEnds_.size()) - 1; }

 private:
  struct Entry {
    uint64_t order;   // the key prefix, arranged so that the smaller goes first
    uint32_t offset;  // of the record in the block
    uint32_t length;
  };
  // A run being merged: its unread part in the source, and the loaded stretch of it.
  struct RunCursor {
    uint64_t position = 0, end = 0;
    uint8_t* stretch = nullptr;
    uint32_t at = 0, filled = 0;
    uint32_t recordLength = 0;  // of the record at `at`, 0 when not measured yet
    bool stretchEmpty() const { return at == filled; }
    bool finished() const { return stretchEmpty() && position == end; }
  };

  SortStatus blockStep();
  SortStatus mergeStep();
  SortStatus fail(SortStatus status);
  bool endBlocking();
  bool startPass();
  bool endPass();
  bool createTemporary();

  uint32_t recordLength(const uint8_t* record, uint32_t available) const;
  bool goesBefore(const uint8_t* left, uint32_t leftLength, const uint8_t* right, uint32_t rightLength) const;
  bool entryBefore(const Entry& right, const Entry& left, const uint8_t* block) const;
  void sortEntries(Entry* entries, Entry* spare, uint32_t count, const uint8_t* block, Entry*& sorted) const;
  uint32_t cutToRecords(const uint8_t* data, uint32_t size) const;
  bool loadStretch(RunCursor& run);
  bool append(const uint8_t* data, uint32_t size);
  bool flushOutput();
  bool mergeStretches();
  SortStatus finishPair();

  platform::FileSystem* files_ = nullptr;
  SortKey key_;
  SortRegions regions_;
  SourceFile source_;                             // during the block phase
  std::u16string result_, temporary_;
  std::unique_ptr<platform::File> input_, output_;  // the result and the temporary file of a merge pass
  SortPhase phase_ = SortPhase::Ended;
  uint64_t sourceSize_ = 0, sourcePosition_ = 0;
  // Cumulative run ends in the result file: entry 0 is 0, entry k the end of run k.
  std::vector<uint64_t> runEnds_, nextRunEnds_;
  size_t pair_ = 0;
  bool pairActive_ = false;
  RunCursor runA_, runB_;
  uint32_t outputFill_ = 0;
  uint64_t written_ = 0;
};

}  // namespace ovra::viewer::transform
