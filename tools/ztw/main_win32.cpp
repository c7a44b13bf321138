// ztw.exe, the ZTree stand-in: a top-level window of ZTree's console class whose title holds
// "ZTreeWin", writing zbar.dat records in its own folder. Tests drive it through ztw.cmd or its
// command line; a person walks a folder with the arrow keys. README.md describes both.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/win32_file_system.h"
#include "tools/ztw/stand_in.h"

namespace {

using ovra::tools::ztw::StandIn;

constexpr UINT_PTR kTimer = 1;
constexpr UINT kTimerMs = 50;
constexpr wchar_t kClassName[] = L"ConsoleWindowClass";
constexpr wchar_t kTitle[] = L"ZTreeWin stand-in (ztw)";

struct Entry {
  std::wstring name;
  bool directory;
};

struct App {
  ovra::platform::Win32FileSystem files;
  StandIn standIn;
  std::wstring folder;  // the folder walked, ending in a backslash
  std::vector<Entry> entries;
  size_t selected = 0;
  std::string lastLine;
  HWND window = nullptr;
};

App* app = nullptr;

std::string utf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &out[0], n, nullptr, nullptr);
  return out;
}

std::wstring wide(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring out(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &out[0], n);
  return out;
}

// Writes what happened to ztw.log and keeps its last line for the window's status line.
void flush(std::string& log) {
  if (log.empty()) return;
  ovra::tools::ztw::appendLog(app->files, app->standIn, log);
  const std::string lines = log.substr(0, log.size() - 1);  // every log line ends with '\n'
  app->lastLine = lines.substr(lines.rfind('\n') + 1);     // npos + 1 is 0
  log.clear();
  InvalidateRect(app->window, nullptr, TRUE);
}

void listFolder(const std::wstring& folder) {
  app->folder = folder;
  if (app->folder.empty() || app->folder.back() != L'\\') app->folder += L'\\';
  app->entries.clear();
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((app->folder + L"*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      app->entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  std::sort(app->entries.begin(), app->entries.end(), [](const Entry& a, const Entry& b) {
    return a.directory != b.directory ? a.directory : a.name < b.name;
  });
  app->selected = std::min(app->selected, app->entries.empty() ? 0 : app->entries.size() - 1);
  InvalidateRect(app->window, nullptr, TRUE);
}

// As ZTree does when its highlight bar moves: a record naming the entry under the bar.
void showSelected(std::string& log) {
  if (app->entries.empty()) return;
  const Entry& e = app->entries[app->selected];
  ovra::tools::ztw::runCommand(app->standIn, app->files,
                               (e.directory ? "dir " : "show ") + utf8(app->folder + e.name), log);
}

void runLine(const std::string& line, std::string& log) {
  ovra::tools::ztw::runCommand(app->standIn, app->files, line, log);
}

void afterCommands() {
  if (!app->standIn.listRequest.empty()) {
    app->selected = 0;
    listFolder(wide(app->standIn.listRequest));
    app->standIn.listRequest.clear();
  }
  StandIn::WindowRequest& w = app->standIn.windowRequest;
  if (w.place) SetWindowPos(app->window, HWND_TOP, w.x, w.y, w.width, w.height, SWP_NOACTIVATE);
  if (w.front) SetForegroundWindow(app->window);
  w = StandIn::WindowRequest{};
  if (app->standIn.quit) DestroyWindow(app->window);
}

bool held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Sh/Ctrl keys go to the viewer as ZTree passes them: "^" with the key's code; with Alt, "~".
// The code is the virtual key, except the digits 2 and 6, which the viewer's table gives as 0x00
// and 0x1E with Shift and Ctrl.
bool passKey(WPARAM key, std::string& log) {
  if (!held(VK_SHIFT) || !held(VK_CONTROL) || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU)
    return false;
  unsigned code = unsigned(key & 0xFF);
  if (code == '2') code = 0x00;
  if (code == '6') code = 0x1E;
  char line[32];
  wsprintfA(line, "%s 0x%02X", held(VK_MENU) ? "altkey" : "key", code);
  runLine(line, log);
  return true;
}

