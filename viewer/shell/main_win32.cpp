// Ovra.exe: the viewer's window, its message loop and the exit sequence. Everything the viewer does
// happens in the portable start-up, tick and shutdown; this file only connects them to the window.

#include <windows.h>
#include <windowsx.h>

#include <memory>

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_code_pages.h"
#include "platform/win32/win32_desktop.h"
#include "platform/win32/win32_dib_factory.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_heap.h"
#include "platform/win32/win32_key_state.h"
#include "platform/win32/win32_picture_loader.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_this_process.h"
#include "platform/win32/win32_timers.h"
#include "platform/win32/window_owner.h"
#include "viewer/keys/key_input.h"
#include "viewer/shell/activation.h"
#include "viewer/shell/mouse_input.h"
#include "viewer/shell/pane_commands.h"
#include "viewer/shell/shutdown.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/timer_tick.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/shell/viewer_painters.h"
#include "viewer/shell/ztree_duties.h"

namespace {

using namespace ovra;
using viewer::shell::Viewer;

// Cursor resources are numbered 1 to 17; cursors[] holds them at id - 1.
constexpr int kCursorCount = 17;
// A popup without border or caption has a client area as large as the window, so the frame
// buffer's size can serve directly as the window size.
constexpr DWORD kWindowStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;  // 0x800A0000

// Owns the platform services, the viewer and the objects that act on it, and is itself the
// ViewerWindow through which portable code reaches the real window. The order of members matters:
// os, commands, executor and painters are built from members declared above them, and destruction
// runs in reverse.
struct Program : viewer::shell::ViewerWindow {
  platform::Win32FileSystem files;
  platform::Win32Clock clock;
  platform::Win32Processes processes;
  platform::Win32CodePages codePages;
  platform::Win32Desktop desktop;
  platform::Win32ThisProcess self;
  platform::Win32KeyState keyState;
  platform::Win32Heap heap;
  platform::Win32DibFactory dibs;
  platform::Win32PictureLoader pictures;
  platform::Win32Timers timers;  // before the viewer, whose tick timer it serves
  platform::Os os{files, clock, processes, codePages, keyState, desktop, &heap, &dibs, &pictures, &self};
  Viewer viewer;
  viewer::shell::ViewerCommands commands{viewer, os, self, *this};
  viewer::keys::CommandExecutor executor{commands, viewer.screen.redrawFlags};
  viewer::shell::ViewerPainters painters{viewer, os};
  HWND window = nullptr;
  HCURSOR cursors[kCursorCount] = {};

  // FALSE leaves the background unerased, which avoids flicker since paint() copies the whole
  // frame.
  void invalidate() override { InvalidateRect(window, nullptr, FALSE); }
  void minimize() override { ShowWindow(window, SW_MINIMIZE); }
  void restore() override { ShowWindow(window, SW_RESTORE); }
  void place(int x, int y, int width, int height) override {
    // Size first, then position: each call ignores the pair of zeros it is given. SWP_NOCOPYBITS
    // drops the old pixels, so the whole window is painted again.
    SetWindowPos(window, HWND_TOP, 0, 0, width, height, SWP_NOMOVE | SWP_NOCOPYBITS);
    SetWindowPos(window, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOCOPYBITS);
  }
  void moveTo(int x, int y) override { SetWindowPos(window, HWND_TOP, x, y, 0, 0, SWP_NOSIZE); }
  uint32_t desktopColor() override { return GetSysColor(COLOR_BACKGROUND); }
  void setCursor(int id) override {
    // An id outside 1 to 17 leaves the cursor as it is.
    if (id >= 1 && id <= kCursorCount) SetCursor(cursors[id - 1]);
  }
  void captureMouse(bool on) override {
    // With the capture on, a drag keeps sending mouse messages after the pointer leaves the
    // window.
    if (on) SetCapture(window);
    else ReleaseCapture();
  }
  void close() override {
    // The shutdown runs while the window still exists. DestroyWindow then sends WM_DESTROY, whose
    // quit message ends the loop in run().
    viewer::shell::ShutdownViewer(viewer, os);
    DestroyWindow(window);
  }

