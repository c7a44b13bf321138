/*
 * Reads a line's four-character name after the "Q", looks it up in the command table and lets the
 * row found there parse the remaining fields into the plan.
 */
#include "viewer/transform/language.h"

#include "viewer/transform/command_table.h"

namespace ovra::viewer::transform {

ParseResult parseYCommand(std::string_view line, const ParseContext& context) {
  ParseResult result;
  if ((context.argument != 's' && context.argument != 't') || line.empty() || line[0] != 'Q')
    return result;

  CommandLine reader(line, 1);
  char name[4];
  for (char& c : name) c = char(reader.next());
  const auto refuse = [&](YMessage message) {
    result.outcome = ParseOutcome::Refused;
    result.answer = refusal(message);
    return result;
  };
  if (!skipPastComma(reader, kNameCommaBudget)) return refuse(YMessage::BaseComma);
  const CommandRow* row = findCommand(std::string_view(name, 4));
  if (!row) return refuse(YMessage::NotRecognized);

  PlannedCommand& plan = result.plan;
  // Set before the row's parse runs, so a refusal has the syntax message unless parse puts another
  // in its place. The refused result still carries the plan as far as it was filled.
  plan.message = row->syntax;
  plan.argument = context.argument;
  if (!row->parse(reader, context, plan)) return refuse(plan.message);
  result.outcome = ParseOutcome::Planned;
  return result;
}

}  // namespace ovra::viewer::transform
