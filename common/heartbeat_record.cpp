#include "common/heartbeat_record.h"

namespace ovra {
namespace {

uint32_t littleEndian32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = (value << 8) | uint8_t(bytes[offset + i]);
  return value;
}

void appendLittle32(std::string& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(char(uint8_t(value >> (8 * i))));
}

}  // namespace

bool parseHeartbeat(const std::string& bytes, HeartbeatRecord& record) {
  if (bytes.size() < kMinimumHeartbeat) return false;
  record.system = uint8_t(bytes[kHeartbeatSystem]);
  record.status = uint8_t(bytes[kHeartbeatStatus]);
  record.renameMode = uint8_t(bytes[kHeartbeatRenameMode]);
  record.processId = littleEndian32(bytes, kHeartbeatProcessId);
  record.timeStamp = littleEndian32(bytes, kHeartbeatTimeStamp);
  // The path ends at its NUL, which must lie within the bytes read.
  const size_t end = bytes.find('\0', kHeartbeatPath);
  record.pathComplete = end != std::string::npos;
  record.path = record.pathComplete ? bytes.substr(kHeartbeatPath, end - kHeartbeatPath) : std::string();
  return true;
}

std::string encodeHeartbeat(const HeartbeatRecord& record) {
  std::string bytes{'W', char(record.system), char(record.status), char(record.renameMode)};
  appendLittle32(bytes, record.processId);
  appendLittle32(bytes, record.timeStamp);
  bytes += record.path;
  bytes += '\0';
  return bytes;
}

}  // namespace ovra
