/*
 * Turns the heartbeat's raw bytes into a HeartbeatRecord and back; the encoder appends the fields
 * in the order the parser's fixed offsets expect, so both must change together.
 */
#include "common/heartbeat_record.h"

#include "common/byte_reader.h"

namespace ovra {
namespace {

void appendLittle32(std::string& bytes, uint32_t value) {
  uint8_t word[4];
  storeLe32(word, value);
  bytes.append(reinterpret_cast<const char*>(word), sizeof word);
}

}  // namespace

bool parseHeartbeat(const std::string& bytes, HeartbeatRecord& record) {
  // Sixteen bytes cover the fixed fields and the start of the path, so the reads below stay in
  // bounds; a shorter input leaves `record` untouched.
  if (bytes.size() < kMinimumHeartbeat) return false;
  record.system = uint8_t(bytes[kHeartbeatSystem]);
  record.status = uint8_t(bytes[kHeartbeatStatus]);
  record.renameMode = uint8_t(bytes[kHeartbeatRenameMode]);
  ByteReader in(bytes);
  record.processId = in.u32At(kHeartbeatProcessId);
  record.timeStamp = in.u32At(kHeartbeatTimeStamp);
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
  // With the path "C:\" the result is 12 + 3 + 1 = 16 bytes, the least parseHeartbeat accepts.
  bytes += record.path;
  bytes += '\0';
  return bytes;
}

}  // namespace ovra
