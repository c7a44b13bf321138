#include "viewer/shell/y_command_duties.h"

#include "viewer/viewing/file_loader.h"

namespace ovra::viewer::shell {
namespace {

using transform::YCommandKind;

transform::CommandEnv commandEnvOf(Viewer& v, platform::Os& os) {
  transform::CommandEnv env{os.files, os.codePages, v.workBuffer.get(), ztree::path(v.zbar)};
  env.entryKind = ztree::entryKind(v.zbar);
  env.displayCharSet = v.view.oemAnsiSwap ? transform::CharSet::Ansi : transform::CharSet::Oem;
  return env;
}

void answer(Viewer& v, platform::Os& os, const transform::YAnswer& a) {
  if (a.message == transform::YMessage::None)
    ztree::reportYResult(v.zbar, os.files, a.letter);
  else
    ztree::reportYFailure(v.zbar, os.files, a.letter, transform::messageRow(a.message).text);
  v.screen.redrawFlags |= screen::kRedrawEverything;
}

bool isSlideShow(YCommandKind kind) { return kind == YCommandKind::SlideKeep || kind == YCommandKind::SlideUntag; }

}  // namespace

bool acceptYRecord(Viewer& v, platform::Os& os) {
  transform::CommandEnv env = commandEnvOf(v, os);
  const transform::AcceptResult result =
      transform::acceptYCommand(v.transform, ztree::commandText(v.zbar), ztree::argument(v.zbar), env);
  if (result.acceptance == transform::Acceptance::Completed || result.acceptance == transform::Acceptance::Refused)
    answer(v, os, result.answer);
  if (!result.accepted() || isSlideShow(v.transform.running.kind)) return true;
  // The command has the record: nothing is shown until it has ended.
  viewing::clearSelectedFile(v.view);
  return false;
}

void stepRunningCommand(Viewer& v, platform::Os& os) {
  transform::CommandEnv env = commandEnvOf(v, os);
  const std::optional<transform::YAnswer> ended = transform::stepYCommand(v.transform, env);
  if (!ended) return;
  answer(v, os, *ended);
  v.view.trimWorkingSetRequested = true;  // the chunks of the command are no longer needed
}

viewing::SearchHits searchHitsOf(const Viewer& v) {
  viewing::SearchHits hits;
  hits.hitList = transform::hitList(v.workBuffer.get());
  hits.hitLength = v.transform.hits.length;
  hits.armed = v.transform.hits.armed != 0;
  return hits;
}

}  // namespace ovra::viewer::shell
