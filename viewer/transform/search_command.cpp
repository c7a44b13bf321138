/*
 * Parses the fields of a search command into a plan, then runs the search one chunk per call.
 * parseSearchFields reads mode, case and pattern in that order, because the pattern is folded with
 * the case mode as it is compiled. startSearch turns the plan into the matcher and start position
 * kept in state.running, and searchStep carries on from there, returning nullopt until it has an
 * answer.
 */
#include "viewer/transform/search_command.h"

#include "viewer/transform/pattern_chunks.h"
#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::transform {

bool parseCaseField(CommandLine& line, CharSet preselected, PlannedCommand& plan) {
  uint8_t caseField = 0;
  if (!readOptionField(line, kOptionFieldBudget, caseField) ||
      !setCaseMode(caseField, preselected, plan.caseMode))
    return false;
  plan.selectsTable = true;
  return true;
}

bool parsePattern(CommandLine& line, PlannedCommand& plan) {
  const uint8_t first = line.peek();
  if (first == ',' || first == kCarriageReturn || first == 0) return false;
  return compilePattern(line, plan.caseMode, plan.pattern);
}

bool highlightedPathWide(CommandEnv& env, std::u16string& pathWide) {
  pathWide.clear();
  return !env.path.empty() && env.codePages.utf8ToUtf16(env.path, pathWide);
}

bool parseSearchFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan) {
  plan.kind = YCommandKind::Search;
  // The table of the glyphs shown is preselected before any field is read.
  plan.caseMode.table = context.displayCharSet;
  plan.selectsTable = true;
  uint8_t mode = 0;
  if (!readOptionField(line, kModeFieldBudget, mode)) return false;
  plan.searchMode = foldOption(mode);
  if (plan.searchMode != 't' && !(plan.searchMode == 's' && context.argument == 's')) return false;
  if (!parseCaseField(line, context.displayCharSet, plan)) return false;
  // Set before the pattern is read, so a plan refused for its pattern still carries it, while a
  // bad mode or case field returns without it.
  plan.emptiesHitList = true;
  return parsePattern(line, plan);
}

Acceptance startSearch(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer&) {
  RunningCommand& r = state.running;
  // Boundary elements count too, since each takes up one byte of the match: \bab\b has length 4.
  state.hits.length = plan.pattern.length;
  highlightedPathWide(env, r.pathWide);  // an empty path opens nothing: the search ends at once
  buildMatcher(plan.pattern, plan.caseMode, r.pattern.matcher);
  r.pattern.mode = plan.searchMode;
  r.pattern.nextStart = firstChunkStart(r.pattern.matcher);
  r.resultLetter = 'u';
  return Acceptance::Running;
}

std::optional<YAnswer> searchStep(TransformState& state, CommandEnv& env) {
  RunningCommand& r = state.running;
  PatternChunk chunk;
  switch (readPatternChunk(r, env, r.pattern.nextStart, chunk)) {
    case ChunkRead::Data: break;
    case ChunkRead::NoFile:
    case ChunkRead::Empty: return YAnswer{r.resultLetter};
    case ChunkRead::Failed: return refusal(YMessage::FileError);
  }
  const Matcher& m = r.pattern.matcher;
  uint32_t* list = hitList(env.workBuffer);
  ScanBudget budget = stepBudget(env);
  size_t resume = 0;
  for (size_t q; (q = findNextMatch(m, chunk.data, resume, chunk.lastStart, budget)) != kNoMatch;) {
    r.resultLetter = 't';
    if (r.pattern.mode == 't') return YAnswer{'t'};
    // Offsets from kHitListEnd on cannot be told from the list's marks (-1 is the hit at the
    // file's start, through the delimiter before it).
    const int64_t offset = chunk.base + int64_t(q);
    if (state.hits.count < kMaxHits && (offset == -1 || offset < int64_t(viewing::kHitListEnd))) {
      list[state.hits.count++] = uint32_t(offset);
      // The end mark moves along with every stored hit, so the list is closed after each one and
      // needs room for kMaxHits + 1 entries.
      list[state.hits.count] = viewing::kHitListEnd;
    }
    state.hits.armed = 2;
    // Scanning resumes behind the match, so hits do not overlap: aa in aaaa is found at 0 and 2.
    resume = q + m.length;
  }
  // findNextMatch also gives kNoMatch when the budget runs out, so this test must come before
  // chunk.last, or a partly scanned last chunk would answer for the whole file.
  if (budget.stopped()) {
    r.pattern.nextStart = stoppedChunkStart(chunk, budget);
    return std::nullopt;
  }
  if (chunk.last) return YAnswer{r.resultLetter};
  r.pattern.nextStart = nextChunkStart(chunk, resume);
  return std::nullopt;
}

}  // namespace ovra::viewer::transform
