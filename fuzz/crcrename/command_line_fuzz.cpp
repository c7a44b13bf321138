// Ovcrc's command-line parser on arbitrary bytes: it must never read or write outside its input
// and its names, and a name it accepts must respect the 255-character budget.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "crcrename/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ovra::crcrename;
  RenameRequest r;
  if (parseCommandLine(std::string_view(reinterpret_cast<const char*>(data), size), r)) {
    if (r.oldName.size() > kMaxNameLength || r.newName.size() > kMaxNameLength) std::abort();
    if (r.crcPosition != kNoMarker && r.crcPosition + kCrcDigits > r.newName.size()) std::abort();
  }
  return 0;
}
