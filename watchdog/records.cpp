#include "watchdog/records.h"

#include <algorithm>

namespace ovra::watchdog {
namespace {

uint32_t littleEndian32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = (value << 8) | uint8_t(bytes[offset + i]);
  return value;
}

}  // namespace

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
  bytes.resize(ok ? got : 0);
  return ok;
}

bool parseHeartbeat(const std::string& bytes, Heartbeat& heartbeat) {
  if (bytes.size() < kMinimumHeartbeat) return false;
  heartbeat.system = uint8_t(bytes[1]);
  heartbeat.status = uint8_t(bytes[2]);
  heartbeat.renameMode = uint8_t(bytes[3]);
  heartbeat.processId = littleEndian32(bytes, 4);
  heartbeat.timeStamp = littleEndian32(bytes, 8);
  // The path ends at its NUL, which must lie within the bytes read.
  const size_t end = bytes.find('\0', 12);
  heartbeat.pathComplete = end != std::string::npos;
  heartbeat.path = heartbeat.pathComplete ? bytes.substr(12, end - 12) : std::string();
  return true;
}

std::string storedCommandLine(const std::string& settings) {
  if (settings.size() <= kCommandLineOffset) return std::string();
  const std::string stored = settings.substr(kCommandLineOffset, kMaxCommandLine);
  return stored.substr(0, stored.find('\0'));
}

}  // namespace ovra::watchdog
