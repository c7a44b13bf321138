/*
 * Opens, starts and lists Windows processes. Opening or starting one wraps its handle in a
 * Win32Process, which owns the handle from then on, while a failure gives a null pointer. The
 * psapi function found in the constructor is handed to each of these objects; only the path lookup
 * depends on it.
 */
#include "platform/win32/win32_processes.h"

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

namespace ovra::platform {
namespace {

class Win32Process final : public Process {
 public:
  Win32Process(HANDLE handle, Win32Processes::ModuleFileNameFunction moduleFileName)
      : handle_(handle), moduleFileName_(moduleFileName) {}
  // Closing the handle does not end the process, which may run on.
  ~Win32Process() override { CloseHandle(handle_); }

  bool executablePath(std::string& path) override {
    if (!moduleFileName_) return false;
    char name[MAX_PATH];
    // A failed call returns 0, so path becomes empty along with the false result.
    const DWORD n = moduleFileName_(handle_, nullptr, name, MAX_PATH);
    path.assign(name, n);
    return n > 0;
  }
  // Needs PROCESS_TERMINATE, so it fails on a process opened with ProcessAccess::Inspect.
  bool terminate(uint32_t exitCode) override { return TerminateProcess(handle_, exitCode) != FALSE; }
  // A process still running gives STILL_ACTIVE (259), so success alone does not mean it has ended.
  bool exitCode(uint32_t& code) override {
    DWORD c = 0;
    const BOOL ok = GetExitCodeProcess(handle_, &c);
    code = c;
    return ok != FALSE;
  }

 private:
  HANDLE handle_;
  Win32Processes::ModuleFileNameFunction moduleFileName_;
};

// CreateProcessA takes null as "not given": the program then comes from the command line, and the
// directory is the caller's own.
const char* orNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

}  // namespace

Win32Processes::Win32Processes() {
  // The library stays loaded, which keeps the function pointer valid for the Win32Process objects.
  if (HMODULE psapi = LoadLibraryA("psapi.dll")) {
    // Through a generic function pointer, the one cast compilers accept between function types.
    moduleFileName_ = reinterpret_cast<ModuleFileNameFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(psapi, "GetModuleFileNameExA")));
  }
}

std::unique_ptr<Process> Win32Processes::open(uint32_t processId, ProcessAccess access) {
  const DWORD inspect = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
  const DWORD rights = access == ProcessAccess::Inspect ? inspect : inspect | PROCESS_TERMINATE | SYNCHRONIZE;
  HANDLE h = OpenProcess(rights, FALSE, processId);
  if (!h) return nullptr;
  return std::make_unique<Win32Process>(h, moduleFileName_);
}

std::unique_ptr<Process> Win32Processes::start(const StartRequest& request) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  std::string commandLine = request.commandLine;  // CreateProcessA may write into it
  if (!CreateProcessA(orNull(request.applicationName), commandLine.empty() ? nullptr : &commandLine[0],
                      nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                      orNull(request.currentDirectory), &startup, &info)) {
    return nullptr;
  }
  // A start returns two handles; the thread's is not needed and would leak if left open.
  CloseHandle(info.hThread);
  return std::make_unique<Win32Process>(info.hProcess, moduleFileName_);
}

std::unique_ptr<Process> Win32Processes::startWide(const std::u16string& commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  std::u16string line = commandLine;  // CreateProcessW may write into it
  // wchar_t has 16 bits on Windows, so the UTF-16 text passes unconverted.
  if (!CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(&line[0]), nullptr, nullptr, FALSE,
                      NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info)) {
    return nullptr;
  }
  CloseHandle(info.hThread);
  return std::make_unique<Win32Process>(info.hProcess, moduleFileName_);
}

bool Win32Processes::snapshot(std::vector<ProcessEntry>& processes) {
  processes.clear();
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 entry = {};
  // Process32First fails unless dwSize is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snap, &entry); more; more = Process32Next(snap, &entry))
    processes.push_back({entry.th32ProcessID, entry.szExeFile});
  CloseHandle(snap);
  return true;
}

}  // namespace ovra::platform
