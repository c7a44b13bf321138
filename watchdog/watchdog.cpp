#include "watchdog/watchdog.h"

#include <algorithm>

#include "common/ascii_case.h"
#include "watchdog/damaged_name.h"
#include "watchdog/timing.h"

namespace ovra::watchdog {
namespace {

bool readHeartbeat(platform::FileSystem& files, HeartbeatRecord& heartbeat) {
  std::string bytes;
  return readSharedFile(files, kHeartbeatFile, bytes) && parseHeartbeat(bytes, heartbeat);
}

bool isBusy(uint8_t status) { return status >= '1' && status <= '5'; }

}  // namespace

Watchdog::Watchdog(platform::Os& os, const std::string& folder)
    : os_(os), viewerPath_(folder) {
  if (viewerPath_.empty() || viewerPath_.back() != '\\') viewerPath_ += '\\';
  viewerPath_ += kViewerProgram;
}

bool Watchdog::start() {
  HeartbeatRecord heartbeat;
  return readHeartbeat(os_.files, heartbeat);
}

bool Watchdog::check() {
  if (killed_) return false;
  ++busyChecks_;
  HeartbeatRecord heartbeat;
  if (!readHeartbeat(os_.files, heartbeat)) return false;  // the viewer has shut down
  if (!armed_) {
    busyChecks_ = 0;
    if (heartbeat.status == '0') return true;
    if (!isBusy(heartbeat.status)) return false;  // a request to end
    armed_ = true;
    return true;
  }
  if (heartbeat.status == '0') {
    armed_ = false;
    busyChecks_ = 0;
    return true;
  }
  const BusyLimits limits = busyLimitsFor(heartbeat.renameMode, heartbeat.system);
  const uint32_t elapsed = os_.clock.tickCount() - heartbeat.timeStamp;
  if (busyChecks_ <= limits.checks || elapsed < limits.milliseconds) return true;
  kill(heartbeat);
  return false;
}

void Watchdog::kill(const HeartbeatRecord& heartbeat) {
  // A process id may by now name another program: only the guarded viewer is terminated.
  auto process = os_.processes.open(heartbeat.processId, platform::ProcessAccess::Control);
  if (process && isGuardedViewer(heartbeat.processId, *process) && process->terminate(0)) {
    viewer_ = std::move(process);
  }
  renameDamaged_ = heartbeat.renameMode != '=' && heartbeat.pathComplete && !heartbeat.path.empty() &&
                   os_.codePages.utf8ToUtf16(heartbeat.path, damagedPath_);
  if (renameDamaged_) damagedNewName_ = damagedName(damagedPath_);
  killed_ = true;
}

bool Watchdog::isGuardedViewer(uint32_t processId, platform::Process& process) const {
  std::string executable;
  if (process.executablePath(executable)) return equalsNoCase(executable, viewerPath_);
  // Without the module path (Windows 9x has no psapi) the snapshot names the executable; only a
  // full path there can confirm the folder, a bare file name (the NT family) cannot.
  std::vector<platform::ProcessEntry> running;
  if (!os_.processes.snapshot(running)) return false;
  return std::any_of(running.begin(), running.end(), [&](const platform::ProcessEntry& p) {
    return p.processId == processId && equalsNoCase(p.executable, viewerPath_);
  });
}

void Watchdog::restart() {
  if (!killed_) return;
  if (viewer_) waitForEnd(*viewer_);
  viewer_.reset();
  pause(kRestartPause);
  if (renameDamaged_) os_.files.moveWide(damagedPath_, damagedNewName_);
  os_.files.remove(kLockFile);  // the killed viewer had no chance to remove its lock
  std::string settings;
  if (!readSharedFile(os_.files, kSettingsFile, settings)) return;
  platform::StartRequest request;
  request.commandLine = storedCommandLine(settings);
  if (request.commandLine.empty()) return;  // settings only: no viewer asked to be restarted
  // Whatever the stored line names first, the program started is the viewer of this folder.
  request.applicationName = viewerPath_;
  os_.processes.start(request);
}

void Watchdog::waitForEnd(platform::Process& process) {
  uint32_t code = platform::kStillActive;
  while (process.exitCode(code) && code == platform::kStillActive) os_.clock.sleep(kExitPollInterval);
}

void Watchdog::pause(uint32_t milliseconds) {
  const uint32_t begin = os_.clock.tickCount();
  for (uint32_t passed = 0; passed < milliseconds; passed = os_.clock.tickCount() - begin)
    os_.clock.sleep(milliseconds - passed);
}

}  // namespace ovra::watchdog
