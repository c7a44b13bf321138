// The viewer's side of zbar.dat, for the stand-in's end-to-end test: the link's own writers
// (acknowledgement, a Y answer, a failure message) on the zbar.dat of a folder, and the F3 notice
// posted to the ZTree window found as the viewer finds it.
//   viewer_side.exe FOLDER ack | result LETTER | failure LETTER MESSAGE | f3
// Exit code 0 when the step was done, 1 otherwise.

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/win32/win32_file_system.h"
#include "viewer/ztree/zbar_link.h"

namespace {

using namespace ovra::viewer::ztree;

// The first top-level window of ZTree's console class whose title holds "ZTreeWin".
HWND findZtree() {
  HWND window = nullptr;
  while ((window = FindWindowExA(nullptr, window, "ConsoleWindowClass", nullptr)) != nullptr) {
    char title[405] = {};
    GetWindowTextA(window, title, sizeof title);
    if (std::strstr(title, "ZTreeWin")) return window;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 1;
  ovra::platform::Win32FileSystem files;
  ZbarLink link;
  link.zbarPath = std::string(argv[1]) + "\\" + kZbarFile;
  const HWND ztree = findZtree();
  link.ztreeWindow = uint32_t(reinterpret_cast<uintptr_t>(ztree));
  link.ztreeInstances[0] = link.ztreeWindow;
  link.readOnce = true;
  const std::string step = argv[2];

  if (step == "f3") {
    // A handle is used only while the system says the window exists.
    return ztree && IsWindow(ztree) && SendNotifyMessageA(ztree, WM_KEYDOWN, VK_F3, 0) ? 0 : 1;
  }
  if (step == "ack") return acknowledgeZbar(link, files) ? 0 : 1;
  // The answers go to the record the viewer read last.
  if (pollZbar(link, files) == ZbarEvent::Nothing) return 1;
  if (step == "result" && argc == 4) return reportYResult(link, files, uint8_t(argv[3][0])) ? 0 : 1;
  if (step == "failure" && argc == 5)
    return reportYFailure(link, files, uint8_t(argv[3][0]), argv[4]) ? 0 : 1;
  return 1;
}
