#include "viewer/shell/shutdown.h"

#include "viewer/shell/entry_forms.h"
#include "viewer/settings/settings_file.h"

namespace ovra::viewer::shell {

void SaveSettings(Viewer& viewer, platform::Os& os) {
  settings::saveSettingsAtShutdown(os.files, viewer.directory.path(kSettingsFile), viewer.settingsRecord,
                         viewer.settings);
}

void ShutdownViewer(Viewer& viewer, platform::Os& os) {
  if (viewer.shutDown) return;
  viewer.shutDown = true;
  restoreSuspendedRedirection(viewer);
  SaveSettings(viewer, os);

  // What the viewer holds goes back in this order, each piece by its holder: the screen bitmap,
  // the file window, the second screen buffer, the picture, the kept zbar.dat handle, the tick's
  // timer (no tick runs after it) and last the work buffer.
  viewer.screen.frameBuffer.release();
  viewer.fileWindow.reset();
  viewer.screen.backgroundBuffer.release();
  images::releasePicture(viewer.picture);
  viewer.screen.image = screen::ImageLayer{};
  viewer.zbar.zbarHandle.reset();
  viewer.tickTimer.stop();
  viewer.workBuffer.reset();

  os.files.remove(viewer.directory.path(kTranslationFile));
  os.files.remove(viewer.directory.path(kHeartbeatFile));
  viewer.lockFile.reset();
  os.files.remove(viewer.directory.path(kLockFile));
  ztree::releaseZtree(viewer.ztreeClaim, os.files);
  os.files.remove(viewer.directory.path(kSoundProgram));
}

void onSessionEnd(Viewer& viewer, platform::Os& os, SessionEnd end) {
  switch (end) {
    case SessionEnd::Asked: SaveSettings(viewer, os); return;
    case SessionEnd::CalledOff: return;
    case SessionEnd::Ending: ShutdownViewer(viewer, os); return;
  }
}

}  // namespace ovra::viewer::shell
