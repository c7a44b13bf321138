#pragma once
// The heartbeat record in Ovra.wdw (integers little-endian):
//   0 'W'   1 system ('N' NT families, 'X' Windows 9x)   2 status ('0' idle, '1' to '5' busy inside
//   a risky call)   3 rename mode ('=' or '-')   4..7 the viewer's process id   8..11 tick count when
//   the busy status was written   12.. NUL-terminated path ("C:\" at start, else the picture loaded)

#include <cstddef>
#include <cstdint>
#include <string>

namespace ovra {

constexpr size_t kHeartbeatSystem = 1;
constexpr size_t kHeartbeatStatus = 2;
constexpr size_t kHeartbeatRenameMode = 3;
constexpr size_t kHeartbeatProcessId = 4;
constexpr size_t kHeartbeatTimeStamp = 8;
constexpr size_t kHeartbeatPath = 12;

constexpr size_t kMinimumHeartbeat = 16;       // the record written at start; shorter means none
constexpr uint32_t kHeartbeatReadSize = 512;   // both sides read at most this much
constexpr size_t kMaxHeartbeatPath = 500;      // the path with its NUL

struct HeartbeatRecord {
  uint8_t system = 0;
  uint8_t status = 0;
  uint8_t renameMode = 0;
  uint32_t processId = 0;
  uint32_t timeStamp = 0;
  std::string path;           // without its NUL
  bool pathComplete = false;  // false when no NUL ends the path within the bytes read
};

// False when the record is shorter than kMinimumHeartbeat bytes.
bool parseHeartbeat(const std::string& bytes, HeartbeatRecord& record);

// The record's bytes up to and including the path's NUL.
std::string encodeHeartbeat(const HeartbeatRecord& record);

}  // namespace ovra
