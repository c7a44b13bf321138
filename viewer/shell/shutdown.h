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

// The system ending the session. Asked whether it may end (WM_QUERYENDSESSION), the viewer saves
// its settings and nothing more, since another program may still call the end off; told that it
// ends (WM_ENDSESSION with TRUE), it shuts down as at a close; told that it was called off (FALSE),
// it runs on unchanged.
enum class SessionEnd : uint8_t { Asked, CalledOff, Ending };
void onSessionEnd(Viewer& viewer, platform::Os& os, SessionEnd end);

}  // namespace ovra::viewer::shell
