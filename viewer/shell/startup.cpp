#include "viewer/shell/startup.h"

#include <new>

#include "viewer/screen/color_file.h"
#include "viewer/shell/pane_commands.h"
#include "viewer/settings/settings_file.h"
#include "viewer/shell/shell_commands.h"
#include "viewer/shell/window_layout.h"
#include "viewer/shell/ztree_duties.h"

namespace ovra::viewer::shell {
namespace {

using platform::AccessReadWrite;
using platform::Disposition;
using platform::openMode;

// Ovra.flg, kept open without write sharing: a second viewer in this folder cannot open it. Its
// only byte is the sound control byte, 0 at start.
bool takeLock(Viewer& v, platform::FileSystem& files) {
  v.lockFile = files.open(v.directory.path(kLockFile), openMode(AccessReadWrite, platform::ShareRead, Disposition::OpenAlways));
  if (!v.lockFile) return false;
  const uint8_t soundControl = 0;
  uint32_t done = 0;
  return v.lockFile->write(&soundControl, 1, done) && v.lockFile->truncateHere();
}

bool osFamilyOf(platform::ThisProcess& self, OsFamily& family) {
  uint32_t platformId = 0, major = 0;
  if (!self.version(platformId, major)) return false;
  if (platformId == platform::kPlatformWindows) family = OsFamily::Win9x;
  else if (platformId == platform::kPlatformNt) family = major == 5 ? OsFamily::Nt5 : OsFamily::NtOther;
  else return false;
  return true;
}

std::unique_ptr<uint8_t[]> allocateZeroed(uint32_t size) { return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]()); }

// Writes a companion program out of the viewer's resources. A failure is not reported: a copy
// still running from an earlier viewer cannot be overwritten, and it is simply used again.
void writeCompanion(platform::FileSystem& files, platform::ThisProcess& self, int resource,
                    const std::string& path) {
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!self.dataResource(resource, data, size)) return;
  auto file = files.open(path, openMode(AccessReadWrite, platform::ShareReadWrite, Disposition::OpenAlways));
  if (!file || !file->truncateHere()) return;
  uint32_t done = 0;
  file->write(data, uint32_t(size), done);
}

void startWatchdog(Viewer& v, platform::Os& os, platform::ThisProcess& self) {
  const std::string program = v.directory.path(kWatchdogProgram);
  writeCompanion(os.files, self, kWatchdogResource, program);
  platform::StartRequest request;
  request.applicationName = program;
  request.currentDirectory = v.directory.folder;
  os.processes.start(request);  // a watchdog that cannot start is not reported
  writeCompanion(os.files, self, kSoundPlayerResource, v.directory.path(kSoundProgram));
  // Kept for the sound step, which writes the player out again when it has gone.
  self.dataResource(kSoundPlayerResource, v.sound.playerImage, v.sound.playerImageSize);
}

// The stored settings: none (built-in state), too short (deleted, start fails), or applied.
std::optional<StartStage> loadSettings(Viewer& v, platform::FileSystem& files, std::string_view commandLine) {
  switch (settings::loadSettingsAtStart(files, v.directory.path(kSettingsFile), commandLine, v.settingsRecord)) {
    case settings::SettingsAtStart::Missing: return std::nullopt;
    case settings::SettingsAtStart::TooShort: return StartStage::ShortIni;
    case settings::SettingsAtStart::Loaded: break;
  }
  if (settings::applySettings(v.settingsRecord, v.settings) != settings::SettingsField::All) return StartStage::BadIni;
  useSettings(v);
  return std::nullopt;
}

std::optional<StartStage> runSteps(Viewer& v, platform::Os& os, platform::ThisProcess& self,
                                   std::string_view commandLine, uint32_t desktopColorRef) {
  if (!v.directory.setFromModulePath(self.modulePath())) return StartStage::Window;
  if (!takeLock(v, os.files)) return StartStage::Busy;
  if (!ztree::startZbarLink(v.zbar, os.files, v.directory.path(kZbarFile))) return StartStage::Busy;
  if (!osFamilyOf(self, v.osFamily)) return StartStage::OsCheck;
  v.switches = settings::scanSwitches(commandLine);
  // Remote mode follows the zbar.dat of the ZTree folder given (or of this one) without a ZTree
  // window; its drive letters are remapped.
  if (!v.switches.driveRemap.empty()) {
    v.zbar.driveMap = v.switches.driveRemap;
    v.zbar.zbarPath = (v.switches.ztreeDirectory.empty() ? v.directory.folder : v.switches.ztreeDirectory) + kZbarFile;
  }
  v.tick.minimizeCountdown = v.switches.startMinimized ? 4 : 0;

  v.workBuffer = allocateZeroed(viewing::kWorkBufferBytes);
  if (!v.workBuffer) return StartStage::Memory;
  v.fileWindow = allocateZeroed(viewing::kFileWindowBytes);
  if (!v.fileWindow) return StartStage::Memory;

  const std::string heartbeatPath = v.directory.path(kHeartbeatFile);
  v.damagedImagePath = damagedImagePathFrom(os.files, heartbeatPath);
  self.suppressCriticalErrorDialogs();
  self.setPriority(v.switches.priorityUp);
  v.keys.priorityNormal = v.switches.priorityUp;
  v.heartbeat = std::make_unique<Heartbeat>(v.osFamily == OsFamily::Win9x ? 'X' : 'N', self.processId());
  if (!v.heartbeat->create(os.files, heartbeatPath, os.clock.tickCount())) return StartStage::NoHeartbeat;
  startWatchdog(v, os, self);

  screen::loadColorFile(os.files, v.directory.path(kColorFile), v.screen.colors);  // a missing file keeps the built-in schemes
  screen::selectFont(v.screen, "0512");
  screen::readFontFile(os.files, v.directory.path(kFontFile), v.screen.glyphs);
  if (auto failed = loadSettings(v, os.files, commandLine)) return failed;
  if (!layoutScreenFromSettings(v, desktopColorRef)) return StartStage::Layout;
  openBeginnersPageIfAsked(v);
  return std::nullopt;
}

}  // namespace

bool startTickTimer(Viewer& viewer, platform::Timers& timers) {
  viewer.tickTimer = platform::Timer::start(timers, kTickTimerId, kTickMilliseconds);
  return viewer.tickTimer.running();
}

std::optional<StartStage> StartViewer(Viewer& viewer, platform::Os& os, platform::ThisProcess& self,
                                      std::string_view commandLine, uint32_t desktopColorRef) {
  const auto failed = runSteps(viewer, os, self, commandLine, desktopColorRef);
  if (!failed) {
    os.files.remove(viewer.directory.path(kFailFile));
    startZtreeDuties(viewer);
    return std::nullopt;
  }
  // The later failures also end a watchdog that was already started.
  if (*failed == StartStage::OsCheck || *failed == StartStage::ShortIni || *failed == StartStage::BadIni ||
      *failed == StartStage::Layout)
    os.files.remove(viewer.directory.path(kHeartbeatFile));
  writeFailReport(os.files, viewer.directory.path(kFailFile), *failed);
  return failed;
}

}  // namespace ovra::viewer::shell
