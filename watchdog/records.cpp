/*
 * Fetches a shared file's leading bytes in a single read, and cuts the command line out of
 * settings bytes fetched that way.
 */
#include "watchdog/records.h"

#include <algorithm>

namespace ovra::watchdog {
bool readSharedFile(platform::FileSystem& files, const std::string& name, std::string& bytes) {
  platform::OpenMode mode;
  mode.access = platform::AccessReadWrite;
  mode.share = platform::ShareReadWrite;
  mode.disposition = platform::Disposition::OpenExisting;
  mode.hint = platform::FileHint::SequentialScan;
  bytes.clear();
  const auto file = files.open(name, mode);
  if (!file) return false;
  bytes.resize(kRecordBufferSize);
  uint32_t got = 0;
  const bool ok = file->read(&bytes[0], kRecordBufferSize, got);
  // The length shrinks to the bytes actually read, so size checks don't count the buffer's zero
  // padding.
  bytes.resize(ok ? got : 0);
  return ok;
}

std::string storedCommandLine(const std::string& settings) {
  if (settings.size() <= kCommandLineOffset) return std::string();
  const std::string stored = settings.substr(kCommandLineOffset, kMaxCommandLine);
  // Without a NUL, find yields npos and substr keeps the whole piece.
  return stored.substr(0, stored.find('\0'));
}

}  // namespace ovra::watchdog
