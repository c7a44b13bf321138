// The poll's state machine fed with arbitrary file contents over many ticks: each step of the
// input replaces zbar.dat (or leaves it) and may freeze, unfreeze, start auto-refresh or ask for a
// reload before the tick's poll. Whatever ZTree leaves in the file, the poll never writes, never
// accepts a record it cannot describe, and reports a key only with the key pending.
//
// Input: steps of [control byte][length byte][that many bytes]; control bit 0x01 keeps the file,
// bits 0x06 choose the follow state, 0x08 asks for a reload, 0x10 reads once.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fake/fake_code_pages.h"
#include "platform/fake/memory_file_system.h"
#include "viewer/ztree/zbar_link.h"

using namespace ovra::viewer::ztree;

namespace {

const FollowState kStates[] = {FollowState::Following, FollowState::Frozen, FollowState::AutoRefresh,
                               FollowState::Following};

// The file grows by whole records and torn pieces alike: a length byte of 0xFF doubles the piece.
std::string pieceOf(const uint8_t*& data, size_t& size) {
  const size_t want = size_t(data[1]) * (data[1] == 0xFF ? 5 : 1);
  const size_t n = std::min(want, size - 2);
  std::string piece(reinterpret_cast<const char*>(data + 2), n);
  data += 2 + n;
  size -= 2 + n;
  return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ovra::platform::MemoryFileSystem files;
  ovra::platform::FakeCodePages codePages;
  ZbarLink link;
  link.zbarPath = "zbar.dat";
  link.ztreeWindow = 1;
  link.ztreeInstances[0] = 1;
  while (size >= 2) {
    const uint8_t control = data[0];
    const std::string piece = pieceOf(data, size);
    if (!(control & 0x01)) files.files["zbar.dat"] = piece;
    link.followState = kStates[(control >> 1) & 3];
    if (control & 0x08) link.reloadRequest = ReloadRequest::Refresh;
    if (control & 0x10) link.readOnce = true;

    const std::string before = files.files["zbar.dat"];
    const ZbarEvent event = pollZbar(link, files);
    if (files.files["zbar.dat"] != before) std::abort();
    if ((event == ZbarEvent::Key) != link.pendingKey.pending) std::abort();
    if (event != ZbarEvent::Nothing && event != ZbarEvent::Key) {
      const ZbarStrings& s = link.strings;
      if (!link.recordValid || link.recordLength > kZbarMaxRecord || s.end + kZbarTrailerSize > link.recordLength)
        std::abort();
      if (path(link).size() + 1 > s.auxString - s.path) std::abort();
      pathAnsi(link, codePages);
      commandText(link);
    }
    // The current ZTree is always one of the (at most three) instances.
    if (std::find(link.ztreeInstances.begin(), link.ztreeInstances.end(), link.ztreeWindow) ==
        link.ztreeInstances.end())
      std::abort();
  }
  return 0;
}
