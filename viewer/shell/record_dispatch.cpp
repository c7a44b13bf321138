#include "viewer/shell/record_dispatch.h"

#include "viewer/keys/key_input.h"
#include "viewer/shell/pane_commands.h"
#include "viewer/shell/picture_glue.h"
#include "viewer/shell/y_command_duties.h"
#include "viewer/shell/ztree_duties.h"

namespace ovra::viewer::shell {
namespace {

using ztree::ZbarEvent;

// The steps of the shown file that run while no new record arrives; none while ZTree holds.
void idleDuties(Viewer& v, platform::Os& os) {
  if (ztree::command(v.zbar) == 'h') return;
  if (viewing::crcPending(v.view))
    v.screen.redrawFlags |= viewing::crcStep(v.crc, v.view, os.files, v.workBuffer.get(), !v.settings.comMode);
  if (v.view.nature == viewing::FileNature::IndexingText && viewing::continueIndexing(v.view, os.files, v.buffers()))
    v.screen.redrawFlags |= screen::kRedrawEverything;
}

// A record that moves ZTree on from the file makes its CRC stale: only a 'w' record keeps it.
void dropCrc(Viewer& v) {
  v.view.crcState = viewing::CrcNone;
  v.screen.redrawFlags |= screen::kRedrawEverything;
}

}  // namespace

viewing::LoadContext loadContextOf(const Viewer& v, viewing::PictureLoader& pictures) {
  viewing::LoadContext context;
  context.pictures = &pictures;
  context.windowMinimized = v.window.minimized;
  context.damagedImagePath = v.damagedImagePath;
  return context;
}

void loadCurrentEntry(Viewer& v, platform::Os& os) {
  dropCrc(v);
  ViewerPictureLoader pictures(v, os);
  viewing::loadSelectedFile(v.view, os.files, v.buffers(), ztree::path(v.zbar), ztree::pathWide(v.zbar, os.codePages),
                            loadContextOf(v, pictures));
  if (v.zbar.followState == ztree::FollowState::AutoRefresh)
    v.screen.redrawFlags |= viewing::finishAutoRefreshReload(v.autoRefresh, v.zbar, v.view, v.crc, os.files,
                                                             v.workBuffer.get(), !v.settings.comMode);
}

RecordOutcome dispatchRecord(Viewer& v, platform::Os& os, keys::CommandExecutor* commands) {
  // A command typed on the entry line takes the tick's record work until it is wound up.
  switch (localCommandDuties(v, os)) {
    case LocalTick::NoCommand: break;
    case LocalTick::Busy: return RecordOutcome::Done;
    case LocalTick::ShowEntry: loadCurrentEntry(v, os); return RecordOutcome::Done;
  }
  const ZbarEvent event = pollForNewRecord(v, os);
  switch (event) {
    case ZbarEvent::Nothing:
      // A running Y command takes the place of the shown file's background steps.
      if (transform::commandRunning(v.transform))
        stepRunningCommand(v, os);
      else
        idleDuties(v, os);
      return RecordOutcome::Done;
    case ZbarEvent::Key:
      // Keys passed by ZTree run through the keyboard commands.
      if (commands) keys::submitZtreeKey(v.keys, v.screen.redrawFlags, *commands, v.zbar.pendingKey);
      v.zbar.pendingKey.pending = false;
      return RecordOutcome::Done;
    case ZbarEvent::Quit:
      return RecordOutcome::Quit;
    case ZbarEvent::ShowTransformations:  // ZTree's list of the Y commands: the page explaining them
      openPage(v, screen::PageId::Transformations);
      [[fallthrough]];
    case ZbarEvent::Hold:
      dropCrc(v);
      return RecordOutcome::Done;
    case ZbarEvent::Wait:
    case ZbarEvent::YCommand:
    case ZbarEvent::ShowEntry:
      break;
  }
  // While a Y command runs, records are neither shown nor executed.
  if (transform::commandRunning(v.transform)) {
    v.view.crcState = viewing::CrcNone;
    return RecordOutcome::Done;
  }
  // The hits of a display-mode search stay for two records shown; "w" shows nothing otherwise.
  if (v.transform.hits.armed != 0)
    --v.transform.hits.armed;
  else if (event == ZbarEvent::Wait)
    return RecordOutcome::Done;
  if (event == ZbarEvent::YCommand && !acceptYRecord(v, os)) {
    v.view.crcState = viewing::CrcNone;
    v.screen.redrawFlags |= screen::kRedrawEverything;
    return RecordOutcome::Done;
  }
  loadCurrentEntry(v, os);
  return RecordOutcome::Done;
}

}  // namespace ovra::viewer::shell
