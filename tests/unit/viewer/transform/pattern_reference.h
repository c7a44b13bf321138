#pragma once
// The pattern rules written out plainly, one byte and one element at a time, as the reference the
// matcher, the search and the replace engine are compared with.

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/transform/char_tables.h"
#include "viewer/transform/search_pattern.h"

namespace ovra::viewer::transform::reference {

inline bool elementMatches(PatternElement e, const CaseMode& mode, uint8_t c) {
  const uint16_t entry = (mode.table == CharSet::Ansi ? AnsiCharTable : OemCharTable)[c];
  if (e & 0x100) return (e & 0x0F) == 0x0F || (((entry >> 8) & 0x0F) & e) != 0;
  if (mode.mode == 'y') return c == e;
  uint8_t form = uint8_t(entry & 0xFF);
  if (mode.reduceAccents && (entry >> 12) != 0) form = uint8_t(kReductionLetters[(entry >> 12) - 1]);
  return form == e;
}

inline bool matchesAt(const SearchPattern& p, const CaseMode& mode, const uint8_t* data) {
  for (size_t i = 0; i < p.length; ++i)
    if (!elementMatches(p.elements[i], mode, data[i])) return false;
  return true;
}

// The leftmost match starting in [from, lastStart], or -1.
inline int64_t find(const SearchPattern& p, const CaseMode& mode, const uint8_t* data, int64_t from,
                    int64_t lastStart) {
  for (int64_t q = from; q <= lastStart; ++q)
    if (matchesAt(p, mode, data + q)) return q;
  return -1;
}

// The file between its two delimiters (zero bytes), and the last start a match may have: one
// ending on the delimiter after the file only with a trailing \b.
struct Framed {
  std::vector<uint8_t> bytes;
  int64_t begin;
  int64_t end;
  int64_t lastStart;
};

inline Framed frame(const SearchPattern& p, const std::string& file) {
  Framed f;
  f.begin = p.leadingBoundary ? 1 : 0;
  if (p.leadingBoundary) f.bytes.push_back(0);
  f.bytes.insert(f.bytes.end(), file.begin(), file.end());
  f.end = int64_t(f.bytes.size());
  f.bytes.push_back(0);
  f.lastStart = f.end + (p.trailingBoundary ? 1 : 0) - int64_t(p.length);
  return f;
}

// Every non-overlapping match of the file, as offsets (-1: the hit through the delimiter before
// the file).
inline std::vector<int64_t> allHits(const SearchPattern& p, const CaseMode& mode, const std::string& file) {
  const Framed f = frame(p, file);
  std::vector<int64_t> hits;
  for (int64_t q = 0; (q = find(p, mode, f.bytes.data(), q, f.lastStart)) >= 0; q += p.length)
    hits.push_back(q - f.begin);
  return hits;
}

// What Qrepl writes for the file.
inline std::string replaced(const SearchPattern& p, const CaseMode& mode, const Replacement& to,
                            const std::string& file) {
  const Framed f = frame(p, file);
  const auto text = [&](int64_t from, int64_t until) {
    return from < until ? std::string(f.bytes.begin() + from, f.bytes.begin() + until) : std::string();
  };
  const std::string replacement(to.bytes.begin(), to.bytes.begin() + to.length);
  std::string out;
  int64_t copyFrom = f.begin;
  for (int64_t q = 0; (q = find(p, mode, f.bytes.data(), q, f.lastStart)) >= 0; q = copyFrom) {
    if (to.extractMatches)
      out += text(std::max(q, f.begin), std::min(q + int64_t(p.length), f.end));
    else
      out += text(copyFrom, q + (p.leadingBoundary && q >= f.begin ? 1 : 0));
    out += replacement;
    copyFrom = q + p.length - (p.trailingBoundary ? 1 : 0);
  }
  if (!to.extractMatches) out += text(copyFrom, f.end);
  return out;
}

}  // namespace ovra::viewer::transform::reference
