// Any command line, with either argument, read by the language and accepted on a small file: a
// refusal names a message of the table with its letter, a planned search or replace has a pattern
// of 1 to 123 elements, and a command that runs (search, replace, sort, split, join, output file,
// format conversion, slide show) ends within the file's chunks without touching the file it reads,
// also when a small scan budget cuts the chunks of search and replace.
//
// Input: [argument byte: even "s", odd "t"][the command line].

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fake/fake_code_pages.h"
#include "platform/fake/memory_file_system.h"
#include "viewer/transform/language.h"
#include "viewer/transform/y_dispatch.h"

using namespace ovra::viewer::transform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t argument = data[0] & 1 ? 't' : 's';
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);

  ParseContext context;
  context.argument = argument;
  const ParseResult parsed = parseYCommand(line, context);
  if (parsed.outcome == ParseOutcome::Refused) {
    const YMessageRow& row = messageRow(parsed.answer.message);
    if (parsed.answer.message == YMessage::None || row.letter != parsed.answer.letter) std::abort();
  }
  if (parsed.outcome == ParseOutcome::Planned &&
      (parsed.plan.kind == YCommandKind::Search || parsed.plan.kind == YCommandKind::Replace) &&
      (parsed.plan.pattern.length == 0 || parsed.plan.pattern.length > kMaxPatternElements))
    std::abort();

  static std::vector<uint8_t> work(3 * kRegionBytes);
  ovra::platform::MemoryFileSystem files;
  ovra::platform::FakeCodePages codePages;
  const std::string source = "the quick brown fox, 0123456789 \r\n\xE9t\xE9 \x82t\x82\r\n" + line;
  files.files["file.txt"] = source;
  CommandEnv env{files, codePages, work.data(), "file.txt"};
  env.chunkReadBytes = 256;
  env.outputBytes = 100;
  env.scanBudget = 1 + uint32_t(line.size() % 200);
  TransformState state;
  const AcceptResult accepted = acceptYCommand(state, line, argument, env);
  if ((accepted.acceptance == Acceptance::Running) != commandRunning(state)) std::abort();
  // A slide show waits its delay, up to nine digits of ticks: a few are enough here.
  if (state.running.kind == YCommandKind::SlideKeep || state.running.kind == YCommandKind::SlideUntag)
    state.running.slide.delay = std::min<int64_t>(state.running.slide.delay, 5);
  for (size_t step = 0; commandRunning(state); ++step) {
    // A few chunks of 256 bytes, each step at least one start further: far fewer steps.
    if (step > 2 * source.size() + 1000) std::abort();
    stepYCommand(state, env);
  }
  if (files.files["file.txt"] != source) std::abort();
  return 0;
}