void onKey(WPARAM key, LPARAM lParam) {
  std::string log;
  if (passKey(key, log)) {
    flush(log);
    return;
  }
  const size_t count = app->entries.size();
  size_t& at = app->selected;
  const size_t before = at;
  switch (key) {
    case VK_F3: {
      // The viewer's notice that files changed: re-read the folder, as ZTree does.
      char line[48];
      wsprintfA(line, "key F3 lParam=%08lX\n", static_cast<unsigned long>(lParam));
      log += line;
      listFolder(app->folder);
      break;
    }
    case VK_UP: if (at > 0) --at; break;
    case VK_DOWN: if (at + 1 < count) ++at; break;
    case VK_PRIOR: at = at > 10 ? at - 10 : 0; break;
    case VK_NEXT: at = count == 0 ? 0 : std::min(at + 10, count - 1); break;
    case VK_HOME: at = 0; break;
    case VK_END: at = count == 0 ? 0 : count - 1; break;
    case VK_RETURN:
      if (count != 0 && app->entries[at].directory) {
        app->selected = 0;
        listFolder(app->folder + app->entries[at].name);
        showSelected(log);
      }
      break;
    case VK_BACK: {
      const size_t slash = app->folder.find_last_of(L'\\', app->folder.size() - 2);
      if (slash != std::wstring::npos) {
        app->selected = 0;
        listFolder(app->folder.substr(0, slash + 1));
        showSelected(log);
      }
      break;
    }
    default: break;
  }
  if (at != before) showSelected(log);
  flush(log);
  InvalidateRect(app->window, nullptr, TRUE);
}

void paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  const int line = tm.tmHeight;
  RECT client;
  GetClientRect(window, &client);
  const std::wstring head = L"ZTreeWin stand-in   " + app->folder;
  TextOutW(dc, 4, 2, head.c_str(), int(head.size()));
  const std::wstring status = wide(app->lastLine);
  TextOutW(dc, 4, 2 + line, status.c_str(), int(status.size()));
  const int rows = std::max(1, int((client.bottom - 3 * line) / line));
  const size_t first = app->selected >= size_t(rows) ? app->selected - size_t(rows) + 1 : 0;
  for (size_t i = first; i < app->entries.size() && i < first + size_t(rows); ++i) {
    const Entry& e = app->entries[i];
    const std::wstring text = (e.directory ? L"\\" : L" ") + e.name;
    const bool bar = i == app->selected;
    SetTextColor(dc, bar ? RGB(255, 255, 255) : RGB(0, 0, 0));
    SetBkColor(dc, bar ? RGB(0, 0, 160) : RGB(255, 255, 255));
    TextOutW(dc, 4, int(3 + i - first) * line, text.c_str(), int(text.size()));
  }
  EndPaint(window, &ps);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: {
      std::string log;
      ovra::tools::ztw::runCommandFile(app->standIn, app->files, log);
      ovra::tools::ztw::watchAnswers(app->standIn, app->files, log);
      flush(log);
      afterCommands();
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (message == WM_SYSKEYDOWN && wParam == VK_F4) break;  // Alt+F4 closes as usual
      onKey(wParam, lParam);
      return 0;
    case WM_PAINT:
      paint(window);
      return 0;
    case WM_DESTROY: {
      std::string log = "end\n";
      flush(log);
      PostQuitMessage(0);
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The arguments after the program's name, joined by spaces; commands are separated by ";".
std::vector<std::string> commandLineCommands() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::string joined;
  for (int i = 1; arguments && i < count; ++i) joined += utf8(arguments[i]) + " ";
  LocalFree(arguments);
  std::vector<std::string> commands;
  size_t start = 0;
  while (start < joined.size()) {
    size_t end = joined.find(';', start);
    if (end == std::string::npos) end = joined.size();
    const std::string command = joined.substr(start, end - start);
    const size_t first = command.find_first_not_of(' ');
    if (first != std::string::npos) commands.push_back(command.substr(first));
    start = end + 1;
  }
  return commands;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  App state;
  app = &state;
  char module[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
  std::string folder(module, length);
  folder.resize(folder.rfind('\\') + 1);

  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassW(&windowClass)) return 1;
  // The window is untitled until its first records are written: a viewer finds ZTree by its title
  // and acknowledges the record it finds at the claim, which must be this stand-in's own.
  state.window = CreateWindowExW(0, kClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                 nullptr, instance, nullptr);
  if (!state.window) return 1;
  state.standIn = ovra::tools::ztw::makeStandIn(folder, uint32_t(reinterpret_cast<uintptr_t>(state.window)));

  std::string log = "start window=";
  char handle[16];
  wsprintfA(handle, "%08lX", static_cast<unsigned long>(state.standIn.window));
  log += std::string(handle) + " folder=" + folder + "\n";
  listFolder(wide(folder));
  runLine("dir " + folder, log);
  for (const std::string& command : commandLineCommands()) runLine(command, log);
  ShowWindow(state.window, show);
  afterCommands();
  // The folder in the title tells several stand-ins apart. The log's start line comes last: when a
  // test reads it, the window is shown, on top of those started before, and can be found.
  const std::wstring title = std::wstring(kTitle) + L" " + wide(folder);
  SetWindowTextW(state.window, title.c_str());
  flush(log);

  SetTimer(state.window, kTimer, kTimerMs, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
