// Loads icon 1 and cursors 1 to 17 from its own resources, as the viewer does at start-up, and
// checks what the system made of them. Exit code: the number of failed checks.

#include <windows.h>

#include <cstdio>
#include <initializer_list>

namespace {

int failures = 0;

void check(bool ok, const char* what, int id) {
  std::printf("%s %s %d\n", ok ? "ok  " : "FAIL", what, id);
  if (!ok) ++failures;
}

// A monochrome 32 x 32 cursor has no colour bitmap and a mask twice as high (AND over XOR).
void checkCursor(HINSTANCE self, int id) {
  const HCURSOR cursor = LoadCursorA(self, MAKEINTRESOURCEA(id));
  ICONINFO info{};
  if (cursor == nullptr || !GetIconInfo(cursor, &info)) {
    check(false, "cursor loads", id);
    return;
  }
  BITMAP mask{};
  GetObjectA(info.hbmMask, sizeof mask, &mask);
  check(!info.fIcon, "is a cursor", id);
  check(info.xHotspot == 10 && info.yHotspot == 10, "hot spot 10,10", id);
  check(info.hbmColor == nullptr && mask.bmWidth == 32 && mask.bmHeight == 64, "monochrome 32 x 32", id);
  DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
}

// The icon group holds exactly one image of each size, so neither size is scaled from the other.
void checkIcon(HINSTANCE self) {
  const HRSRC group = FindResourceA(self, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  const auto* directory = group ? static_cast<const BYTE*>(LockResource(LoadResource(self, group))) : nullptr;
  check(directory != nullptr && directory[4] == 2, "icon group with two images", 1);
  for (int size : {16, 32}) {
    const int id = directory ? LookupIconIdFromDirectoryEx(const_cast<BYTE*>(directory), TRUE, size, size, LR_DEFAULTCOLOR) : 0;
    const HRSRC image = id ? FindResourceA(self, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3)) : nullptr;  // RT_ICON
    const auto* header = image ? static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(self, image))) : nullptr;
    check(header != nullptr && header->biWidth == size && header->biHeight == 2 * size, "icon image of its size", size);
    const HANDLE icon = LoadImageA(self, MAKEINTRESOURCEA(1), IMAGE_ICON, size, size, 0);
    check(icon != nullptr, "icon loads at", size);
    if (icon != nullptr) DestroyIcon(static_cast<HICON>(icon));
  }
}

}  // namespace

int main() {
  const HINSTANCE self = GetModuleHandleA(nullptr);
  checkIcon(self);
  for (int id = 1; id <= 17; ++id) checkCursor(self, id);
  return failures;
}
