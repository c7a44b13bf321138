/*
 * Supplies the functions that the command and step tables point to, so the signatures have to
 * match ParseFields, StartCommand and StepCommand exactly. For one command the reader's plan goes
 * to the set-up, and the step follows when the set-up returned Running.
 */
#pragma once
// The rows of Qsort, Qspli, Qjoin, Qoutp, Qcode and Qslid in the command table: each command's
// field reader, set-up and step, over the engines of their own files.

#include <optional>

#include "viewer/transform/command_table.h"

namespace ovra::viewer::transform {

bool parseSortFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan);
Acceptance startSort(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer);
std::optional<YAnswer> sortStep(TransformState& state, CommandEnv& env);

// Refuses the argument "t", but leaves a full check of the fields to startSplit.
bool parseSplitFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan);
Acceptance startSplit(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer);
std::optional<YAnswer> splitStep(TransformState& state, CommandEnv& env);

bool parseJoinFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan);
Acceptance startJoin(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer);
std::optional<YAnswer> joinStep(TransformState& state, CommandEnv& env);

bool parseOutputFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan);
// Returns Completed or Refused, never Running, so there is no step to go with it.
Acceptance startOutput(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer);

bool parseCodeFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan);
Acceptance startCode(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer);
std::optional<YAnswer> codeStep(TransformState& state, CommandEnv& env);
// Qcode has two steps: this one for CodeFormat, codeStep for Code and CodeNoWait.
std::optional<YAnswer> formatStep(TransformState& state, CommandEnv& env);

bool parseSlideFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan);
Acceptance startSlide(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer);
std::optional<YAnswer> slideShowStep(TransformState& state, CommandEnv& env);

}  // namespace ovra::viewer::transform
