#include "viewer/shell/y_command_duties.h"

#include "viewer/screen/glyph_text.h"
#include "viewer/screen/panes.h"
#include "viewer/viewing/file_loader.h"

namespace ovra::viewer::shell {
namespace {

using transform::LocalState;
using transform::YCommandKind;

constexpr char kLocalCommandTitle[] = "Local Y command execution:";
constexpr uint8_t kNoticeAfterLocalCommand = 1;  // ticks until the F3 notice
constexpr uint8_t kNoticeAfterOutputFile = 10;
// The Error pane's message for a typed line that the record cannot hold beside the highlighted
// path: the command is not taken.
constexpr transform::YMessage kLineDoesNotFit = transform::YMessage::NotRecognized;

transform::CommandEnv commandEnvOf(Viewer& v, platform::Os& os) {
  transform::CommandEnv env{os.files, os.codePages, v.workBuffer.get(), ztree::path(v.zbar)};
  env.entryKind = ztree::entryKind(v.zbar);
  env.displayCharSet = v.view.oemAnsiSwap ? transform::CharSet::Ansi : transform::CharSet::Oem;
  env.programDirectory = v.directory.folder;
  env.processes = &os.processes;
  env.tickCount = os.clock.tickCount();
  return env;
}

transform::OutputContext outputContextOf(Viewer& v, platform::Os& os) {
  return transform::OutputContext{os.files, os.codePages, ztree::path(v.zbar), ztree::entryKind(v.zbar) == 'D'};
}

// The commands that read the highlighted file over many ticks keep the view frozen meanwhile, so
// that the poll does not even read the records ZTree writes.
bool freezesTheView(YCommandKind kind) {
  switch (kind) {
    case YCommandKind::SplitText:
    case YCommandKind::SplitBinary:
    case YCommandKind::SortText:
    case YCommandKind::SortBinary:
    case YCommandKind::CodeFormat: return true;
    default: return false;
  }
}

void answer(Viewer& v, platform::Os& os, const transform::YAnswer& a) {
  if (a.message == transform::YMessage::None)
    ztree::reportYResult(v.zbar, os.files, a.letter);
  else
    ztree::reportYFailure(v.zbar, os.files, a.letter, transform::messageRow(a.message).text);
  if (v.transform.local.state != LocalState::None) v.transform.local.failure = a.message;
  v.screen.redrawFlags |= screen::kRedrawEverything;
}

// A Y command closes the Note pane that a local form opened.
void closeNotePane(Viewer& v) {
  const screen::PaneSlot& slot = v.panes.slot(screen::SlotKind::Warning);
  if (slot.open && slot.page->style == screen::PaneStyleId::Note)
    screen::ClosePane(v.panes, screen::SlotKind::Warning, v.screen.redrawFlags);
}

bool isSlideShow(YCommandKind kind) { return kind == YCommandKind::SlideKeep || kind == YCommandKind::SlideUntag; }

// The Error pane when the local command was refused or failed with a message, then the F3 notice.
void windUpLocalCommand(Viewer& v) {
  transform::LocalCommand& local = v.transform.local;
  if (local.failure != transform::YMessage::None)
    screen::OpenErrorPane(v.panes, kLocalCommandTitle, transform::messageRow(local.failure).text, v.screen.geometry,
                          v.screen.redrawFlags);
  ztree::notifyZtreeSoon(v.zbar, kNoticeAfterLocalCommand, local.searchEntry);
  local = transform::LocalCommand{};
}

// The confirmed text of a local form becomes the in-memory record's command line, as typed: the
// bytes of the glyph set shown, as a command line from ZTree holds them, so that a search finds
// what the files hold. It waits there for the next tick. A line the record cannot hold is not
// taken, and nothing is written.
void placeLocalCommand(Viewer& v, const std::string& text, bool searchEntry) {
  if (!ztree::placeLocalYCommand(v.zbar, text + "\r")) {
    screen::OpenErrorPane(v.panes, kLocalCommandTitle, transform::messageRow(kLineDoesNotFit).text,
                          v.screen.geometry, v.screen.redrawFlags);
    return;
  }
  transform::LocalCommand& local = v.transform.local;
  local.searchEntry = searchEntry;
  local.failure = transform::YMessage::None;
  local.state = LocalState::Pending;
}

}  // namespace

bool acceptYRecord(Viewer& v, platform::Os& os) {
  closeNotePane(v);
  transform::CommandEnv env = commandEnvOf(v, os);
  const transform::AcceptResult result =
      transform::acceptYCommand(v.transform, ztree::commandText(v.zbar), ztree::argument(v.zbar), env);
  if (result.acceptance == transform::Acceptance::Completed || result.acceptance == transform::Acceptance::Refused)
    answer(v, os, result.answer);
  if (!result.accepted() || isSlideShow(v.transform.running.kind)) return true;
  if (freezesTheView(v.transform.running.kind)) v.zbar.followState = ztree::FollowState::Frozen;
  // The command has the record: nothing is shown until it has ended.
  viewing::clearSelectedFile(v.view);
  return false;
}

void stepRunningCommand(Viewer& v, platform::Os& os) {
  transform::CommandEnv env = commandEnvOf(v, os);
  const YCommandKind kind = v.transform.running.kind;
  const std::optional<transform::YAnswer> ended = transform::stepYCommand(v.transform, env);
  if (!ended) return;
  if (freezesTheView(kind)) v.zbar.followState = ztree::FollowState::Following;
  answer(v, os, *ended);
  v.view.trimWorkingSetRequested = true;  // the chunks of the command are no longer needed
}

LocalTick localCommandDuties(Viewer& v, platform::Os& os) {
  transform::LocalCommand& local = v.transform.local;
  switch (local.state) {
    case LocalState::None: return LocalTick::NoCommand;
    case LocalState::Pending:
      // Another command still running: the local one is dropped without a word.
      if (transform::commandRunning(v.transform)) {
        local = transform::LocalCommand{};
        return LocalTick::Busy;
      }
      local.state = LocalState::Running;
      // Refused, ignored or a slide show: the highlighted entry shows again.
      return acceptYRecord(v, os) ? LocalTick::ShowEntry : LocalTick::Busy;
    case LocalState::Running:
      if (transform::commandRunning(v.transform))
        stepRunningCommand(v, os);
      else
        windUpLocalCommand(v);
      return LocalTick::Busy;
  }
  return LocalTick::NoCommand;
}

bool localCommandAllowed(const Viewer& v) {
  if (v.dataEntry.open) return false;
  const ztree::FollowState follow = v.zbar.followState;
  return !(v.zbar.ztreeWindow != 0 && follow != ztree::FollowState::Following);
}

void completeLocalSearch(Viewer& v, platform::Os&, const std::string& text) { placeLocalCommand(v, text, true); }
void completeLocalCommand(Viewer& v, platform::Os&, const std::string& text) { placeLocalCommand(v, text, false); }

void completeOutputName(Viewer& v, platform::Os& os, const std::string& text) {
  const std::string name = screen::glyphTextToUtf8(text, v.view.oemAnsiSwap);
  if (transform::completeOutputNameEntry(v.transform.output, name, outputContextOf(v, os)))
    ztree::notifyZtreeSoon(v.zbar, kNoticeAfterOutputFile);
  v.screen.redrawFlags |= screen::kRedrawBottomLines;
}

bool chooseOutputFile(Viewer& v, platform::Os& os, OutputChoice choice) {
  transform::OutputFile& output = v.transform.output;
  v.screen.redrawFlags |= screen::kRedrawBottomLines;
  switch (choice) {
    case OutputChoice::Selected:
      transform::chooseSelectedAsOutput(output, outputContextOf(v, os));
      return !output.name.empty();
    case OutputChoice::DumpFile:
      if (!transform::chooseDumpFileAsOutput(output, outputContextOf(v, os))) return false;
      ztree::notifyZtreeSoon(v.zbar, kNoticeAfterOutputFile);
      return true;
  }
  return false;
}

bool outputFileIdleCheck(Viewer& v, platform::Os& os) {
  if (!transform::checkOutputFile(v.transform.output, os.files, os.codePages)) return false;
  v.screen.redrawFlags |= screen::kRedrawBottomLines;
  return true;
}

viewing::SearchHits searchHitsOf(const Viewer& v) {
  viewing::SearchHits hits;
  hits.hitList = transform::hitList(v.workBuffer.get());
  hits.hitLength = v.transform.hits.length;
  hits.armed = v.transform.hits.armed != 0;
  return hits;
}

}  // namespace ovra::viewer::shell
