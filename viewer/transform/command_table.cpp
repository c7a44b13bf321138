#include "viewer/transform/command_table.h"

#include "viewer/transform/file_commands.h"
#include "viewer/transform/replace_command.h"
#include "viewer/transform/search_command.h"

namespace ovra::viewer::transform {
namespace {

// Adding a command: one row here (name, syntax message, field reader, set-up), one row in
// kStepTable for each kind it runs as (the step), and the fields it needs in PlannedCommand and
// RunningCommand. The messages live in y_messages.cpp.
constexpr CommandRow kCommandTable[] = {
    {"sear", YMessage::QsearSyntax, parseSearchFields, startSearch},
    {"repl", YMessage::QreplSyntax, parseReplaceFields, startReplace},
    {"sort", YMessage::SortType, parseSortFields, startSort},
    {"spli", YMessage::QspliSyntax, parseSplitFields, startSplit},
    {"join", YMessage::QjoinSyntax, parseJoinFields, startJoin},
    {"outp", YMessage::QoutpSyntax, parseOutputFields, startOutput},
    {"code", YMessage::QcodeSyntax, parseCodeFields, startCode},
    {"slid", YMessage::QslidSyntax, parseSlideFields, startSlide},
};

constexpr StepRow kStepTable[] = {
    {YCommandKind::Search, searchStep},
    {YCommandKind::Replace, replaceStep},
    {YCommandKind::SortText, sortStep},
    {YCommandKind::SortBinary, sortStep},
    {YCommandKind::SplitText, splitStep},
    {YCommandKind::SplitBinary, splitStep},
    {YCommandKind::Join, joinStep},
    {YCommandKind::Code, codeStep},
    {YCommandKind::CodeNoWait, codeStep},
    {YCommandKind::CodeFormat, formatStep},
    {YCommandKind::SlideKeep, slideShowStep},
    {YCommandKind::SlideUntag, slideShowStep},
};

}  // namespace

const CommandRow* findCommand(std::string_view name) {
  for (const CommandRow& row : kCommandTable)
    if (name == std::string_view(row.name, 4)) return &row;
  return nullptr;
}

StepCommand stepOf(YCommandKind kind) {
  for (const StepRow& row : kStepTable)
    if (row.kind == kind) return row.step;
  return nullptr;
}

}  // namespace ovra::viewer::transform
