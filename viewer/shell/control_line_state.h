#pragma once
// The control lines' inputs, read from the viewer's state just before the lines are drawn.

#include "platform/os.h"
#include "viewer/screen/control_line_inputs.h"
#include "viewer/shell/viewer.h"

namespace ovra::viewer::shell {

screen::ControlLineInputs controlLineInputsOf(Viewer& viewer, platform::Os& os);

}  // namespace ovra::viewer::shell
