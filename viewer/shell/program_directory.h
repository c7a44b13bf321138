#pragma once
// The folder of Ovra.exe, where every file the viewer names without a path lives.

#include <string>

#include "common/shared_files.h"

namespace ovra::viewer::shell {

// The viewer's own files; those it shares with its companions are in common/shared_files.h.
constexpr char kColorFile[] = "Ovra.clr";
constexpr char kFontFile[] = "Ovra.ovf";
constexpr char kTranslationFile[] = "Ovra.img";
constexpr char kFailFile[] = "fail.dat";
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
