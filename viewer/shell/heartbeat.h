#pragma once
// The viewer's side of the heartbeat file Ovra.wdw (layout in common/heartbeat_record.h), which
// its watchdog reads every 200 ms.

#include <cstdint>
#include <string>

#include "common/heartbeat_record.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace ovra::viewer::shell {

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

 private:
  HeartbeatRecord record_;  // as last written
};

// The picture an earlier viewer was loading when the watchdog killed it (status '1' in the old
// record), or empty.
std::string damagedImagePathFrom(platform::FileSystem& files, const std::string& path);

}  // namespace ovra::viewer::shell
