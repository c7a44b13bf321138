/*
 * Turns the file commands into work for their engines in three stages. A reader fills the
 * PlannedCommand, the set-up starts the engine kept in state.running, and the step advances it,
 * returning nothing while it runs and an answer letter once it ends. Sort, split, join and format
 * are given regions of the same work buffer, so these commands cannot run side by side. Qoutp ends
 * at its set-up and works on state.output, whose name Qjoin needs before it can start.
 */
#include "viewer/transform/file_commands.h"

#include "viewer/transform/result_names.h"
#include "viewer/transform/search_command.h"
#include "viewer/transform/slide_show.h"

namespace ovra::viewer::transform {
namespace {

YAnswer letterOnly(uint8_t letter) { return YAnswer{letter, YMessage::None}; }

SortRegions workRegions(const CommandEnv& env) {
  return SortRegions{env.workBuffer + kRegionA, env.workBuffer + kRegionB, env.workBuffer + kRegionC};
}

bool entryIsDirectory(const CommandEnv& env) { return env.entryKind == 'D'; }

OutputContext outputContext(CommandEnv& env) {
  return OutputContext{env.files, env.codePages, env.path, entryIsDirectory(env)};
}

}  // namespace

// Qsort: the type field first ("Sort type has to be "a" or "b"."), then the kind's own fields.
bool parseSortFields(CommandLine& line, const ParseContext&, PlannedCommand& plan) {
  const SortParse parsed = parseSortCommand(line.restOfLine(), plan.sort);
  plan.kind = plan.sort.kind == SortKind::Binary ? YCommandKind::SortBinary : YCommandKind::SortText;
  // A bad type returns before the message is changed, so the user gets the row's own message about
  // the type, although a kind has been set.
  if (parsed == SortParse::BadType) return false;
  // Set on success too, because startSort refuses with plan.message when its own checks fail.
  plan.message = plan.sort.kind == SortKind::Binary ? YMessage::QsortBinarySyntax : YMessage::QsortTextSyntax;
  return parsed == SortParse::Ok;
}

Acceptance startSort(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer) {
  RunningCommand& r = state.running;
  // The tables sit in the running record and could still hold an earlier sort's values, so they
  // are reset even when no table file is to be loaded.
  resetSortTables(r.sortTables);
  if (plan.sort.loadTables) loadSortTables(env.files, env.programDirectory + "Ovra.stb", r.sortTables);
  const std::string result = env.path + ".srt";
  std::u16string source;
  // The order matters: the length limit counts the added ".srt", and source has to be filled
  // before the engine is started with it.
  if (result.size() <= kMaxResultName && highlightedPathWide(env, source) &&
      r.sort.start(env.files, makeSortKey(plan.sort, r.sortTables), workRegions(env), source,
                   widePath(env.codePages, result))) {
    return Acceptance::Running;
  }
  answer = refusal(plan.message);
  return Acceptance::Refused;
}

std::optional<YAnswer> sortStep(TransformState& state, CommandEnv&) {
  switch (state.running.sort.step()) {
    case SortStatus::Running: return std::nullopt;
    case SortStatus::Done: return letterOnly('u');
    // A line that is too long ends the sort with the syntax message of the kind that was running,
    // while a failure leaves the switch and reports a file error.
    case SortStatus::LineTooLong:
      return YAnswer{'e', state.running.kind == YCommandKind::SortBinary ? YMessage::QsortBinarySyntax
                                                                         : YMessage::QsortTextSyntax};
    case SortStatus::Failed: break;
  }
  return refusal(YMessage::FileError);
}

// Qspli: the fields are read at the set-up, where the highlighted entry places relative names.
bool parseSplitFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan) {
  plan.fields = line.restOfLine();
  // Just the first letter is looked at: "b" or "B" means binary, and anything else counts as text
  // until startSplit parses the fields. peek leaves the line where it was.
  plan.kind = foldOption(line.peek()) == 'b' ? YCommandKind::SplitBinary : YCommandKind::SplitText;
  return context.argument != 't';
}

Acceptance startSplit(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer) {
  SplitPlan split;
  // Starts as Syntax so that fields the parser refuses, which do not reach the engine, are
  // answered with the plan's message.
  SplitStart start = SplitStart::Syntax;
  if (parseSplitCommand(plan.fields, plan.argument == 't', env.path, entryIsDirectory(env), split))
    start = state.running.split.start(split, env.files, env.codePages, env.path, env.workBuffer + kRegionA, kRegionBytes);
  if (start == SplitStart::Ok) return Acceptance::Running;
  answer = refusal(start == SplitStart::FileProblem ? YMessage::YcmndFile : plan.message);
  return Acceptance::Refused;
}

std::optional<YAnswer> splitStep(TransformState& state, CommandEnv&) {
  switch (state.running.split.step()) {
    case ChunkJobStatus::Running: return std::nullopt;
    case ChunkJobStatus::Done: return letterOnly('k');
    case ChunkJobStatus::OutOfNames: return YAnswer{'e', YMessage::QspliSyntax};
    case ChunkJobStatus::Failed: break;
  }
  return refusal(YMessage::FileError);
}

// Qjoin: nothing but a terminator after the comma.
bool parseJoinFields(CommandLine& line, const ParseContext&, PlannedCommand& plan) {
  plan.kind = YCommandKind::Join;
  return isTerminator(line.peek());
}

