/*
 * Renames one file, first overwriting the last marker's zeros in the new name with the CRC of the
 * old file's content; a failure in parsing, reading or moving gives the same exit code.
 */
#include "crcrename/crc_rename.h"

#include <memory>
#include <new>

#include "common/crc32.h"
#include "crcrename/command_line.h"

namespace ovra::crcrename {
namespace {

// The CRC-32 of the old file's content, or false when the file cannot be read whole.
bool crcOfFile(platform::FileSystem& files, const std::string& path, uint32_t& crc) {
  std::unique_ptr<uint8_t[]> content(new (std::nothrow) uint8_t[kContentBufferSize]());
  if (!content) return false;
  const auto file = files.open(path, platform::openMode(platform::AccessRead, platform::ShareNone,
                                                        platform::Disposition::OpenExisting,
                                                        platform::FileHint::SequentialScan));
  if (!file) return false;
  uint64_t size = 0;
  // A size of exactly 30,000,000 passes here but then fills the buffer, and the check after the
  // read refuses it.
  if (!file->size(size) || size < 1 || size > kContentBufferSize) return false;
  uint32_t got = 0;
  if (!file->read(content.get(), kContentBufferSize, got) || got == kContentBufferSize) return false;
  crc = crc32(content.get(), got);
  return true;
}

void writeHex(uint32_t value, char* digits) {
  static const char kHex[] = "0123456789ABCDEF";
  // Fills from the last digit back, lowest four bits first, so 0x1A2B becomes "00001A2B".
  for (int i = 7; i >= 0; --i, value >>= 4) digits[i] = kHex[value & 0xF];
}

}  // namespace

int runCrcRename(std::string_view commandLine, platform::FileSystem& files) {
  RenameRequest request;
  if (!parseCommandLine(commandLine, request)) return kExitFailed;
  // Without a marker the old file is not opened here, so its size does not matter to the rename.
  if (request.crcPosition != kNoMarker) {
    uint32_t crc = 0;
    if (!crcOfFile(files, request.oldName, crc)) return kExitFailed;
    writeHex(crc, &request.newName[request.crcPosition]);
  }
  return files.move(request.oldName, request.newName) ? kExitRenamed : kExitFailed;
}

}  // namespace ovra::crcrename
