// Ovra.wdw as an earlier viewer (or anything else) may have left it, and picture paths of any
// bytes: the old record must give a damaged-picture path only from a busy record, never longer
// than the path field, and the bracket around a picture load must write a record the next start
// (and the watchdog) reads back as it was meant.
// Input: the old heartbeat file's bytes, which also serve as the picture path.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fake/fake_clock.h"
#include "platform/fake/memory_file_system.h"
#include "viewer/shell/heartbeat.h"

using namespace ovra;
using namespace ovra::viewer::shell;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::MemoryFileSystem files;
  files.files["Ovra.wdw"] = bytes;

  // The old record as the start reads it: at most 512 bytes.
  const std::string damaged = damagedImagePathFrom(files, "Ovra.wdw");
  check(damaged.size() < kMaxHeartbeatPath && damaged.find('\0') == std::string::npos);
  if (!damaged.empty()) check(size >= kMinimumHeartbeat && bytes[kHeartbeatStatus] == '1');
  HeartbeatRecord old;
  if (parseHeartbeat(bytes, old) && old.pathComplete) {
    // A whole record encodes back to its own bytes up to the path's NUL (the first byte is 'W').
    const std::string again = encodeHeartbeat(old);
    check(again.compare(1, std::string::npos, bytes, 1, again.size() - 1) == 0);
  }

  // The same bytes as a picture path, through the bracket of a picture load.
  platform::FakeClock clock(0x12345678);
  Heartbeat heartbeat('N', 0xCAFE);
  check(heartbeat.create(files, "Ovra.wdw", 7));
  check(files.files["Ovra.wdw"].size() == kMinimumHeartbeat);
  const bool fits = size + 1 <= kMaxHeartbeatPath && bytes.find('\0') == std::string::npos;
  const bool entered = heartbeat.enter(files, "Ovra.wdw", clock, '-', bytes);
  check(entered == fits);
  if (!entered) return 0;
  HeartbeatRecord busy;
  check(parseHeartbeat(files.files["Ovra.wdw"], busy) && busy.pathComplete && busy.path == bytes);
  check(busy.status == '1' && busy.renameMode == '-' && busy.system == 'N');
  check(busy.processId == 0xCAFE && busy.timeStamp == 0x12345678);
  check(damagedImagePathFrom(files, "Ovra.wdw") == bytes);
  heartbeat.leave(files, "Ovra.wdw");
  check(files.files["Ovra.wdw"][kHeartbeatStatus] == '0');
  check(damagedImagePathFrom(files, "Ovra.wdw").empty());
  return 0;
}
