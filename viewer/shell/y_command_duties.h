#pragma once
// The tick's part of the Y commands: a "Y" record handed to the command language, the running
// command stepped while no new record arrives, and every answer written into zbar.dat.

#include "platform/os.h"
#include "viewer/shell/viewer.h"
#include "viewer/transform/y_dispatch.h"
#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::shell {

// The record's command accepted or answered. True when the record's entry is still to be shown
// (ignored or refused, or a slide show).
bool acceptYRecord(Viewer& v, platform::Os& os);

// One step of the running command; at its end the answer, and the working set may be trimmed.
void stepRunningCommand(Viewer& v, platform::Os& os);

// The search hits as the views draw them.
viewing::SearchHits searchHitsOf(const Viewer& v);

}  // namespace ovra::viewer::shell
