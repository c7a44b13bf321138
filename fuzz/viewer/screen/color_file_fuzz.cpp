// Ovra.clr as a user may leave it, in either form, and ztw.ini as ZTree may leave it: the readers
// must stay inside the bytes, never touch scheme 0 from the color file, and always leave every
// frame entry with its shade derived.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fake/memory_file_system.h"
#include "viewer/screen/color_file.h"
#include "viewer/screen/ztree_colors.h"

using namespace ovra::viewer::screen;

namespace {

bool sameScheme(const ColorScheme& a, const ColorScheme& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].foreground != b[i].foreground || a[i].background != b[i].background) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ovra::platform::MemoryFileSystem files;
  files.files["Ovra.clr"] = std::string(reinterpret_cast<const char*>(data), size);
  ColorSchemes colors;
  if (!loadColorFile(files, "Ovra.clr", colors)) std::abort();
  ColorScheme shadedDefault = kBuiltInSchemes[0];
  applyFrameShade(shadedDefault);
  if (!sameScheme(colors.schemes[0], shadedDefault)) std::abort();
  if (size < kColorFileTextFormSize && colors.followZTree) std::abort();

  // The same bytes as ztw.ini: only scheme 0 may change.
  const ColorSchemes before = colors;
  colors.followZTree = true;
  applyZTreeSettings(colors, data, size < kZTreeSettingsBytes ? size : kZTreeSettingsBytes);
  for (int s = 1; s < kSchemeCount; ++s)
    if (!sameScheme(colors.schemes[size_t(s)], before.schemes[size_t(s)])) std::abort();
  return 0;
}
