#include "viewer/shell/shutdown.h"

#include "viewer/shell/entry_forms.h"
#include "viewer/shell/owned_resources.h"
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

  if (viewer.owned & kOwnsScreenBitmap) viewer.screen.frameBuffer.release();
  if (viewer.owned & kOwnsFileWindow) viewer.fileWindow.reset();
  if (viewer.owned & kOwnsSecondScreenBuffer) viewer.screen.backgroundBuffer.release();
  if (viewer.owned & kOwnsWorkBuffer) viewer.workBuffer.reset();
  viewer.owned &= ~uint32_t(kOwnsScreenBitmap | kOwnsFileWindow | kOwnsSecondScreenBuffer | kOwnsWorkBuffer | kOwnsTimer);
  if (os.heap) images::releasePicture(viewer.picture, *os.heap);
  viewer.screen.image = screen::ImageLayer{};

  os.files.remove(viewer.directory.path(kTranslationFile));
  os.files.remove(viewer.directory.path(kHeartbeatFile));
  viewer.lockFile.reset();
  os.files.remove(viewer.directory.path(kLockFile));
  os.files.remove(viewer.directory.path(kSoundProgram));
  ztree::releaseZtree(viewer.ztreeClaim, os.files);
}

}  // namespace ovra::viewer::shell