Acceptance startJoin(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer) {
  // parseJoinFields has already checked what follows the comma, so a bare carriage return is
  // passed in place of the text, leaving the output name to be judged.
  JoinStart start = acceptJoinCommand("\r", state.output.name);
  if (start == JoinStart::Ok) {
    start = state.running.join.start(env.files, env.codePages, env.path, state.output.name,
                                     env.workBuffer + kRegionA, kRegionBytes);
  }
  switch (start) {
    case JoinStart::Ok: return Acceptance::Running;
    case JoinStart::NoOutput: answer = refusal(YMessage::NoOutputFile); break;
    case JoinStart::Syntax: answer = refusal(plan.message); break;
  }
  return Acceptance::Refused;
}

std::optional<YAnswer> joinStep(TransformState& state, CommandEnv&) {
  switch (state.running.join.step()) {
    case ChunkJobStatus::Running: return std::nullopt;
    // The same success has two letters: "k" when the command came with argument "t", otherwise
    // "t".
    case ChunkJobStatus::Done: return letterOnly(state.running.argument == 't' ? 'k' : 't');
    case ChunkJobStatus::Failed:
    case ChunkJobStatus::OutOfNames: break;
  }
  return refusal(YMessage::FileError);
}

// Qoutp completes at its set-up.
bool parseOutputFields(CommandLine& line, const ParseContext&, PlannedCommand& plan) {
  // No kind is set, because the command completes in startOutput and kStepTable has no row for it.
  plan.fields = line.restOfLine();
  return true;
}

Acceptance startOutput(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer) {
  switch (acceptOutputCommand(state.output, plan.fields, plan.argument == 't', outputContext(env))) {
    case OutputAnswer::Done: answer = letterOnly('k'); return Acceptance::Completed;
    case OutputAnswer::Syntax: answer = refusal(plan.message); break;
    case OutputAnswer::FileProblem: answer = refusal(YMessage::YcmndFile); break;
  }
  return Acceptance::Refused;
}

// Qcode: the option field; the rest is the program's command line or the format names.
bool parseCodeFields(CommandLine& line, const ParseContext&, PlannedCommand& plan) {
  CodeOption option;
  size_t rest = 0;
  const std::string_view fields = line.restOfLine();
  if (!readCodeOption(fields, option, rest)) return false;
  plan.kind = option == CodeOption::Format ? YCommandKind::CodeFormat
              : option == CodeOption::NoWait ? YCommandKind::CodeNoWait
                                             : YCommandKind::Code;
  plan.fields = fields.substr(rest);
  return true;
}

Acceptance startCode(TransformState& state, const PlannedCommand& plan, CommandEnv& env, YAnswer& answer) {
  RunningCommand& r = state.running;
  if (plan.kind == YCommandKind::CodeFormat) {
    FormatPlan format;
    const FormatAccept accepted = acceptFormatCommand(plan.fields, plan.argument == 't',
                                                      readFormatFile(env.files, env.programDirectory + "Ovra.fmt"), format);
    if (accepted == FormatAccept::Ok &&
        r.format.start(format, env.files, env.codePages, env.path, env.workBuffer + kRegionA,
                       env.workBuffer + kRegionB, kRegionBytes)) {
      return Acceptance::Running;
    }
    // "s" means the fields or their format were refused, "e" that they were accepted but the job
    // could not start.
    answer = letterOnly(accepted == FormatAccept::Refused ? 's' : 'e');
    return Acceptance::Refused;
  }
  // Without a process service the pointer is null, and the command is refused like one whose
  // program did not start.
  auto process = env.processes ? startCodeProgram(plan.fields, env.path, *env.processes, env.codePages) : nullptr;
  if (!process) {
    answer = refusal(plan.message);
    return Acceptance::Refused;
  }
  r.child.start(std::move(process), env.tickCount, plan.kind == YCommandKind::Code);
  return Acceptance::Running;
}

std::optional<YAnswer> codeStep(TransformState& state, CommandEnv& env) {
  const char letter = state.running.child.step(env.tickCount);
  if (letter == 0) return std::nullopt;
  return letterOnly(uint8_t(letter));
}

std::optional<YAnswer> formatStep(TransformState& state, CommandEnv&) {
  switch (state.running.format.step()) {
    case FormatStatus::Running: return std::nullopt;
    // An answer holding letter 0 still ends the command, because the optional has a value. In
    // codeStep and slideShowStep a 0 from the engine means the opposite, that it is still running.
    case FormatStatus::Done: return letterOnly(0);
    case FormatStatus::Failed: break;
  }
  return letterOnly('e');
}

// Qslid, Ctrl-Y only.
bool parseSlideFields(CommandLine& line, const ParseContext& context, PlannedCommand& plan) {
  if (!acceptSlideCommand(line.restOfLine(), context.argument == 't', plan.slide)) return false;
  plan.kind = plan.slide.untag ? YCommandKind::SlideUntag : YCommandKind::SlideKeep;
  return true;
}

Acceptance startSlide(TransformState& state, const PlannedCommand& plan, CommandEnv&, YAnswer&) {
  // No file is opened here, so this set-up cannot refuse; slideShowStep then works on this copy of
  // the plan.
  state.running.slide = plan.slide;
  return Acceptance::Running;
}

std::optional<YAnswer> slideShowStep(TransformState& state, CommandEnv&) {
  const char letter = slideStep(state.running.slide);
  if (letter == 0) return std::nullopt;
  return letterOnly(uint8_t(letter));
}

}  // namespace ovra::viewer::transform
