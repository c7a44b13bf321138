#pragma once
// The viewer's start-up, after its window exists: the single-instance lock, the system check,
// the switches, the large buffers, the heartbeat and the watchdog, fonts, settings and layout.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/os.h"
#include "platform/this_process.h"
#include "platform/timer.h"
#include "viewer/shell/start_stage.h"
#include "viewer/shell/viewer.h"

namespace ovra::viewer::shell {

// RCDATA resources of Ovra.exe: the companion programs it writes out beside itself.
constexpr int kWatchdogResource = 1;
constexpr int kSoundPlayerResource = 2;

// The tick's timer: id 13, every 10 ms. Started while the window is being created, so before
// StartViewer; false when the system refuses it (the viewer then closes at once).
constexpr uint32_t kTickTimerId = 13;
constexpr uint32_t kTickMilliseconds = 10;
bool startTickTimer(Viewer& viewer, platform::Timers& timers);

// Runs every start-up step in order. On failure, fail.dat holds the stage and the stage is
// returned; the caller then ends the process through the exit sequence.
std::optional<StartStage> StartViewer(Viewer& viewer, platform::Os& os, platform::ThisProcess& self,
                                      std::string_view commandLine, uint32_t desktopColorRef);

}  // namespace ovra::viewer::shell
