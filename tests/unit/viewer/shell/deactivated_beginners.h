#pragma once
// An Ovra.ini of the built-in settings whose Beginners page was deactivated, for the tests that
// look at the work area from the first tick on.

#include <string>

#include "platform/fake/fake_file_system.h"
#include "viewer/settings/settings_record.h"

namespace ovra::viewer::shell::testing {

inline void writeIniWithoutBeginnersPage(const platform::FakeFileSystem& files, const std::string& path) {
  settings::SettingsRecord record = settings::defaultSettingsRecord();
  record.bytes[24] = 's';
  files.writeFile(path, std::string(record.bytes.begin(), record.bytes.end()));
}

}  // namespace ovra::viewer::shell::testing
