#pragma once
// The commands of the subsystems built so far, performed on the viewer's state: the view types and
// position commands of the file views, the character set, the CRC memory, auto-refresh and the
// color schemes. The remaining commands keep the do-nothing answers of CommandTarget until their
// subsystems override them here.

#include "platform/os.h"
#include "viewer/shell/command_target.h"
#include "viewer/shell/viewer.h"

namespace ovra::viewer::shell {

class ViewerCommands : public CommandTarget {
 public:
  explicit ViewerCommands(Viewer& viewer) : viewer_(viewer) {}

  char viewType() override;
  bool showAs(char viewType) override;
  bool navigate(keys::Navigation operation) override;
  bool shiftHorizontal(int columns) override;
  bool swapCharset() override;
  bool memorizeCrc() override;
  bool toggleAutoRefresh() override;
  bool nextColorScheme() override;

 private:
  Viewer& viewer_;
};

}  // namespace ovra::viewer::shell
