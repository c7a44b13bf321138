#pragma once
// The start-up blocks and a fake file system for the loader and view tests, and a loader call by
// plain name.

#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_file_system.h"
#include "viewer/viewing/file_loader.h"
#include "viewer/viewing/file_view_state.h"
#include "viewer/viewing/line_index.h"

namespace ovra::viewer::viewing::testing {

// One pair of start-up blocks for the whole test program, as the viewer has one for its whole run:
// every load starts from nothing but its own reads.
inline ViewerBuffers sharedBuffers() {
  static std::vector<uint8_t> fileWindow(kFileWindowBytes), workBuffer(kWorkBufferBytes);
  return {fileWindow.data(), workBuffer.data()};
}

struct Loader {
  platform::FakeFileSystem files;
  ViewerBuffers buffers = sharedBuffers();
  FileViewState state;
  LoadContext context;

  bool load(const std::string& name) {
    std::u16string wide(name.begin(), name.end());  // the tests' names are ASCII
    return loadSelectedFile(state, files, buffers, name, wide, context);
  }
  bool loadText(const std::string& name, const std::string& content) {
    files.writeFile(name, content);
    return load(name);
  }
  // The line starts of the index, closing entry included.
  std::vector<uint32_t> lineStarts() const {
    const uint32_t* index = lineIndexOf(buffers);
    return std::vector<uint32_t>(index, index + state.lineCount + 1);
  }
  void indexToTheEnd() {
    while (state.nature == FileNature::IndexingText && continueIndexing(state, files, buffers)) {
    }
  }
};

}  // namespace ovra::viewer::viewing::testing
