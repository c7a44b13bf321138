/*
 * Tests how a raw command line is split into an old name, a new name and the place of a CRC marker
 * in the new name. One table holds the lines with their expected outcome, and a single test runs
 * each row through parseCommandLine with a fresh request. The rows pair inputs on both sides of a
 * limit, so a changed limit fails a row.
 */
#include "crcrename/command_line.h"

#include <gtest/gtest.h>

namespace ovra::crcrename {
namespace {

struct Case {
  const char* what;
  std::string line;
  bool ok;
  std::string oldName, newName;
  // Offset in the new name of the eight zeros that replace the last marker. For "%c-%c" the first
  // zeros fill 0 to 7 and the dash is at 8, which gives 9.
  size_t crcPosition;
};

// The longest name that is accepted and the shortest that is refused. They stand above the table
// because objects in one file are initialised in order, and the table's rows copy them.
const std::string k255(255, 'n');
const std::string k256(256, 'n');

// The trailing spaces matter: an unquoted new name must be followed by a space, while a quoted one
// may end the line. A marker counts as its eight digits, so 247 + 8 = 255 fits and 248 + 8 = 256
// does not.
const Case kCases[] = {
    {"plain names", "ovcrc a.txt b.txt ", true, "a.txt", "b.txt", kNoMarker},
    {"quoted program and names", "\"C:\\x y\\Ovcrc.exe\" \"a b.txt\" \"c d.txt\"", true, "a b.txt", "c d.txt", kNoMarker},
    {"several spaces", "ovcrc   a   b ", true, "a", "b", kNoMarker},
    {"marker", "ovcrc a.txt \"b-%c.txt\"", true, "a.txt", "b-00000000.txt", 2},
    {"capital marker", "ovcrc a.txt %C.txt ", true, "a.txt", "00000000.txt", 0},
    {"last of two markers", "ovcrc a \"%c-%c\"", true, "a", "00000000-00000000", 9},
    {"text after a quoted name is ignored", "ovcrc \"a\" \"b\" extra", true, "a", "b", kNoMarker},
    {"quoted program glued to the old name", "\"ovcrc\"a b ", true, "a", "b", kNoMarker},
    {"unquoted new name at the very end", "ovcrc a.txt b.txt", false, "", "", 0},
    {"percent then another letter", "ovcrc a \"b%d\"", false, "", "", 0},
    {"percent at the end of a quoted name", "ovcrc a \"b%\"", false, "", "", 0},
    {"percent then space", "ovcrc a b% ", false, "", "", 0},
    {"no arguments", "ovcrc", false, "", "", 0},
    {"program name only, quoted", "\"ovcrc\"", false, "", "", 0},
    {"unclosed program quote", "\"ovcrc a b ", false, "", "", 0},
    {"program name of 256 characters", std::string(256, 'p') + " a b ", false, "", "", 0},
    {"program name of 255 characters", std::string(255, 'p') + " a b ", true, "a", "b", kNoMarker},
    {"old name without new name", "ovcrc a ", false, "", "", 0},
    {"old name reaching the end", "ovcrc a", false, "", "", 0},
    {"unclosed old name quote", "ovcrc \"a b ", false, "", "", 0},
    {"unclosed new name quote", "ovcrc a \"b ", false, "", "", 0},
    {"old name of 255 characters", "ovcrc " + k255 + " b ", true, k255, "b", kNoMarker},
    {"old name of 256 characters", "ovcrc " + k256 + " b ", false, "", "", 0},
    {"new name of 255 characters", "ovcrc a \"" + k255 + "\"", true, "a", k255, kNoMarker},
    {"new name of 256 characters", "ovcrc a \"" + k256 + "\"", false, "", "", 0},
    {"marker filling the budget", "ovcrc a \"" + std::string(247, 'n') + "%c\"", true, "a",
     std::string(247, 'n') + "00000000", 247},
    {"marker one byte over the budget", "ovcrc a \"" + std::string(248, 'n') + "%c\"", false, "", "", 0},
    {"the line ends at a NUL", std::string("ovcrc a b\0 c ", 13), false, "", "", 0},
    {"empty line", "", false, "", "", 0},
};

TEST(ParseCommandLine, Table) {
  for (const Case& c : kCases) {
    RenameRequest r;
    const bool ok = parseCommandLine(c.line, r);
    EXPECT_EQ(ok, c.ok) << c.what;
    // After a refusal the request's fields are not compared; the empty names and 0 in those rows
    // are only fillers.
    if (!ok || !c.ok) continue;
    EXPECT_EQ(r.oldName, c.oldName) << c.what;
    EXPECT_EQ(r.newName, c.newName) << c.what;
    EXPECT_EQ(r.crcPosition, c.crcPosition) << c.what;
  }
}

}  // namespace
}  // namespace ovra::crcrename
