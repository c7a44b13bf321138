#pragma once
// Walks the search hits alongside the drawing: the drawn offsets only grow, so the cursor only
// moves forward.

#include <cstdint>

#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::viewing {

class HitCursor {
 public:
  // Positioned on the first hit that ends after `from`; inactive when the hits are not armed.
  HitCursor(const SearchHits& hits, uint32_t from)
      : entry_(hits.armed && hits.hitList ? hits.hitList : nullptr), length_(hits.hitLength) {
    while (!atEnd() && end() <= from) ++entry_;
  }
  // True when `offset` lies inside a hit (offsets must not decrease between calls).
  bool inHit(uint32_t offset) {
    if (entry_ == nullptr) return false;
    while (!atEnd() && offset >= end()) ++entry_;
    return !atEnd() && offset >= start();
  }
  // The start of the first hit at or after `offset`, or kHitListEnd.
  uint32_t nextStartFrom(uint32_t offset) {
    while (!atEnd() && start() < offset) ++entry_;
    return atEnd() ? kHitListEnd : uint32_t(start());
  }

 private:
  // The entry for a hit at the file's very start covers one byte less.
  uint64_t start() const { return *entry_ == kHitAtFileStart ? 0 : *entry_; }
  uint64_t end() const {
    return *entry_ == kHitAtFileStart ? (length_ ? length_ - 1 : 0) : uint64_t(*entry_) + length_;
  }
  bool atEnd() const { return entry_ == nullptr || *entry_ == kHitListEnd; }

  const uint32_t* entry_;
  uint32_t length_;
};

}  // namespace ovra::viewer::viewing
