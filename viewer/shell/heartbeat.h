#pragma once
// The viewer's side of the heartbeat file Ovra.wdw, which the watchdog reads every 200 ms:
//   0 'W'   1 system ('N' NT families, 'X' Windows 9x)   2 status ('0' idle, '1' in the picture
//   loader)   3 rename mode ('=' or '-')   4..7 process id   8..11 tick count when the status was
//   written   12.. NUL-terminated path ("C:\" at start, else the picture being loaded)

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace ovra::viewer::shell {

constexpr size_t kHeartbeatPathOffset = 12;
constexpr size_t kMaxHeartbeatPath = 500;  // bytes, the NUL included
constexpr size_t kHeartbeatReadSize = 512;

class Heartbeat {
 public:
  Heartbeat(char system, uint32_t processId);

  // Start-up: creates (or empties) the file with the 16-byte idle record.
  bool create(platform::FileSystem& files, const std::string& path, uint32_t tickCount);

  // Around every call of the system picture loader. enter() is false, and the picture must not be
  // loaded, when the path does not fit or the file cannot be written; leave() writes '0' again.
  bool enter(platform::FileSystem& files, const std::string& path, platform::Clock& clock,
             char renameMode, const std::string& picturePath);
  void leave(platform::FileSystem& files, const std::string& path);

  const std::string& bytes() const { return record_; }

 private:
  std::string record_;  // the bytes last written, up to the path's NUL
};

// The picture an earlier viewer was loading when the watchdog killed it (status '1' in the old
// record), or empty.
std::string damagedImagePathFrom(platform::FileSystem& files, const std::string& path);

}  // namespace ovra::viewer::shell
