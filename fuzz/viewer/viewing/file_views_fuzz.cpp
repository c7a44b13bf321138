// Any file's bytes through the loader, the background indexing and every view: the index must
// describe the bytes (ascending starts, closed by the file size, within its capacity), and no
// drawing may read or write outside the file window or the work area. The first four bytes choose
// the screen width, the position, the shift and whether the file is repeated past the window.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/memory_file_system.h"
#include "viewer/screen/screen.h"
#include "viewer/viewing/file_loader.h"
#include "viewer/viewing/file_views.h"
#include "viewer/viewing/line_index.h"

using namespace ovra::viewer;
using namespace ovra::viewer::viewing;

namespace {

ViewerBuffers buffers() {
  static std::vector<uint8_t> fileWindow(kFileWindowBytes), workBuffer(kWorkBufferBytes);
  return {fileWindow.data(), workBuffer.data()};
}

void checkIndex(const FileViewState& s, const ViewerBuffers& b) {
  const bool indexed = s.nature == FileNature::VariableText ||
                       (s.nature == FileNature::FixedText && s.lineCount < kLineIndexEntries);
  if (!indexed) return;
  const uint32_t* index = lineIndexOf(b);
  if (index[0] != 0 || index[s.lineCount] != s.fileSize) std::abort();
  for (uint32_t i = 0; i < s.lineCount; ++i)
    if (index[i] >= index[i + 1] || index[i + 1] - index[i] > kMaxLineLength) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int columns = screen::kMinColumns + data[0] % (screen::kMaxColumns - screen::kMinColumns + 1);
  const uint32_t topRow = uint32_t(data[1]) * 37;
  const int shift = (data[2] % 16) * 10;
  const bool large = data[3] & 1;
  std::string bytes(reinterpret_cast<const char*>(data + 4), size - 4);
  if (large && !bytes.empty())
    while (bytes.size() <= kFileDataBytes + 5000) bytes += bytes.substr(0, kFileDataBytes);

  static std::unique_ptr<screen::Screen> s = [] {
    auto screen = std::make_unique<screen::Screen>();
    screen::selectFont(*screen, "0512");
    return screen;
  }();
  s->geometry.columns = columns;
  s->geometry.rows = 20;
  screen::LayoutScreen(*s, 0);

  ovra::platform::MemoryFileSystem files;
  files.files["f"] = bytes;
  const ViewerBuffers b = buffers();
  FileViewState state;
  applyLayout(state, s->geometry);
  if (!loadSelectedFile(state, files, b, "f", u"f", LoadContext{})) return 0;
  for (int ticks = 0; state.nature == FileNature::IndexingText; ++ticks)
    if (!continueIndexing(state, files, b) || ticks > 100) std::abort();
  checkIndex(state, b);

  const uint32_t hitList[] = {kHitAtFileStart, 3, 100, 600'000, kHitListEnd};
  const SearchHits hits{hitList, uint32_t(1 + data[2] % 7), true};
  for (ViewType view : {ViewType::Ascii, ViewType::Dump, ViewType::Hex}) {
    if (!selectView(state, view, b)) continue;
    state.topRow = topRow;
    state.horizontalShift = shift;
    if (buildView(state, *s, files, b, hits) != ViewResult::Drawn) std::abort();  // nothing changed
    goEnd(state);
    buildView(state, *s, files, b, hits);
    nextMatch(state, hits, b);
    buildView(state, *s, files, b, SearchHits{});
  }
  return 0;
}
