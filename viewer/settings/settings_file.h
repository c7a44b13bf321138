#pragma once
// Ovra.ini on disk: the 32-byte settings record, followed while a viewer runs by the command line
// from which the watchdog restarts it.

#include <string>
#include <string_view>

#include "common/shared_files.h"
#include "platform/file_system.h"
#include "viewer/settings/settings_record.h"

namespace ovra::viewer::settings {

enum class SettingsAtStart {
  Missing,   // no file: the built-in state stays in force
  TooShort,  // fewer than 32 bytes: the file is deleted and the start fails
  Loaded,    // the record was read and the command line stored after it
};

// Reads the record at start and stores `commandLine` (with its NUL) at offset 32.
SettingsAtStart loadSettingsAtStart(platform::FileSystem& files, const std::string& path,
                                    std::string_view commandLine, SettingsRecord& record);

// Reads the 32 bytes again (Sh/Ctrl-F3); false, with `record` untouched, when that fails.
bool readSettingsFile(platform::FileSystem& files, const std::string& path, SettingsRecord& record);

// Refreshes the record and writes it over the first 32 bytes, only when the file exists
// (Sh/Ctrl-F5, the alternate window); the stored command line stays.
bool writeSettingsFile(platform::FileSystem& files, const std::string& path, SettingsRecord& record,
                       const SettingsValues& live);

// Shutdown: the file is created or emptied and holds exactly the 32 refreshed bytes afterwards,
// so no command line remains for the watchdog to restart.
bool saveSettingsAtShutdown(platform::FileSystem& files, const std::string& path,
                            SettingsRecord& record, const SettingsValues& live);

}  // namespace ovra::viewer::settings
