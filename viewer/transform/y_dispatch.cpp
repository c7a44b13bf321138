#include "viewer/transform/y_dispatch.h"

#include "viewer/transform/language.h"
#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::transform {

static_assert(3 * kRegionBytes == viewing::kWorkBufferBytes, "three regions fill the work buffer");
static_assert((kMaxHits + 1) * 4 <= 2 * kRegionBytes, "the hit list fits RegionB and RegionC");

namespace {

// Qsear and Qrepl choose the table, and Qsear empties the hit list, as their fields are read: a
// command that a later field refuses keeps what was done before it.
void applyEarlySetUp(TransformState& state, const PlannedCommand& plan, uint8_t* workBuffer) {
  if (plan.selectsTable) state.lastTable = plan.caseMode.table;
  if (plan.emptiesHitList) {
    state.hits.count = 0;
    hitList(workBuffer)[0] = viewing::kHitListEnd;
  }
}

}  // namespace

AcceptResult acceptYCommand(TransformState& state, std::string_view commandText, uint8_t argument, CommandEnv& env) {
  AcceptResult result;
  RunningCommand& r = state.running;
  r.kind = YCommandKind::None;
  ParseContext context;
  context.argument = argument;
  context.displayCharSet = env.displayCharSet;
  context.lastTable = state.lastTable;
  const ParseResult parsed = parseYCommand(commandText, context);
  if (parsed.outcome == ParseOutcome::Ignored) return result;

  state.hits.armed = 0;
  r.resultLetter = 'k';
  r.argument = argument;
  applyEarlySetUp(state, parsed.plan, env.workBuffer);
  if (parsed.outcome == ParseOutcome::Refused) {
    result.acceptance = Acceptance::Refused;
    result.answer = parsed.answer;
    return result;
  }
  result.acceptance = findCommand(commandText.substr(1, 4))->start(state, parsed.plan, env, result.answer);
  if (result.acceptance == Acceptance::Running) r.kind = parsed.plan.kind;
  return result;
}

std::optional<YAnswer> stepYCommand(TransformState& state, CommandEnv& env) {
  const StepCommand step = stepOf(state.running.kind);
  if (!step) {
    state.running.kind = YCommandKind::None;
    return std::nullopt;
  }
  std::optional<YAnswer> answer = step(state, env);
  if (answer) {
    state.running.kind = YCommandKind::None;
    state.running.pattern.source.close();  // a search or replace lets go of its file
  }
  return answer;
}

}  // namespace ovra::viewer::transform
