#pragma once
// The Y command language: a line such as "Qsear,t,y,argument," read into a planned command, or
// refused with its message. Reading a line is pure: it opens no file and changes no state; the
// command's set-up (files, the running state) happens at acceptance, after a successful parse.

#include <cstdint>
#include <string_view>

#include "viewer/transform/char_tables.h"
#include "viewer/transform/running_command.h"
#include "viewer/transform/search_pattern.h"
#include "viewer/transform/slide_show.h"
#include "viewer/transform/sort_fields.h"
#include "viewer/transform/y_messages.h"

namespace ovra::viewer::transform {

// The first comma after the five-character name must come within this many characters.
constexpr size_t kNameCommaBudget = 32;

struct ParseContext {
  uint8_t argument = 's';                 // "s" ZTree's Y (or local), "t" Ctrl-Y
  CharSet displayCharSet = CharSet::Oem;  // Qsear's preselected table
  CharSet lastTable = CharSet::Oem;       // Qrepl's table in case mode "y"
};

// Everything the fields of a command say; each command reads the fields it has.
struct PlannedCommand {
  YCommandKind kind = YCommandKind::None;
  YMessage message = YMessage::None;  // the refusal of this command (its syntax message)
  uint8_t argument = 's';
  // Qsear and Qrepl.
  uint8_t searchMode = 't';
  CaseMode caseMode;
  // What acceptance does even when a later field refuses the command: Qsear and Qrepl select
  // `caseMode.table` once they have read as far as it (Qsear before its first field, Qrepl with a
  // valid case field), and Qsear empties the hit list once its case field is read.
  bool selectsTable = false;
  bool emptiesHitList = false;
  SearchPattern pattern;
  Replacement replacement;
  // Qsort.
  SortFields sort;
  // Qspli, Qoutp and Qcode: the fields after the name's comma, read at the set-up.
  std::string fields;
  // Qslid.
  SlideShow slide;
};

enum class ParseOutcome : uint8_t {
  Ignored,  // not a Y command for the viewer: no answer at all
  Planned,
  Refused,  // `answer` holds the letter and message
};

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::Ignored;
  PlannedCommand plan;
  YAnswer answer;
};

ParseResult parseYCommand(std::string_view line, const ParseContext& context);

}  // namespace ovra::viewer::transform
