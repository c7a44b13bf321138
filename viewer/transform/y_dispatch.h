#pragma once
// Acceptance and stepping of Y commands. The caller (the tick) writes the answers into zbar.dat:
// a letter alone, or a letter with its message in place of the command line.

#include <cstdint>
#include <optional>
#include <string_view>

#include "viewer/transform/command_table.h"
#include "viewer/transform/running_command.h"
#include "viewer/transform/y_messages.h"

namespace ovra::viewer::transform {

struct AcceptResult {
  Acceptance acceptance = Acceptance::Ignored;
  YAnswer answer;  // to write at once when Completed or Refused

  // Accepted: running, or done at acceptance; the tick then shows nothing new.
  bool accepted() const { return acceptance == Acceptance::Running || acceptance == Acceptance::Completed; }
};

// A "Y" record's command line (`commandText`) with its argument ("s" Y, "t" Ctrl-Y).
AcceptResult acceptYCommand(TransformState& state, std::string_view commandText, uint8_t argument, CommandEnv& env);

inline bool commandRunning(const TransformState& state) { return state.running.kind != YCommandKind::None; }

// One tick's piece of the running command; its answer once it has ended (the command is then
// no longer running).
std::optional<YAnswer> stepYCommand(TransformState& state, CommandEnv& env);

}  // namespace ovra::viewer::transform
