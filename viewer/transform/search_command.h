#pragma once
// Qsear,mode,case,argument, : tag mode ("t") answers whether the file holds the pattern; display
// mode ("s", ZTree's Y only) records every non-overlapping hit for the views.

#include <optional>

#include "viewer/transform/command_table.h"

namespace ovra::viewer::transform {

bool parseSearchFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan);
Acceptance startSearch(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer);
// One chunk of the file per call.
std::optional<YAnswer> searchStep(TransformState& state, CommandEnv& env);

// Shared with Qrepl: the case field, whose letter "y" keeps `preselected` (a valid field selects
// its table), and the pattern, ended by its comma.
bool parseCaseField(CommandLine& line, CharSet preselected, PlannedCommand& plan);
bool parsePattern(CommandLine& line, PlannedCommand& plan);
// The highlighted path in UTF-16 for opening; false when it cannot be converted.
bool highlightedPathWide(CommandEnv& env, std::u16string& pathWide);

}  // namespace ovra::viewer::transform
