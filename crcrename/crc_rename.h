#pragma once
// Ovcrc's whole job: parse the command line, put the file's CRC-32 into the new name when it
// carries a marker, and rename. The result is only the exit code.

#include <cstdint>
#include <string_view>

#include "platform/file_system.h"

namespace ovra::crcrename {

constexpr int kExitRenamed = 0;
constexpr int kExitFailed = 1;

// The content buffer holds 30,000,000 bytes; a read that fills it means the file is too large, so
// files of 1 to 29,999,999 bytes can be summed.
constexpr uint32_t kContentBufferSize = 30'000'000;

int runCrcRename(std::string_view commandLine, platform::FileSystem& files);

}  // namespace ovra::crcrename
