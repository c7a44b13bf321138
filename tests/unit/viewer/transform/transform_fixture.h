#pragma once
// Y commands on the fake file system: a work buffer of the real size, the transformation state,
// and helpers that accept a command line and step it to its end.

#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_code_pages.h"
#include "platform/fake/fake_file_system.h"
#include "viewer/transform/y_dispatch.h"
#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::transform {

inline std::vector<uint8_t>& sharedWork() {
  static std::vector<uint8_t> work(viewing::kWorkBufferBytes);
  return work;
}

struct TransformFixture {
  platform::FakeFileSystem fs;
  platform::FakeCodePages codePages;
  // One work buffer for every fixture of the process, as the viewer allocates it once.
  std::vector<uint8_t>& work = sharedWork();
  TransformState state;
  CommandEnv env{fs, codePages, work.data(), "file.txt"};
  int steps = 0;  // steps of the last run

  // Small chunks, so that a file of a few kilobytes crosses many chunk borders.
  void useChunks(uint32_t readBytes, uint32_t outputBytes) {
    env.chunkReadBytes = readBytes;
    env.outputBytes = outputBytes;
  }

  AcceptResult accept(const std::string& line, uint8_t argument = 's') {
    return acceptYCommand(state, line, argument, env);
  }

  // Steps until the command ends; no answer when it does not end within `maxSteps`.
  std::optional<YAnswer> run(int maxSteps = 100000) {
    for (steps = 1; steps <= maxSteps; ++steps)
      if (std::optional<YAnswer> answer = stepYCommand(state, env)) return answer;
    return std::nullopt;
  }

  std::vector<int64_t> hits() const {
    std::vector<int64_t> offsets;
    const uint32_t* list = reinterpret_cast<const uint32_t*>(work.data() + kRegionB);
    for (size_t i = 0; list[i] != viewing::kHitListEnd; ++i)
      offsets.push_back(list[i] == viewing::kHitAtFileStart ? -1 : int64_t(list[i]));
    return offsets;
  }
};

}  // namespace ovra::viewer::transform
