#pragma once
// Qrepl,case,argfrm,argto, : copies the highlighted file into "<file>.sar" with every
// non-overlapping match of argfrm replaced by argto (with \o in argto: only the matches, each
// followed by argto). The source is only ever read; the result is written under a temporary name
// and moved onto the ".sar" name once complete, so an unfinished result never looks finished.

#include <optional>

#include "viewer/transform/command_table.h"

namespace ovra::viewer::transform {

// The longest result path (bytes of the UTF-8 path with its suffix).
constexpr size_t kMaxWorkFileName = 511;

bool parseReplaceFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan);
Acceptance startReplace(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer);
// One chunk of the file per call.
std::optional<YAnswer> replaceStep(TransformState& state, CommandEnv& env);

}  // namespace ovra::viewer::transform
