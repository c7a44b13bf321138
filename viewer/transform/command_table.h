#pragma once
// The Y commands by name, and the step of each running kind. A command is one row of each table:
// its name, its syntax message, the reader of its fields, its set-up, and the step that advances it
// by one bounded piece of work per tick.

#include <optional>
#include <string_view>

#include "viewer/transform/command_line.h"
#include "viewer/transform/language.h"
#include "viewer/transform/running_command.h"
#include "viewer/transform/y_messages.h"

namespace ovra::viewer::transform {

// Reads the fields after the name's comma into `plan` (kind included). False refuses the command
// with `plan.message`, which holds the row's syntax message unless the reader chose another.
using ParseFields = bool (*)(CommandLine& line, const ParseContext& context, PlannedCommand& plan);

enum class Acceptance : uint8_t {
  Ignored,    // not for the viewer: no answer
  Running,    // the command runs from the next tick
  Completed,  // done at acceptance, answered with `answer` (Qoutp)
  Refused,    // answered with `answer`; nothing runs
};

// Sets a parsed command up (files, the running record). Returns Running, Completed or Refused, and
// for the last two the answer.
using StartCommand = Acceptance (*)(TransformState& state, const PlannedCommand& plan, CommandEnv& env,
                                    YAnswer& answer);

// One bounded piece of work of the running command; an answer when the command has ended.
using StepCommand = std::optional<YAnswer> (*)(TransformState& state, CommandEnv& env);

struct CommandRow {
  char name[5];  // the four letters after "Q"
  YMessage syntax;
  ParseFields parse;
  StartCommand start;
};

struct StepRow {
  YCommandKind kind;
  StepCommand step;
};

// Null for a name no row has.
const CommandRow* findCommand(std::string_view name);
// Null for a kind no row has (None included).
StepCommand stepOf(YCommandKind kind);

}  // namespace ovra::viewer::transform
