#include "viewer/transform/replace_command.h"

#include <algorithm>
#include <cstring>

#include "viewer/transform/pattern_chunks.h"
#include "viewer/transform/search_command.h"

namespace ovra::viewer::transform {
namespace {

using platform::Disposition;

constexpr uint64_t kMaxSourceSize = uint64_t(1) << 31;
constexpr char16_t kResultSuffix[] = u".sar";
constexpr int kTemporaryNameTries = 100;

// The source may be read: it exists, is not read-only, nobody writes to it, and it is smaller
// than 2 GiB. It is opened as every command's source, and held until the replace ends.
bool openSource(CommandEnv& env, const std::u16string& path, SourceFile& source) {
  uint32_t attributes = 0;
  if (!env.files.attributesWide(path, attributes) ||
      (attributes & (platform::kFileAttributeReadOnly | platform::kFileAttributeDirectory)))
    return false;
  return source.open(env.files, path) && source.size() < kMaxSourceSize;
}

// A name beside the result that no file has yet, created empty.
bool createTemporary(CommandEnv& env, ReplaceRun& run) {
  for (int i = 0; i < kTemporaryNameTries; ++i) {
    std::u16string name = run.resultPath + u"~";
    name += char16_t(u'0' + i / 10);
    name += char16_t(u'0' + i % 10);
    if (env.files.openWide(name, platform::openMode(platform::AccessReadWrite, platform::ShareNone,
                                                    Disposition::CreateNew))) {
      run.temporaryPath = name;
      return true;
    }
  }
  return false;
}

// The result of an earlier run goes now, so that from here on a ".sar" is only ever a finished
// one; the output is written under a new temporary name beside it.
bool prepareResult(CommandEnv& env, const std::u16string& resultPath, ReplaceRun& run) {
  run.resultPath = resultPath;
  uint32_t attributes = 0;
  if (env.files.attributesWide(resultPath, attributes) && !env.files.removeWide(resultPath)) return false;
  return createTemporary(env, run);
}

// Appends the pending output to the temporary result.
bool flush(ReplaceRun& run, CommandEnv& env) {
  if (run.outputFill == 0) return true;
  const auto file = env.files.openWide(run.temporaryPath, platform::openMode(platform::AccessReadWrite, platform::ShareNone,
                                                                             Disposition::OpenExisting));
  uint64_t size = 0;
  uint32_t done = 0;
  const bool written = file && file->size(size) && file->seek(size) &&
                       file->write(env.workBuffer + kRegionB, run.outputFill, done) && done == run.outputFill;
  run.outputFill = 0;
  return written;
}

// Collects output in RegionB, writing it out whenever the region is full.
bool append(ReplaceRun& run, CommandEnv& env, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const size_t take = std::min<size_t>(count, env.outputBytes - run.outputFill);
    std::memcpy(env.workBuffer + kRegionB + run.outputFill, bytes, take);
    run.outputFill += uint32_t(take);
    bytes += take;
    count -= take;
    if (run.outputFill == env.outputBytes && !flush(run, env)) return false;
  }
  return true;
}

// A failed run leaves no result behind: the temporary file goes.
std::optional<YAnswer> fail(ReplaceRun& run, CommandEnv& env) {
  env.files.removeWide(run.temporaryPath);
  return YAnswer{'e'};
}

std::optional<YAnswer> finish(RunningCommand& r, CommandEnv& env) {
  ReplaceRun& run = r.replace;
  if (!flush(run, env)) return fail(run, env);
  // Something may have made a file of the result's name meanwhile: the complete result replaces it.
  if (!env.files.moveWide(run.temporaryPath, run.resultPath) &&
      !(env.files.removeWide(run.resultPath) && env.files.moveWide(run.temporaryPath, run.resultPath)))
    return fail(run, env);
  return YAnswer{r.resultLetter};
}

}  // namespace

bool parseReplaceFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan) {
  plan.kind = YCommandKind::Replace;
  return parseCaseField(line, context.lastTable, plan) && parsePattern(line, plan) &&
         compileReplacement(line, plan.replacement);
}

Acceptance startReplace(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer) {
  RunningCommand& r = state.running;
  ReplaceRun& run = r.replace;
  answer = refusal(YMessage::OutputFileError);
  run = ReplaceRun{};
  run.replacement = plan.replacement;
  if (env.path.size() + 4 > kMaxWorkFileName || !highlightedPathWide(env, r.pathWide) ||
      !openSource(env, r.pathWide, r.pattern.source) || !prepareResult(env, r.pathWide + kResultSuffix, run)) {
    r.pattern.source.close();
    return Acceptance::Refused;
  }

  buildMatcher(plan.pattern, plan.caseMode, r.pattern.matcher);
  r.pattern.nextStart = firstChunkStart(r.pattern.matcher);
  r.resultLetter = 'u';
  return Acceptance::Running;
}

std::optional<YAnswer> replaceStep(TransformState& state, CommandEnv& env) {
  RunningCommand& r = state.running;
  ReplaceRun& run = r.replace;
  PatternChunk chunk;
  if (readPatternChunk(r, env, r.pattern.nextStart, chunk) != ChunkRead::Data) return fail(run, env);

  const Matcher& m = r.pattern.matcher;
  const Replacement& to = run.replacement;
  const uint8_t* data = chunk.data;
  const auto copy = [&](size_t from, size_t until) {
    return from >= until || append(run, env, data + from, until - from);
  };
  // The scan starts on the delimiter before the file, the copy after it.
  size_t copyFrom = chunk.begin;
  ScanBudget budget = stepBudget(env);
  for (size_t q, scanFrom = 0; (q = findNextMatch(m, data, scanFrom, chunk.lastStart, budget)) != kNoMatch;
       scanFrom = copyFrom) {
    bool ok;
    if (to.extractMatches) {
      // The delimiters standing for the file's ends are never written.
      ok = copy(std::max(q, chunk.begin), std::min<size_t>(q + m.length, chunk.end));
    } else {
      // A leading \b matched the byte before the word: it stays in the text.
      ok = copy(copyFrom, q + (m.leadingBoundary && q >= chunk.begin ? 1 : 0));
    }
    if (!ok || !append(run, env, to.bytes.data(), to.length)) return fail(run, env);
    // Writing the replacement is work of the step too: a pattern found at every byte would
    // otherwise write 123 times the chunk in one tick.
    budget.spent += to.length;
    // A trailing \b matched the byte after the word: it stays for the following text.
    copyFrom = q + m.length - (m.trailingBoundary ? 1 : 0);
    r.resultLetter = 't';
  }
  if (budget.stopped()) {
    // The bytes before the first start not examined are settled; the next chunk starts there.
    if (!to.extractMatches && !copy(copyFrom, budget.stoppedAt)) return fail(run, env);
    r.pattern.nextStart = stoppedChunkStart(chunk, budget);
    return std::nullopt;
  }
  if (chunk.last) {
    if (!to.extractMatches && !copy(copyFrom, chunk.end)) return fail(run, env);
    return finish(r, env);
  }
  if (!to.extractMatches && !copy(copyFrom, chunk.lastStart)) return fail(run, env);
  r.pattern.nextStart = nextChunkStart(chunk, copyFrom);
  return std::nullopt;
}

}  // namespace ovra::viewer::transform
