#pragma once
// The matcher: a compiled pattern finds its next match in a span of bytes. Each element keeps the
// set of file bytes it accepts (so the case, accent and class rules are decided once, when it is
// built); the scan looks for one or two rare elements with SIMD compares and verifies the whole
// pattern only where they both stand. The result is the leftmost match, which is what a
// right-to-left comparison with its skip test finds as well. Scans of several widths do the same;
// the search runs the widest of kernelFeatures(), and the tests run each against the portable one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/cpu_features.h"
#include "viewer/transform/search_pattern.h"

namespace ovra::viewer::transform {

constexpr size_t kNoMatch = size_t(-1);
// An anchor is an element that accepts at most this many bytes.
constexpr size_t kMaxAnchorBytes = 4;

struct Anchor {
  uint8_t index = 0;  // element of the pattern
  uint8_t count = 0;  // bytes it accepts (0: no anchor)
  std::array<uint8_t, kMaxAnchorBytes> bytes{};
  // What the block scans compare: a file byte with the `fold` bits set equals one of the first
  // `keyCount` keys. Bytes that differ only in some bits (a letter's two cases) need one key.
  uint8_t fold = 0;
  uint8_t keyCount = 0;
  std::array<uint8_t, kMaxAnchorBytes> keys{};
};

struct Matcher {
  uint8_t length = 0;
  bool leadingBoundary = false;
  bool trailingBoundary = false;
  bool never = false;  // an element accepts no byte at all (an escaped capital when folding)
  // Bit c of accepts[i] (as four 64-bit words): element i accepts byte c.
  std::array<std::array<uint64_t, 4>, kMaxPatternElements> accepts{};
  // Every element accepts exactly one byte: `bytes` is the pattern to compare with.
  bool exact = false;
  std::array<uint8_t, kMaxPatternElements> bytes{};
  Anchor first;   // the rarest element
  Anchor second;  // the next rarest, at another index
};

void buildMatcher(const SearchPattern& pattern, const CaseMode& mode, Matcher& matcher);

inline bool accepts(const Matcher& m, size_t element, uint8_t c) {
  return (m.accepts[element][c >> 6] >> (c & 63)) & 1;
}

// The work a scan may do where the cheap tests (the anchors) let a start through: each pattern
// element compared there costs one. Looking for the anchors costs nothing here: the size of the
// span bounds it. A pattern without an anchor compares elements at every start, and a long one
// up to 123 at each, so a chunk's scan is cut by this budget to keep a tick short. The caller may
// charge its own work for each match as well.
struct ScanBudget {
  size_t limit = SIZE_MAX;      // elements the scans may compare
  size_t spent = 0;
  size_t stoppedAt = kNoMatch;  // once spent: the first start the scan did not examine

  bool stopped() const { return stoppedAt != kNoMatch; }
};

// The leftmost match whose start lies in [from, lastStart], or kNoMatch. Reads the bytes
// data[from] to data[lastStart + length - 1] and nothing else. With a budget, kNoMatch may also
// mean the budget was spent first (budget.stopped()): the starts from `from` to before
// budget.stoppedAt hold no match, and budget.stoppedAt (never past lastStart) and the starts after
// it are still to be examined. A budget spent before the call examines nothing;
// otherwise at least one start is examined, and the spending passes the limit by less than the
// pattern's length.
size_t findNextMatch(const Matcher& matcher, const uint8_t* data, size_t from, size_t lastStart);
size_t findNextMatch(const Matcher& matcher, const uint8_t* data, size_t from, size_t lastStart,
                     ScanBudget& budget);

// The same with the scan `find` (one of matcherScans()).
using FindMatch = size_t (*)(const Matcher& matcher, const uint8_t* data, size_t from, size_t lastStart,
                             ScanBudget& budget);
size_t findNextMatchWith(FindMatch find, const Matcher& matcher, const uint8_t* data, size_t from,
                         size_t lastStart);
size_t findNextMatchWith(FindMatch find, const Matcher& matcher, const uint8_t* data, size_t from,
                         size_t lastStart, ScanBudget& budget);

struct MatcherScan {
  const char* name;
  FindMatch find;
};

// The scans this build runs on a processor with `cpu`: the portable one first, the widest last.
std::vector<MatcherScan> matcherScans(const CpuFeatures& cpu = cpuFeatures());

}  // namespace ovra::viewer::transform
