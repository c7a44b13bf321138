#pragma once
// The viewer's fillers of the screen regions, called by the refresh in its fixed order. The
// program's window and the screenshot tool paint through the same object, so a screenshot of the
// real window can be compared with the frame the tool renders.

#include "platform/os.h"
#include "viewer/screen/screen.h"
#include "viewer/shell/viewer.h"

namespace ovra::viewer::shell {

class ViewerPainters : public screen::ScreenPainters {
 public:
  ViewerPainters(Viewer& viewer, platform::Os& os) : viewer_(viewer), os_(os) {}
  void fillWorkArea(screen::Screen& screen) override;
  void fillTopLines(screen::Screen& screen) override;
  void fillBottomLines(screen::Screen& screen) override;
  void drawOverlayFrames(screen::Screen& screen) override;

 private:
  Viewer& viewer_;
  platform::Os& os_;
};

}  // namespace ovra::viewer::shell
