/*
 * Names the failed start-up step by a short tag and writes it as a one-line report.
 */
#include "viewer/shell/start_stage.h"

namespace ovra::viewer::shell {

const char* stageTag(StartStage stage) {
  // Indexed by enumerator value, so the order must match StartStage: Layout is 7, giving Pstw.
  static const char* const kTags[] = {"wind", "Qbsy", "wgOS", "mall", "nowd", "bini", "Pini", "Pstw"};
  return kTags[int(stage)];
}

void writeFailReport(platform::FileSystem& files, const std::string& path, StartStage stage) {
  auto file = files.open(path, platform::openMode(platform::AccessReadWrite, platform::ShareNone,
                                                  platform::Disposition::OpenAlways));
  if (!file) return;
  const std::string line = std::string(stageTag(stage)) + "\r\n";
  uint32_t done = 0;
  // OpenAlways keeps old contents; truncating after the six bytes written drops any longer
  // remainder.
  if (file->write(line.data(), uint32_t(line.size()), done)) file->truncateHere();
}

}  // namespace ovra::viewer::shell
