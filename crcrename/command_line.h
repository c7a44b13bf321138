#pragma once
// The command line of Ovcrc: program name, old name, new name. In the new name each %c or %C
// marker stands for the file's CRC-32 as eight hexadecimal digits; the last marker receives it.

#include <cstddef>
#include <string>
#include <string_view>

namespace ovra::crcrename {

// Names live in 256-byte buffers with their terminating NUL.
constexpr size_t kNameBudget = 256;
constexpr size_t kMaxNameLength = kNameBudget - 1;
constexpr size_t kCrcDigits = 8;
constexpr size_t kNoMarker = std::string::npos;

struct RenameRequest {
  std::string oldName;
  std::string newName;           // each marker already replaced by "00000000"
  size_t crcPosition = kNoMarker;  // where the last marker's digits start in newName
};

// False for every malformed command line. The line ends at its first NUL, as the system's does.
bool parseCommandLine(std::string_view line, RenameRequest& request);

}  // namespace ovra::crcrename
