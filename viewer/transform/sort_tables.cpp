/*
 * Fills the weight tables of the text sort. The reset gives each byte its own value as weight; the
 * loader reads the file into a buffer and hands the bytes that arrived to the parser. The parser
 * overwrites entries in place and leaves the others as they were, so the reset has to run first.
 */
#include "viewer/transform/sort_tables.h"

#include <vector>

namespace ovra::viewer::transform {

void resetSortTables(SortTables& tables) {
  for (auto& table : tables.weights) {
    for (int b = 0; b < 256; ++b) table[b] = uint8_t(b);
  }
}

size_t parseSortTables(const uint8_t* data, size_t size, SortTables& tables) {
  auto digit = [](uint8_t c) { return c >= '0' && c <= '9'; };
  size_t values = 0;
  size_t line = 0;
  while (line < size && values < kLoadableSortValues) {
    size_t end = line;
    while (end < size && data[end] != '\n') ++end;
    if (data[line] != ';') {
      if (end - line < 4 || !digit(data[line]) || !digit(data[line + 1]) || !digit(data[line + 2]) ||
          data[line + 3] != ' ') {
        break;
      }
      const unsigned value = unsigned(data[line] - '0') * 100 + unsigned(data[line + 1] - '0') * 10 +
                             unsigned(data[line + 2] - '0');
      // Values fill the tables in order: the 257th (values is 256) goes to weights[1][0], and a
      // line of 300 is stored as 44.
      tables.weights[values / 256][values % 256] = uint8_t(value % 256);
      ++values;
    }
    line = end + 1;
  }
  return values;
}

void loadSortTables(platform::FileSystem& files, const std::string& path, SortTables& tables) {
  auto file = files.open(path, platform::openMode(platform::AccessRead, platform::ShareRead,
                                                  platform::Disposition::OpenExisting));
  if (!file) return;
  std::vector<uint8_t> data(kSortTableFileBytes);
  uint32_t done = 0;
  if (!file->read(data.data(), uint32_t(data.size()), done)) return;
  parseSortTables(data.data(), done, tables);
}

}  // namespace ovra::viewer::transform