  void paint() {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint must run even when no frame is allocated yet: they validate the
    // window, and without that Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(window, &ps);
    const auto& frame = viewer.screen.frameBuffer;
    const auto& g = viewer.screen.geometry;
    if (frame.allocated())
      SetDIBitsToDevice(dc, 0, 0, DWORD(g.width), DWORD(g.height), 0, 0, 0, UINT(g.height), frame.pixels(),
                        reinterpret_cast<const BITMAPINFO*>(frame.header()), DIB_RGB_COLORS);
    EndPaint(window, &ps);
  }
};

viewer::shell::Activation activationOf(WPARAM wParam) {
  // Only the low word holds the activation; the high word tells whether the window is minimized.
  switch (LOWORD(wParam)) {
    case WA_INACTIVE: return viewer::shell::Activation::Inactive;
    case WA_CLICKACTIVE: return viewer::shell::Activation::ClickActive;
    default: return viewer::shell::Activation::Active;
  }
}

// Mouse messages answer 0 when they moved or resized the window, else they go on to the default.
LRESULT mouseMessage(Program& p, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The macros keep the sign: during a capture the pointer may be left of the window, and LOWORD
  // would turn -1 into 65535.
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  viewer::shell::MouseResult result;
  switch (message) {
    case WM_MOUSEMOVE: result = onMouseMove(p.viewer, p, x, y, (wParam & MK_LBUTTON) != 0); break;
    // The second press of a double click arrives as its own message, so it is handled as a normal
    // press and fast clicks are not lost.
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: result = onLeftButtonDown(p.viewer, p, x, y, &p.executor); break;
    case WM_LBUTTONUP: result = onLeftButtonUp(p.viewer, p, x, y); break;
    case WM_RBUTTONDOWN: result = onRightButtonDown(p.viewer, p, x, y); break;
    case WM_RBUTTONUP: result = onRightButtonUp(p.viewer, p); break;
    // The wheel's lParam holds screen coordinates: they are not a window position.
    case WM_MOUSEWHEEL:
      onMouseWheel(p.viewer, GET_WHEEL_DELTA_WPARAM(wParam), (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0);
      return DefWindowProcA(window, message, wParam, lParam);
    default: break;
  }
  switch (result.action) {
    // Returns at once, because the window is destroyed by now and the steps below would still use
    // it.
    case viewer::shell::MouseAction::Close: p.close(); return 0;
    case viewer::shell::MouseAction::AlternateWindow:
      p.executor.perform(viewer::keys::Command{viewer::keys::Action::AlternateWindow});
      break;
    case viewer::shell::MouseAction::Minimize:  // done, and ztr.flg told
    case viewer::shell::MouseAction::None: break;
  }
  if (result.paneTarget.kind != viewer::screen::PaneTarget::Kind::None)
    viewer::shell::followPaneTarget(p.viewer, p.executor, result.paneTarget);
  if (result.focusZtree) viewer::shell::focusZtree(p.viewer, p.os);
  return result.windowChanged ? 0 : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The Program comes from the last argument of CreateWindowExA. While no owner is known, messages
  // take the default handling.
  Program* const program = platform::windowOwner<Program>(window, message, lParam);
  if (!program) return DefWindowProcA(window, message, wParam, lParam);
  Program& p = *program;
  switch (message) {
    case WM_CREATE:
      // WM_CREATE arrives inside CreateWindowExA, before run() goes on to StartViewer, so the
      // handle is stored here for everything that needs it during the start.
      p.window = window;
      p.timers.window = window;
      p.viewer.placement.viewerWindow = platform::windowHandleOf(window);
      if (!viewer::shell::startTickTimer(p.viewer, p.timers)) p.close();
      return 0;
    case WM_TIMER:
      // A tick that still arrives after the shutdown is dropped.
      if (!p.viewer.shutDown) viewer::shell::TimerTick(p.viewer, p.os, p, p.painters, &p.executor);
      return 0;
    case WM_PAINT:
      p.paint();
      return 0;
    case WM_SIZE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_ACTIVATE:
      if (viewer::shell::onActivate(p.viewer.window, p.viewer.placement.viewerHasFocus, activationOf(wParam),
                                    p.viewer.settings.focusRedirection, p.viewer.zbar.ztreeWindow != 0,
                                    p.viewer.screen.redrawFlags))
        viewer::shell::focusZtree(p.viewer, p.os);
      return 0;
    case WM_CLOSE:
      p.close();
      return 0;
    case WM_QUERYENDSESSION:
      // This is only a question: TRUE agrees to the end of the session, and WM_ENDSESSION tells
      // later whether it really ends (wParam nonzero) or was called off.
      viewer::shell::onSessionEnd(p.viewer, p.os, viewer::shell::SessionEnd::Asked);
      return TRUE;
    case WM_ENDSESSION:
      viewer::shell::onSessionEnd(p.viewer, p.os,
                                  wParam ? viewer::shell::SessionEnd::Ending : viewer::shell::SessionEnd::CalledOff);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    // The viewer's keys are all its own: none reaches the system's default handling.
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
      // Answering 0 to the system keys too means that Alt+F4 does not make Windows send WM_CLOSE
      // and F10 does not enter menu mode.
      viewer::keys::keyDown(p.viewer.keys, p.viewer.screen.redrawFlags, p.executor, uint8_t(wParam), message == WM_SYSKEYDOWN);
      return 0;
    case WM_KEYUP: case WM_SYSKEYUP:
      viewer::keys::keyUp(p.viewer.keys, p.viewer.screen.redrawFlags, uint8_t(wParam), message == WM_SYSKEYUP);
      return 0;
    case WM_CHAR: case WM_SYSCHAR:
      // These messages exist only because run() calls TranslateMessage.
      viewer::keys::character(p.viewer.keys, p.viewer.screen.redrawFlags, uint8_t(wParam), message == WM_SYSCHAR);
      return 0;
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_LBUTTONUP: case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: case WM_MOUSEWHEEL:
      return mouseMessage(p, window, message, wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Returns false when the window cannot be made; the start then fails with "wind".
bool createWindow(Program& p, HINSTANCE instance) {
  for (int i = 0; i < kCursorCount; ++i) p.cursors[i] = LoadCursorA(instance, MAKEINTRESOURCEA(i + 1));
  // The class cursor stays null, so Windows does not put a class cursor back over the one chosen
  // with SetCursor.
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK; the two redraw styles invalidate the
  // whole window when its size changes.
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  windowClass.hIconSm = windowClass.hIcon;
  // A system colour used as a class brush must be given as its index plus 1.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1);
  windowClass.lpszClassName = "GDIwindow";
  if (!RegisterClassExA(&windowClass)) return false;
  // Without WS_VISIBLE the window stays hidden, and this position and size hold only until run()
  // places it.
  return CreateWindowExA(WS_EX_TOPMOST, "GDIwindow", "Ovra", kWindowStyle, 470, 0, 389, 250, nullptr,
                         nullptr, instance, &p) != nullptr;
}

// Gives the watchdog, which checks every 200 ms, time to see the heartbeat gone and end; then its
// program file can be deleted.
void exitSequence(Program& p) {
  // The unsigned difference stays right when the counter wraps: from 0xFFFFFF00 to 0x00000100 it
  // is 0x200, or 512 ms, and the wait ends.
  const uint32_t start = p.clock.tickCount();
  while (p.clock.tickCount() - start < 500) Sleep(10);
  p.files.remove(p.viewer.directory.path(kWatchdogProgram));
}

// From the window's creation to the exit sequence; the process then ends.
void run(Program& p, HINSTANCE instance) {
  if (!createWindow(p, instance)) {
    viewer::shell::writeFailReport(p.files, viewer::shell::kFailFile, viewer::shell::StartStage::Window);
  } else if (!viewer::shell::StartViewer(p.viewer, p.os, p.self, GetCommandLineA(), GetSysColor(COLOR_BACKGROUND))) {
    const auto& s = p.viewer.settings;
    const auto& g = p.viewer.screen.geometry;
    // Placed before it is shown, so that the window never appears at its creation size.
    p.place(s.x, s.y, g.width, g.height);
    SetCursor(p.cursors[0]);
    ShowWindow(p.window, SW_SHOWNORMAL);
    UpdateWindow(p.window);
    p.viewer.screen.redrawFlags |= viewer::screen::kRedrawEverything;
    MSG message;
    // GetMessageA gives 0 for the quit message and -1 for an error; both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  } else {
    // Goes around close(), so ShutdownViewer does not run on this path.
    DestroyWindow(p.window);
  }
  // Reached on every path, also when the window could not be made.
  exitSequence(p);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Value-initialized: every record starts zeroed, as in static storage.
  run(*std::make_unique<Program>(), instance);
  // The temporary that owns the Program ends with the statement above, so its members are
  // destroyed before the process exits.
  ExitProcess(0);
}
