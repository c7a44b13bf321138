#pragma once
// The tick's dispatch of zbar.dat records: a new record is handed on (a key passed by ZTree, a
// file to show, a quit, a hold); without one the background steps of the shown file run (its CRC,
// the indexing of a large text).

#include "platform/os.h"
#include "viewer/keys/command_executor.h"
#include "viewer/shell/viewer.h"
#include "viewer/viewing/file_loader.h"

namespace ovra::viewer::shell {

enum class RecordOutcome {
  Done,
  Quit,  // ZTree quits while quit-with-ZTree is requested: the tick's quit branch decides
};

// Keys passed by ZTree go to `commands`; without one (a tool that only renders) they are dropped.
RecordOutcome dispatchRecord(Viewer& viewer, platform::Os& os, keys::CommandExecutor* commands = nullptr);

// What every load of the selected file needs to know of the viewer.
// The file loader's context; picture candidates go to `pictures`.
viewing::LoadContext loadContextOf(const Viewer& viewer, viewing::PictureLoader& pictures);

// Loads the file of the current record from scratch, as a new entry does.
void loadCurrentEntry(Viewer& viewer, platform::Os& os);

}  // namespace ovra::viewer::shell
