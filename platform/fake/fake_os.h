#pragma once
// The fake system in one piece, for the tests and native tools that run the viewer: its file
// system, clock, processes, code pages, keyboard and desktop bundled as an Os, the process it
// runs as and the timers of its window.

#include <cstdint>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_code_pages.h"
#include "platform/fake/fake_desktop.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_key_state.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_this_process.h"
#include "platform/fake/fake_timers.h"
#include "platform/os.h"

namespace ovra::platform {

struct FakeOs {
  explicit FakeOs(uint32_t startTicks = 5000) : clock{startTicks} { os.self = &self; }
  FakeOs(const FakeOs&) = delete;
  FakeOs& operator=(const FakeOs&) = delete;

  FakeFileSystem files;
  FakeClock clock;
  FakeProcesses processes{clock};
  FakeCodePages codePages;
  FakeKeyState keyState;
  FakeDesktop desktop;
  Os os{files, clock, processes, codePages, keyState, desktop};
  FakeThisProcess self;
  FakeTimers timers;
};

}  // namespace ovra::platform
