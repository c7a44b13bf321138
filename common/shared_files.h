#pragma once
// The files through which the viewer and its companions talk, all plain names in the viewer's
// folder, and the layouts they share. The viewer writes them; the watchdog and the sound player
// read them.

#include <cstddef>
#include <cstdint>

namespace ovra {

constexpr char kViewerProgram[] = "Ovra.exe";
constexpr char kWatchdogProgram[] = "Ovwd.exe";
constexpr char kSoundProgram[] = "Ovsd.exe";

constexpr char kLockFile[] = "Ovra.flg";       // the viewer's single-instance lock; its byte controls sound
constexpr char kHeartbeatFile[] = "Ovra.wdw";  // the heartbeat record (common/heartbeat_record.h)
constexpr char kSettingsFile[] = "Ovra.ini";   // 32 settings bytes, then the running viewer's command line
constexpr char kSoundFile[] = "a1.dat";        // the WAVE data the sound player plays

// While a viewer runs, its command line follows the settings record, with its NUL; a longer one is
// cut to this many bytes, without NUL.
constexpr size_t kCommandLineOffset = 32;
constexpr size_t kMaxCommandLine = 245;

}  // namespace ovra
