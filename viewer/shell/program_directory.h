#pragma once
// The folder of Ovra.exe, where every file the viewer names without a path lives.

#include <string>

namespace ovra::viewer::shell {

constexpr char kLockFile[] = "Ovra.flg";
constexpr char kHeartbeatFile[] = "Ovra.wdw";
constexpr char kSettingsFile[] = "Ovra.ini";
constexpr char kColorFile[] = "Ovra.clr";
constexpr char kFontFile[] = "Ovra.ovf";
constexpr char kTranslationFile[] = "Ovra.img";
constexpr char kFailFile[] = "fail.dat";
constexpr char kWatchdogProgram[] = "Ovwd.exe";
constexpr char kSoundProgram[] = "Ovsd.exe";
constexpr char kZbarFile[] = "zbar.dat";

struct ProgramDirectory {
  std::string folder;  // ends with its backslash

  // Takes the folder of the module path, up to and including its last backslash; false without one.
  bool setFromModulePath(const std::string& modulePath) {
    const size_t slash = modulePath.rfind('\\');
    if (slash == std::string::npos) return false;
    folder = modulePath.substr(0, slash + 1);
    return true;
  }
  std::string path(const char* name) const { return folder + name; }
};

}  // namespace ovra::viewer::shell
