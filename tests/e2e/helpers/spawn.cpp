// spawn.exe PROGRAM CMDLINE-FILE: starts PROGRAM with the bytes of CMDLINE-FILE as its exact
// command line (as ZTree or Qcode would), waits for it and exits with its exit code (255 when it
// cannot be started). Wine's own launcher would re-quote the arguments.

#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: spawn PROGRAM CMDLINE-FILE\n");
    return 255;
  }
  std::string commandLine;
  if (FILE* f = std::fopen(argv[2], "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) commandLine.append(buf, n);
    std::fclose(f);
  } else {
    std::fprintf(stderr, "spawn: cannot read %s\n", argv[2]);
    return 255;
  }
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(argv[1], &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::fprintf(stderr, "spawn: cannot start %s (error %lu)\n", argv[1], GetLastError());
    return 255;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 255;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return int(code);
}
