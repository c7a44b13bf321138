// The viewer's side of zbar.dat, for the stand-in's end-to-end test: the link's own writers
// (acknowledgement, a Y answer, a failure message) on the zbar.dat of a folder, and the F3 notice
// posted to the stand-in's window (given by its handle, so that other stand-ins running at the
// same time are left alone); and whether a viewer holds the folder's ztr.flg.
//   viewer_side.exe FOLDER WINDOW-HEX ack | result LETTER | failure LETTER MESSAGE | f3 | locked
// Exit code 0 when the step was done, 1 otherwise.

#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/win32/win32_file_system.h"
#include "viewer/ztree/zbar_link.h"

int main(int argc, char** argv) {
  using namespace ovra::viewer::ztree;
  if (argc < 4) return 1;
  ovra::platform::Win32FileSystem files;
  ZbarLink link;
  link.zbarPath = std::string(argv[1]) + "\\" + kZbarFile;
  link.ztreeWindow = uint32_t(std::strtoul(argv[2], nullptr, 16));
  link.ztreeInstances[0] = link.ztreeWindow;
  link.readOnce = true;
  const HWND ztree = reinterpret_cast<HWND>(uintptr_t(link.ztreeWindow));
  const std::string step = argv[3];

  if (step == "f3") {
    // A handle is used only while the system says the window exists.
    return ztree && IsWindow(ztree) && SendNotifyMessageA(ztree, WM_KEYDOWN, VK_F3, 0) ? 0 : 1;
  }
  if (step == "locked") {
    // As a second viewer claims: reading and writing, sharing reading. Held: a sharing violation.
    const std::string lock = std::string(argv[1]) + "\\ztr.flg";
    HANDLE h = CreateFileA(lock.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION ? 0 : 1;
  }
  if (step == "ack") return acknowledgeZbar(link, files) ? 0 : 1;
  // The answers go to the record the viewer read last.
  if (pollZbar(link, files) == ZbarEvent::Nothing) return 1;
  if (step == "result" && argc == 5) return reportYResult(link, files, uint8_t(argv[4][0])) ? 0 : 1;
  if (step == "failure" && argc == 6)
    return reportYFailure(link, files, uint8_t(argv[4][0]), argv[5]) ? 0 : 1;
  return 1;
}
