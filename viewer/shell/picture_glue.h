#pragma once
// The pictures of the graphic view inside the viewer: the loader the file loader hands picture
// candidates to, the watchdog bracket written into the heartbeat around the system loader, the image
// layer the screen draws, and the picture commands (zoom, pan) with the work area they fit.

#include <string>

#include "platform/os.h"
#include "viewer/images/picture_loading.h"
#include "viewer/shell/viewer.h"
#include "viewer/viewing/file_loader.h"

namespace ovra::viewer::shell {

// The risky-call status in Ovra.wdw: busy with the picture's path before the call, idle after.
class HeartbeatBracket final : public images::RiskyCallBracket {
 public:
  HeartbeatBracket(Viewer& viewer, platform::Os& os) : viewer_(viewer), os_(os) {}
  bool enter(const std::string& pathUtf8) override;
  void leave() override;

 private:
  Viewer& viewer_;
  platform::Os& os_;
};

// The file loader's picture decoder in this viewer. Without the system's picture services (a test
// that gives none) every candidate fails and is shown as Dump.
class ViewerPictureLoader final : public viewing::PictureLoader {
 public:
  ViewerPictureLoader(Viewer& viewer, platform::Os& os) : viewer_(viewer), os_(os), bracket_(viewer, os) {}
  bool loadPicture(viewing::FileViewState& state, const viewing::ViewerBuffers& buffers) override;

 private:
  Viewer& viewer_;
  platform::Os& os_;
  HeartbeatBracket bracket_;
};

// The work area in pixels, its background and the key gray's brush on this system.
images::PictureArea pictureAreaOf(const Viewer& viewer);

// A loaded picture in the graphic view of a graphic file.
bool pictureShown(const Viewer& viewer);
// The screen's image layer from the picture and the view (once per tick).
void showPicture(Viewer& viewer);

// Zoom one level in or out and recenter; false when no picture is shown or the zoom is already at
// that end of its range (a panned picture then stays where it is).
bool zoomPictureCommand(Viewer& viewer, bool in);
// Moves the view over the picture: dx, dy in screen directions (right, down) of what comes into
// view, as the arrow keys ask; false when no picture is shown or it did not move.
bool panPictureCommand(Viewer& viewer, int dx, int dy);
// The picture moved with the mouse by dx, dy screen pixels (a content drag).
bool dragPicture(Viewer& viewer, int dx, int dy);
// Recenters after a layout changed the work area.
void placePictureInLayout(Viewer& viewer);

}  // namespace ovra::viewer::shell
