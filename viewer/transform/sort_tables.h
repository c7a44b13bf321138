#pragma once
// The eight byte-weight tables of the text sort. All start as the identity; tables 1 to 7 can be
// loaded from Ovra.stb, table 8 always stays the identity.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace ovra::viewer::transform {

constexpr int kSortTableCount = 8;
constexpr size_t kSortTableFileBytes = 50'000;  // only this much of Ovra.stb is read
constexpr size_t kLoadableSortValues = 7 * 256;

struct SortTables {
  uint8_t weights[kSortTableCount][256];
};

void resetSortTables(SortTables& tables);

// Ovra.stb: lines separated by line feeds; a line beginning with ";" is a comment; every other line
// holds three decimal digits and a space, the weight (modulo 256) of the next byte value, table 1's
// 256 values first. Loading stops at the first line of another shape, after 1,792 values or at the
// end of the data; what was read stays, the rest keeps the identity. Returns the values taken.
size_t parseSortTables(const uint8_t* data, size_t size, SortTables& tables);

// Reads Ovra.stb from its path into tables 1 to 7; a missing or unreadable file changes nothing.
void loadSortTables(platform::FileSystem& files, const std::string& path, SortTables& tables);

}  // namespace ovra::viewer::transform
