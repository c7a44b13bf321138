// The grammar of a Y command line and its refusals, as a table of lines.

#include <gtest/gtest.h>

#include <string>

#include "viewer/transform/language.h"

namespace ovra::viewer::transform {
namespace {

struct LineCase {
  const char* line;
  // The argument takes part in the check: Qsear with the field s is planned under 's' but refused
  // under 't'.
  uint8_t argument;
  ParseOutcome outcome;
  YCommandKind kind;  // when planned
  const char* message;  // when refused
  // Compared for refused lines; the other rows carry 0 as filler.
  uint8_t letter;
};

constexpr auto P = ParseOutcome::Planned;
constexpr auto R = ParseOutcome::Refused;
constexpr auto I = ParseOutcome::Ignored;
constexpr auto S = YCommandKind::Search;
constexpr auto X = YCommandKind::Replace;
constexpr auto N = YCommandKind::None;
const char* const kBase = "Base command requires comma separator";
const char* const kUnknown = "Command is not recognized by Ovra";
const char* const kSear = "Qsear syntax, Ex: Qsear,t,y,argument,";
const char* const kRepl = "Qrepl syntax, Ex: Qrepl,y,\\tstring, string,";

// The name is matched with case, yet letters may follow it, as in Qsearch. The 32nd and 33rd
// character in the notes are counted after the five letters of Qsear: 31 digits put the comma in
// 32nd place, which is accepted, and 32 digits put it one too far. A misspelt name with a late
// comma gets the comma's message, since that check runs first.
const LineCase kCases[] = {
    // Not for the viewer: a lower-case q, or an argument other than s and t.
    {"qsear,t,y,abc,\r", 's', I, N, "", 0},
    {"Qsear,t,y,abc,\r", 'x', I, N, "", 0},
    {"", 's', I, N, "", 0},
    // The name and its comma.
    {"Qsear,t,y,abc,\r", 's', P, S, "", 0},
    {"Qsear,t,y,abc,\r", 't', P, S, "", 0},
    {"Qsearch,show,oem,ombudsman,\r", 's', P, S, "", 0},
    {"QSEAR,t,y,abc,\r", 's', R, N, kUnknown, 's'},
    {"Qfind,t,y,abc,\r", 's', R, N, kUnknown, 's'},
    {"Qsear\r,t,y,abc,\r", 's', R, N, kBase, 's'},
    {"Qsear", 's', R, N, kBase, 's'},
    {"Q", 's', R, N, kBase, 's'},
    {"Qsear1234567890123456789012345678901,t,y,a,\r", 's', P, S, "", 0},   // comma as 32nd character
    {"Qsear12345678901234567890123456789012,t,y,a,\r", 's', R, N, kBase, 's'},  // 33rd
    {"QSEAR12345678901234567890123456789012,t,y,a,\r", 's', R, N, kBase, 's'},  // the comma first
    // Qsear's fields.
    {"Qsear,s,y,abc,\r", 't', R, N, kSear, 's'},
    {"Qsear,x,y,abc,\r", 's', R, N, kSear, 's'},
    {"Qsear,T,Y,abc,\r", 't', P, S, "", 0},
    {"Qsear,t,q,abc,\r", 's', R, N, kSear, 's'},
    {"Qsear,t,y,,\r", 's', R, N, kSear, 's'},
    {"Qsear,t,y,abc\r", 's', R, N, kSear, 's'},
    {"Qsear,t,y,abc", 's', R, N, kSear, 's'},
    {"Qsear,t,y\r", 's', R, N, kSear, 's'},
    {"Qsear,t,y,\\q,\r", 's', R, N, kSear, 's'},
    {"Qsear,t,y,\\b,\r", 's', R, N, kSear, 's'},
    {"Qsear,t,y,\\bword\\b, ; a comment\r", 's', P, S, "", 0},
    {"Qsear,t,y,\r", 's', R, N, kSear, 's'},
    // Qrepl's fields.
    {"Qrepl,y,abc,xyz,\r", 's', P, X, "", 0},
    {"Qrepl,y,abc,,\r", 't', P, X, "", 0},
    {"Qrepl,y,,xyz,\r", 's', R, N, kRepl, 's'},
    {"Qrepl,y,abc,x.z,\r", 's', R, N, kRepl, 's'},
    {"Qrepl,y,abc,\\d,\r", 's', R, N, kRepl, 's'},
    {"Qrepl,y,abc,xyz\r", 's', R, N, kRepl, 's'},
    {"Qrepl,n,abc,xyz,\r", 's', R, N, kRepl, 's'},
};

TEST(YCommandLanguage, LinesAreReadOrRefusedAsTheGrammarSays) {
  for (const LineCase& c : kCases) {
    SCOPED_TRACE(c.line);
    ParseContext context;
    context.argument = c.argument;
    const ParseResult r = parseYCommand(c.line, context);
    // Stops at the first wrong outcome, because the plan means something for planned lines and the
    // answer for refused ones. Ignored lines are checked no further.
    ASSERT_EQ(r.outcome, c.outcome);
    if (c.outcome == P) {
      EXPECT_EQ(r.plan.kind, c.kind);
    }
    if (c.outcome == R) {
      EXPECT_EQ(r.answer.letter, c.letter);
      EXPECT_STREQ(messageRow(r.answer.message).text, c.message);
    }
  }
}

TEST(YCommandLanguage, OptionFieldsCountByTheirFirstCharacterOnly) {
  // The default argument has to admit a search in mode s, or both lines would be refused.
  ParseContext context;
  const ParseResult longForm = parseYCommand("Qsearch,show,oem,ombudsman,\r", context);
  const ParseResult shortForm = parseYCommand("Qsear,s,o,ombudsman,\r", context);
  ASSERT_EQ(longForm.outcome, P);
  EXPECT_EQ(longForm.plan.searchMode, shortForm.plan.searchMode);
  EXPECT_EQ(longForm.plan.caseMode.table, CharSet::Oem);
  EXPECT_EQ(longForm.plan.pattern.length, shortForm.plan.pattern.length);
  EXPECT_EQ(longForm.plan.pattern.elements, shortForm.plan.pattern.elements);
}

TEST(YCommandLanguage, TheTableOfCaseYIsQsearsDisplaySetAndQreplsLastChoice) {
  ParseContext context;
  // The two sets differ on purpose, so taking the table from the wrong field shows. With y, Qsear
  // follows displayCharSet and Qrepl follows lastTable; the letters a and o name their table and
  // override both, as the last two lines check.
  context.displayCharSet = CharSet::Ansi;
  context.lastTable = CharSet::Oem;
  EXPECT_EQ(parseYCommand("Qsear,t,y,a,\r", context).plan.caseMode.table, CharSet::Ansi);
  EXPECT_EQ(parseYCommand("Qrepl,y,a,b,\r", context).plan.caseMode.table, CharSet::Oem);
  EXPECT_EQ(parseYCommand("Qrepl,a,a,b,\r", context).plan.caseMode.table, CharSet::Ansi);
  EXPECT_EQ(parseYCommand("Qsear,t,o,a,\r", context).plan.caseMode.table, CharSet::Oem);
}

TEST(YCommandLanguage, EveryMessageHasItsRowAndALetter) {
  // Starts at 1, leaving row 0 unchecked. Since each id must equal its index, inserting or
  // dropping a message in just one of the enum and the table shifts the later rows and fails here.
  for (size_t i = 1; i < size_t(YMessage::Count); ++i) {
    const YMessageRow& row = kYMessages[i];
    EXPECT_EQ(size_t(row.id), i);
    EXPECT_TRUE(row.letter == 's' || row.letter == 'e') << row.text;
    EXPECT_GT(std::string(row.text).size(), 0u);
  }
}

}  // namespace
}  // namespace ovra::viewer::transform
