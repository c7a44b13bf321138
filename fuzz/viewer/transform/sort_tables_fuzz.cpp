// Ovra.stb as a user may leave it: the reader stays inside the bytes, takes at most 1,792 values
// and never touches table 8, which must stay the identity.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fake/memory_file_system.h"
#include "viewer/transform/sort_tables.h"

using namespace ovra::viewer::transform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SortTables tables;
  resetSortTables(tables);
  if (parseSortTables(data, size, tables) > kLoadableSortValues) std::abort();
  ovra::platform::MemoryFileSystem files;
  files.files["Ovra.stb"] = std::string(reinterpret_cast<const char*>(data), size);
  loadSortTables(files, "Ovra.stb", tables);
  for (int b = 0; b < 256; ++b) {
    if (tables.weights[7][b] != b) std::abort();
  }
  return 0;
}
