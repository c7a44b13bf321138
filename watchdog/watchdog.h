#pragma once
// The watchdog's whole logic, driven by its 200 ms timer. It reads the viewer's heartbeat on every
// check; when the viewer stays busy inside a risky call past the limits, it terminates the viewer
// (only if the process really is the Ovra.exe it guards), and after its message loop has ended it
// marks the file being loaded as damaged when asked to, removes the viewer's lock and starts the
// viewer again with the command line the viewer stored.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/os.h"
#include "watchdog/records.h"

namespace ovra::watchdog {

// The pause between the viewer's end and the restart.
constexpr uint32_t kRestartPause = 200;
// How often the wait for the terminated viewer asks for its exit code.
constexpr uint32_t kExitPollInterval = 10;

class Watchdog {
 public:
  // `folder`: the watchdog's current directory, where the viewer it guards lives and where every
  // file it uses is found.
  Watchdog(platform::Os& os, const std::string& folder);

  // Whether there is a viewer to guard: false without a heartbeat of at least 16 bytes.
  bool start();
  // One timer check. False when the watchdog's window must go: the viewer ended normally, asked
  // the watchdog to end, or was killed (then killed() is true and restart() follows).
  bool check();
  bool killed() const { return killed_; }
  // After the message loop of a killed viewer: wait for its end, rename, unlock, start it again.
  void restart();

  const std::string& viewerPath() const { return viewerPath_; }

 private:
  void kill(const HeartbeatRecord& heartbeat);
  bool isGuardedViewer(uint32_t processId, platform::Process& process) const;
  void waitForEnd(platform::Process& process);
  void pause(uint32_t milliseconds);

  platform::Os& os_;
  std::string viewerPath_;  // the full path of Ovra.exe in the folder
  bool armed_ = false;      // a busy status has been seen
  uint8_t busyChecks_ = 0;  // checks since then; one byte, as the limits need no more
  bool killed_ = false;
  std::unique_ptr<platform::Process> viewer_;  // held from its termination to its end
  bool renameDamaged_ = false;
  std::u16string damagedPath_, damagedNewName_;
};

}  // namespace ovra::watchdog
