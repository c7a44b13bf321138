/*
 * Checks the parts a sort is built from, without running one: the parsing of the command's fields
 * into SortFields, the comparisons made through a SortKey, and the reading of weight tables from
 * text. The comparison tests reset the tables first and then build the key from fields and tables.
 * Both comparison functions answer whether their second record goes before their first, so false
 * covers equal keys as well.
 */
#include "viewer/transform/sort_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ovra::viewer::transform {
namespace {

// The expected outcome of one command. When the parse is refused the remaining members are not
// compared, so their values in such rows have no effect.
struct Expect {
  SortParse parse;
  SortKind kind;
  bool descending;
  int table;
  uint32_t start, length, size, unit;
  // True in the rows that give a table digit, a start and a key length; a missing or zero number
  // leaves it false.
  bool loadTables;
};

TEST(SortCommand, FieldsOfBothKinds) {
  const SortParse ok = SortParse::Ok, bad = SortParse::BadFields;
  const SortKind t = SortKind::Text, b = SortKind::Binary;
  // In the binary rows the digit after the direction letter doubles the unit: 0 is 1 byte, 3 is 8
  // and 4 is 16. A missing length becomes record size / unit size whatever the start, so
  // "b,128,a4,17," gives 128 / 16 = 8. A given length must fit: 4-byte units from column 57 in a
  // 64-byte record allow two, from column 61 just one.
  struct Case {
    std::string_view fields;  // after "Qsort,"
    Expect e;
  } cases[] = {
      {"a,a1,17,8,\r", {ok, t, false, 1, 17, 8, 64, 1, true}},
      {"ascii,D2,3,4\r", {ok, t, true, 2, 3, 4, 64, 1, true}},
      {"a,\r", {ok, t, false, 1, 1, 16384, 64, 1, false}},
      {"a,d9,5,5\r", {ok, t, true, 1, 1, 16384, 64, 1, false}},     // 9 is no table digit
      {"a,a1x17,8\r", {ok, t, false, 1, 1, 16384, 64, 1, false}},   // no comma after the digit
      {"a,a3,17\r", {ok, t, false, 3, 17, 16384, 64, 1, false}},    // no length: no Ovra.stb
      {"a,a3,0,8\r", {ok, t, false, 3, 1, 16384, 64, 1, false}},
      {"a,a1,16385,8\r", {bad, t, false, 1, 1, 16384, 64, 1, false}},
      {"a,a1,1,16385\r", {bad, t, false, 1, 1, 16384, 64, 1, false}},
      {"a,a1,99999999999999999999,1\r", {bad, t, false, 1, 1, 16384, 64, 1, false}},
      {"a,a1,1,4294967297\r", {bad, t, false, 1, 1, 16384, 64, 1, false}},  // would wrap to 1
      {"b,\r", {ok, b, false, 1, 1, 64, 64, 1, false}},
      {"b,79,a0,71,7\r", {ok, b, false, 1, 71, 7, 79, 1, false}},
      {"b,165,d3,2,5,\r", {ok, b, true, 1, 2, 5, 165, 8, false}},
      {"b,128,a2\r", {ok, b, false, 1, 1, 32, 128, 4, false}},
      {"b,128;a2\r", {ok, b, false, 1, 1, 128, 128, 1, false}},
      {"b,128,a4,17,\r", {ok, b, false, 1, 17, 8, 128, 16, false}},
      {"b,0,a0\r", {bad, b, false, 1, 1, 64, 64, 1, false}},
      {"b,16385,a0\r", {bad, b, false, 1, 1, 64, 64, 1, false}},
      {"b,64,a5,1\r", {bad, b, false, 1, 1, 64, 64, 1, false}},
      {"b,64,a0,65\r", {bad, b, false, 1, 1, 64, 64, 1, false}},
      {"b,64,a2,62,1\r", {bad, b, false, 1, 1, 64, 64, 1, false}},  // the unit passes the end
      {"b,64,a2,61,2\r", {bad, b, false, 1, 1, 64, 64, 1, false}},
      {"b,64,a2,57,2\r", {ok, b, false, 1, 57, 2, 64, 4, false}},
      {"b,64,a0,\r", {bad, b, false, 1, 1, 64, 64, 1, false}},      // start 0
      {"c,a1\r", {SortParse::BadType, t, false, 1, 1, 16384, 64, 1, false}},
      {"abcdefghijklmnopqrstuvwxyzabcdefgh,a1\r", {SortParse::BadType, t, false, 1, 1, 16384, 64, 1, false}},
      {"a\r,a1", {SortParse::BadType, t, false, 1, 1, 16384, 64, 1, false}},
      {std::string_view("a\0,a1", 5), {SortParse::BadType, t, false, 1, 1, 16384, 64, 1, false}},
  };
  for (const Case& c : cases) {
    // New fields for each command, so nothing carries over from the row before.
    SortFields s;
    const SortParse parse = parseSortCommand(c.fields, s);
    EXPECT_EQ(parse, c.e.parse) << c.fields;
    // Both sides are tested because a wrong verdict is already reported above, and comparing the
    // fields would only add noise.
    if (parse != SortParse::Ok || c.e.parse != SortParse::Ok) continue;
    EXPECT_EQ(s.kind, c.e.kind) << c.fields;
    EXPECT_EQ(s.descending, c.e.descending) << c.fields;
    EXPECT_EQ(s.startColumn, c.e.start) << c.fields;
    EXPECT_EQ(s.keyLength, c.e.length) << c.fields;
    EXPECT_EQ(s.loadTables, c.e.loadTables) << c.fields;
    // The table belongs to text sorts, the record and unit size to binary ones; the 64 and 1 in
    // the text rows are therefore not checked.
    if (s.kind == SortKind::Text) {
      EXPECT_EQ(s.sortTable, c.e.table) << c.fields;
    } else {
      EXPECT_EQ(s.recordSize, c.e.size) << c.fields;
      EXPECT_EQ(s.unitSize, c.e.unit) << c.fields;
    }
  }
}

TEST(SortCommand, TextOrderOfShortLinesPrefixesAndLineEnds) {
  SortTables tables;
  resetSortTables(tables);
  struct Case {
    bool descending;
    uint32_t start;
    std::string a, b;
    // True when b has to move in front of a. Equal lines expect false in both directions, or a
    // stable sort would swap them.
    bool bFirst;
  } cases[] = {
      {false, 1, "ab\n", "a\n", true},     // a prefix goes first ascending
      {true, 1, "ab\n", "a\n", false},     // and after descending
      {true, 1, "a\n", "ab\n", true},
      {false, 3, "xyz\n", "x\n", true},    // a line ending before the key column goes first
      {true, 3, "xyz\n", "x\n", true},     // in both orders
      {true, 3, "x\n", "\n", false},       // two such lines keep their order
      {false, 1, "b\r\n", "b\n", true},    // the carriage return is an ordinary byte
      {false, 1, "same\n", "same\n", false},
      {true, 1, "same\n", "same\n", false},
  };
  for (const Case& c : cases) {
    SortFields s;
    // The key length stays at its default, so these short lines are compared up to their line
    // feeds.
    s.descending = c.descending;
    s.startColumn = c.start;
    const SortKey key = makeSortKey(s, tables);
    // The lengths passed include the line feed. For "b\r\n" against "b\n" the first bytes tie; at
    // column 2 the second line ends while the first has a carriage return, so the second goes
    // first.
    EXPECT_EQ(textBefore(key, reinterpret_cast<const uint8_t*>(c.a.data()), uint32_t(c.a.size()),
                         reinterpret_cast<const uint8_t*>(c.b.data()), uint32_t(c.b.size())),
              c.bFirst)
        << c.a << " / " << c.b << (c.descending ? " descending" : "");
  }
}

TEST(SortCommand, BinaryUnitsAreLittleEndian) {
  SortFields s;
  s.kind = SortKind::Binary;
  s.recordSize = 2;
  s.unitSize = 2;
  s.keyLength = 1;
  SortTables tables;
  resetSortTables(tables);
  const SortKey key = makeSortKey(s, tables);
  // As little-endian words these are 256 and 255. Comparing from the first byte would turn the
  // order round, since 0x00 is below 0xFF.
  const uint8_t larger[] = {0x00, 0x01}, smaller[] = {0xFF, 0x00};
  EXPECT_TRUE(binaryBefore(key, larger, smaller));
  EXPECT_FALSE(binaryBefore(key, smaller, larger));
  // The prefix has to rank records as the full comparison does.
  EXPECT_LT(binaryKeyPrefix(key, smaller), binaryKeyPrefix(key, larger));
}

TEST(SortTablesFile, ValuesFillTablesInOrderAndStopAtAnotherShape) {
  SortTables t;
  resetSortTables(t);
  // The comment line gives no value. 065 becomes the weight of byte 0, and 300 is stored in one
  // byte as 300 - 256 = 44.
  std::string stb = "; comment\n065 A\n300 wraps to 44\r\n";
  // These 254 lines fill bytes 2 to 255 and complete the first table, so the next value starts the
  // second.
  for (int i = 2; i < 256; ++i) stb += "001 x\n";
  // "12 short" lacks a third digit and ends the reading, so the 009 behind it is not stored. The
  // count is 2 + 254 + 1 = 257.
  stb += "007 table 2, byte 0\n12 short\n009 not read\n";
  EXPECT_EQ(parseSortTables(reinterpret_cast<const uint8_t*>(stb.data()), stb.size(), t), 257u);
  EXPECT_EQ(t.weights[0][0], 65);
  EXPECT_EQ(t.weights[0][1], 44);
  EXPECT_EQ(t.weights[0][255], 1);
  EXPECT_EQ(t.weights[1][0], 7);
  EXPECT_EQ(t.weights[1][1], 1);  // still the identity
  EXPECT_EQ(t.weights[7][200], 200);

  std::string full;
  // More values than there is room for: seven tables of 256 take 1792, and the other 208 lines
  // must not spill into the eighth.
  for (int i = 0; i < 2000; ++i) full += "003 \n";
  resetSortTables(t);
  EXPECT_EQ(parseSortTables(reinterpret_cast<const uint8_t*>(full.data()), full.size(), t), 1792u);
  EXPECT_EQ(t.weights[6][255], 3);
  EXPECT_EQ(t.weights[7][0], 0);  // table 8 stays the identity
  EXPECT_EQ(t.weights[7][255], 255);
}

}  // namespace
}  // namespace ovra::viewer::transform
