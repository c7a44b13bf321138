/*
 * Reads the fields of a sort command and supplies the comparisons the sort runs on.
 * parseSortCommand picks the text or binary parser by type, and makeSortKey turns the accepted
 * fields into a key with its weights and unit count. textBefore and binaryBefore then compare
 * whole records, while textKeyPrefix and binaryKeyPrefix pack the start of a key into a number for
 * quick comparison. Prefixes ignore the direction and can tie, so a caller inverts them for
 * descending order and falls back on the full comparison.
 */
#include "viewer/transform/sort_fields.h"

#include <algorithm>
#include <cstring>

#include "viewer/transform/command_bytes.h"

namespace ovra::viewer::transform {
namespace {

constexpr uint32_t kUnitSizes[5] = {1, 2, 4, 8, 16};

// The text sort's fields after the type: order and table, start, length.
SortParse parseTextFields(const CommandBytes& line, size_t i, SortFields& sortFields) {
  // Starts from the defaults, and each early Ok below keeps those of the fields not reached, so a
  // shortened command is still valid.
  sortFields = SortFields{};
  const char order = line.at(i);
  if (isTerminator(order)) return SortParse::Ok;
  sortFields.descending = lowerAscii(order) == 'd';
  const char table = line.at(i + 1);
  if (table < '1' || table > '8' || line.at(i + 2) != ',') return SortParse::Ok;
  sortFields.sortTable = table - '0';
  i += 3;
  size_t digits = 0;
  const uint32_t start = line.number(i, digits);
  ++i;  // the character after the digits is consumed, whatever it is
  if (start == 0) return SortParse::Ok;
  if (start > kMaxSortRecordBytes) return SortParse::BadFields;
  sortFields.startColumn = start;
  const uint32_t length = line.number(i, digits);
  if (length == 0) return SortParse::Ok;
  if (length > kMaxSortRecordBytes) return SortParse::BadFields;
  sortFields.keyLength = length;
  sortFields.loadTables = true;
  return SortParse::Ok;
}

// The binary sort's fields after the type: size, order and unit, start, length.
SortParse parseBinaryFields(const CommandBytes& line, size_t i, SortFields& sortFields) {
  sortFields = SortFields{};
  sortFields.kind = SortKind::Binary;
  sortFields.keyLength = sortFields.recordSize;
  if (isTerminator(line.at(i))) return SortParse::Ok;
  size_t digits = 0;
  const uint32_t size = line.number(i, digits);
  if (size == 0 || size > kMaxSortRecordBytes) return SortParse::BadFields;
  sortFields.recordSize = sortFields.keyLength = size;
  if (line.at(i) != ',') return SortParse::Ok;
  ++i;
  sortFields.descending = lowerAscii(line.at(i)) == 'd';
  const char unit = line.at(i + 1);
  if (unit < '0' || unit > '4') return SortParse::BadFields;
  sortFields.unitSize = kUnitSizes[unit - '0'];
  sortFields.keyLength = size / sortFields.unitSize;
  if (line.at(i + 2) != ',') return SortParse::Ok;
  i += 3;
  const uint32_t start = line.number(i, digits);
  ++i;
  if (start == 0 || start > size || uint64_t(start) + sortFields.unitSize - 1 > size) return SortParse::BadFields;
  sortFields.startColumn = start;
  const uint32_t length = line.number(i, digits);
  if (length == 0) return SortParse::Ok;
  // start counts bytes from 1 and length counts units; 64 bits keep a large length from wrapping.
  // With size 16, unit 4 and start 9, length 2 ends at byte 16 and is accepted, while 3 would end
  // at 20.
  if (uint64_t(start) + uint64_t(length) * sortFields.unitSize - 1 > size) return SortParse::BadFields;
  sortFields.keyLength = length;
  return SortParse::Ok;
}

// A unit's little-endian value against another's: negative, zero or positive.
int compareUnit(const uint8_t* a, const uint8_t* b, uint32_t unit) {
  // The highest byte comes last in little-endian order, so the scan goes backwards: 00 01 (256)
  // beats FF 00 (255) at k = 1.
  for (uint32_t k = unit; k-- > 0;) {
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
  }
  return 0;
}

}  // namespace

SortParse parseSortCommand(std::string_view fields, SortFields& sortFields) {
  const CommandBytes line(fields);
  size_t next = 0;
  const char type = lowerAscii(line.at(0));
  if ((type != 'a' && type != 'b') || !line.commaWithin(0, 32, next)) return SortParse::BadType;
  return type == 'a' ? parseTextFields(line, next, sortFields) : parseBinaryFields(line, next, sortFields);
}

SortKey makeSortKey(const SortFields& sortFields, const SortTables& tables) {
  SortKey key;
  key.sortFields = sortFields;
  key.weights = tables.weights[sortFields.sortTable - 1];
  key.identity = true;
  // Only a table that maps all 256 bytes to themselves allows textBefore to use memcmp in place of
  // the weights.
  for (int b = 0; b < 256; ++b) key.identity = key.identity && key.weights[b] == b;
  if (sortFields.kind == SortKind::Binary) {
    // Units that would run past the record's end are left out of the key.
    const uint32_t room = (sortFields.recordSize - (sortFields.startColumn - 1)) / sortFields.unitSize;
    // A 10-byte record with 4-byte units from byte 5 has a default length of 10 / 4 = 2, but room
    // for only 6 / 4 = 1 unit.
    key.units = std::min(sortFields.keyLength, room);
  }
  return key;
}

// The length includes the line feed, so a line of 3 bytes is short for column 3: that column holds
// the line feed itself and no key byte.
bool textLineIsShort(const SortKey& key, uint32_t length) { return length <= key.sortFields.startColumn; }

// True when b must go before a, false for equal keys; short lines go first in either direction.
bool textBefore(const SortKey& key, const uint8_t* a, uint32_t lengthA, const uint8_t* b, uint32_t lengthB) {
  const SortFields& s = key.sortFields;
  const bool shortA = textLineIsShort(key, lengthA), shortB = textLineIsShort(key, lengthB);
  if (shortA || shortB) return shortB && !shortA;
  // Key bytes before each line feed, from the key column on.
  const uint32_t keyA = std::min(lengthA - s.startColumn, s.keyLength);
  const uint32_t keyB = std::min(lengthB - s.startColumn, s.keyLength);
  const uint32_t common = std::min(keyA, keyB);
  a += s.startColumn - 1;
  b += s.startColumn - 1;
  if (key.identity) {
    const int c = common ? std::memcmp(a, b, common) : 0;
    if (c != 0) return s.descending ? c < 0 : c > 0;
  } else {
    for (uint32_t k = 0; k < common; ++k) {
      const uint8_t wa = key.weights[a[k]], wb = key.weights[b[k]];
      if (wa != wb) return s.descending ? wb > wa : wb < wa;
    }
  }
  if (common == s.keyLength) return false;
  // A line feed was reached; ascending looks at A's first, descending at B's.
  if (s.descending) return keyB != common;
  // For ab and abc, keyA is 2, keyB 3 and common 2: ascending keeps ab first, descending gives
  // true and puts abc first.
  return keyA != common;
}

bool binaryBefore(const SortKey& key, const uint8_t* a, const uint8_t* b) {
  const uint32_t unit = key.sortFields.unitSize;
  a += key.sortFields.startColumn - 1;
  b += key.sortFields.startColumn - 1;
  for (uint32_t k = 0; k < key.units; ++k, a += unit, b += unit) {
    const int c = compareUnit(a, b, unit);
    if (c != 0) return key.sortFields.descending ? c < 0 : c > 0;
  }
  return false;
}

uint64_t textKeyPrefix(const SortKey& key, const uint8_t* line, uint32_t length) {
  const SortFields& s = key.sortFields;
  if (textLineIsShort(key, length)) return 0;
  const uint32_t n = std::min({length - s.startColumn, s.keyLength, 8u});
  const uint8_t* p = line + s.startColumn - 1;
  uint64_t prefix = 0;
  // Missing key bytes count as 0, so the key ab gives 0x6162000000000000 with an identity table.
  for (uint32_t k = 0; k < 8; ++k) prefix = (prefix << 8) | (k < n ? key.weights[p[k]] : 0u);
  return prefix;
}

uint64_t binaryKeyPrefix(const SortKey& key, const uint8_t* record) {
  const uint32_t unit = key.sortFields.unitSize;
  const uint8_t* p = record + key.sortFields.startColumn - 1;
  if (key.units == 0) return 0;
  // Only the upper half of the first unit fits, bytes 15 down to 8; units with equal upper halves
  // tie.
  if (unit == 16) {
    uint64_t prefix = 0;
    for (uint32_t k = 16; k-- > 8;) prefix = (prefix << 8) | p[k];
    return prefix;
  }
  const uint32_t n = std::min(key.units, 8 / unit);
  uint64_t prefix = 0;
  uint32_t bits = 0;
  for (uint32_t u = 0; u < n; ++u, p += unit) {
    for (uint32_t k = unit; k-- > 0;) prefix = (prefix << 8) | p[k];
    bits += unit * 8;
  }
  // Left-aligns a short key: one 2-byte unit 34 12 becomes 0x1234 and then 0x1234000000000000.
  return bits == 64 ? prefix : prefix << (64 - bits);
}

}  // namespace ovra::viewer::transform
