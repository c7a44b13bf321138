#pragma once
// The tick's part of the Y commands: a "Y" record or a command typed on the entry line handed to
// the command language, the running command stepped while no new record arrives, every answer
// written into zbar.dat, and the output file that Qoutp, the Tool menu and Tab choose.

#include <string>

#include "platform/os.h"
#include "viewer/shell/viewer.h"
#include "viewer/transform/y_dispatch.h"
#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::shell {

// The record's command (from ZTree, or placed there by the entry line) accepted or answered. True
// when the record's entry is still to be shown (ignored or refused, or a slide show).
bool acceptYRecord(Viewer& v, platform::Os& os);

// One step of the running command; at its end the answer, and the working set may be trimmed.
void stepRunningCommand(Viewer& v, platform::Os& os);

// The local command's part of the tick, before zbar.dat is polled: NoCommand lets the poll run;
// otherwise the tick's record work is done (ShowEntry: the highlighted entry is to be shown again).
enum class LocalTick : uint8_t { NoCommand, Busy, ShowEntry };
LocalTick localCommandDuties(Viewer& v, platform::Os& os);

// Whether a local form may open: no entry open, and no claimed ZTree while the view is frozen or
// refreshes by itself.
bool localCommandAllowed(const Viewer& v);

// Completions of the entry forms: the Search form (no F3 afterwards), the other Y forms, and the
// "Out.Fname" entry.
void completeLocalSearch(Viewer& v, platform::Os& os, const std::string& text);
void completeLocalCommand(Viewer& v, platform::Os& os, const std::string& text);
void completeOutputName(Viewer& v, platform::Os& os, const std::string& text);

// The links of "What to use as "Output File"?": true when an output file is set.
enum class OutputChoice : uint8_t { Selected, DumpFile };
bool chooseOutputFile(Viewer& v, platform::Os& os, OutputChoice choice);

// The tick's idle check of the output file; true when it vanished and the name was cleared.
bool outputFileIdleCheck(Viewer& v, platform::Os& os);

// The search hits as the views draw them.
viewing::SearchHits searchHitsOf(const Viewer& v);

}  // namespace ovra::viewer::shell
