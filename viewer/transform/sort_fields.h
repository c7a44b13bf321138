#pragma once
// What a Qsort command asks for, read from its command line, and the order of two records under it.

#include <cstdint>
#include <string_view>

#include "viewer/transform/sort_tables.h"

namespace ovra::viewer::transform {

constexpr uint32_t kMaxSortRecordBytes = 16'384;  // longest text line and largest binary record

enum class SortKind : uint8_t { Text, Binary };

struct SortFields {
  SortKind kind = SortKind::Text;
  bool descending = false;
  int sortTable = 1;          // text: 1 to 8
  uint32_t startColumn = 1;   // text: column of the key; binary: byte position in the record
  uint32_t keyLength = 16'384;  // text: characters; binary: units
  uint32_t recordSize = 64;   // binary
  uint32_t unitSize = 1;      // binary: 1, 2, 4, 8 or 16
  bool loadTables = false;    // text: a valid length field was given, so Ovra.stb applies
};

enum class SortParse : uint8_t {
  Ok,
  BadType,    // "Sort type has to be "a" or "b"."
  BadFields,  // the kind's syntax message
};

// Reads the fields after "Qsort," (the type field first). The tables are not loaded here: the
// caller loads Ovra.stb when `loadTables` is set.
SortParse parseSortCommand(std::string_view fields, SortFields& sortFields);

// The key as the comparison sees it, prepared once per sort.
struct SortKey {
  SortFields sortFields;
  const uint8_t* weights = nullptr;  // text: the table in use
  bool identity = false;             // text: the table is the identity (byte order)
  uint32_t units = 0;                // binary: units of the key inside the record
};

SortKey makeSortKey(const SortFields& sortFields, const SortTables& tables);

// True when record `b` goes before record `a` (a is the one earlier in the file, so equal keys keep
// their order). Text records are lines that end with their line feed; lengths include it.
bool textBefore(const SortKey& key, const uint8_t* a, uint32_t lengthA, const uint8_t* b, uint32_t lengthB);
bool binaryBefore(const SortKey& key, const uint8_t* a, const uint8_t* b);

// The first eight key bytes (weights for text, the leading units for binary) as one number that
// orders like the key: when two records' prefixes differ, the smaller comes first in ascending
// order; equal prefixes need the full comparison. A text line that ends before its key column
// sorts before all others and is flagged apart.
uint64_t textKeyPrefix(const SortKey& key, const uint8_t* line, uint32_t length);
bool textLineIsShort(const SortKey& key, uint32_t length);
uint64_t binaryKeyPrefix(const SortKey& key, const uint8_t* record);

}  // namespace ovra::viewer::transform
