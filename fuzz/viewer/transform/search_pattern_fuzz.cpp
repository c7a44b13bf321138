// The pattern compiler on any text, and the matcher against the plain reference on the bytes that
// follow it: from every start, the same leftmost match.
//
// Input: [case letter][pattern text ... ,][file bytes].

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pattern_reference.h"
#include "viewer/transform/matcher.h"

using namespace ovra::viewer::transform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  CaseMode mode;
  if (!setCaseMode(data[0], data[0] & 0x80 ? CharSet::Ansi : CharSet::Oem, mode)) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  CommandLine line(text);
  SearchPattern pattern;
  if (!compilePattern(line, mode, pattern)) return 0;
  if (pattern.length == 0 || pattern.length > kMaxPatternElements || line.position() > text.size()) std::abort();

  Matcher matcher;
  buildMatcher(pattern, mode, matcher);
  // The file exactly as long as the scan may read, so that a read past it is caught.
  const std::vector<uint8_t> file(text.begin() + line.position(), text.end());
  if (file.size() < pattern.length) return 0;
  const size_t lastStart = file.size() - pattern.length;
  for (size_t from = 0; from <= lastStart; ++from) {
    const int64_t expected = reference::find(pattern, mode, file.data(), int64_t(from), int64_t(lastStart));
    const size_t found = findNextMatch(matcher, file.data(), from, lastStart);
    if ((found == kNoMatch ? -1 : int64_t(found)) != expected) std::abort();
  }
  return 0;
}
