#pragma once
// The orderly end of the viewer: settings saved, everything it holds released, and the files that
// only a running viewer needs deleted.

#include "platform/os.h"
#include "viewer/shell/viewer.h"

namespace ovra::viewer::shell {

// Saves the settings: Ovra.ini then holds exactly the 32-byte record (no command line for the
// watchdog to restart). Used alone when the session ends, since the window then stays.
void SaveSettings(Viewer& viewer, platform::Os& os);

// SaveSettings, then releases the buffers, the picture, the zbar.dat handle and the tick's timer,
// deletes Ovra.img and Ovra.wdw (the watchdog ends), releases and deletes the lock Ovra.flg,
// releases ZTree and deletes Ovsd.exe. Runs once; later calls do nothing.
void ShutdownViewer(Viewer& viewer, platform::Os& os);

}  // namespace ovra::viewer::shell
