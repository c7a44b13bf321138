/*
 * Advances one shared pointer through the hit list, which ends at kHitListEnd, and never steps
 * back.
 */
#include "viewer/viewing/hit_cursor.h"

namespace ovra::viewer::viewing {

HitCursor::HitCursor(const SearchHits& hits, uint32_t from)
    : entry_(hits.armed ? hits.hitList : nullptr), length_(hits.hitLength) {
  while (!atEnd() && end() <= from) ++entry_;
}

bool HitCursor::inHit(uint32_t offset) {
  while (!atEnd() && offset >= end()) ++entry_;
  return !atEnd() && offset >= start();
}

// Drops a hit that began before `offset` even if it still covers it, so inHit for that offset has
// to be asked first.
uint32_t HitCursor::nextStartFrom(uint32_t offset) {
  while (!atEnd() && start() < offset) ++entry_;
  return atEnd() ? kHitListEnd : uint32_t(start());
}

}  // namespace ovra::viewer::viewing
