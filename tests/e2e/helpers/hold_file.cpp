// hold_file.exe FILE FLAG [write]: opens FILE for reading without any sharing, as another program
// holding it would (with "write": for writing, sharing reading and writing, as a program that
// writes a log does), creates FLAG to say so, and keeps the file open until FLAG is deleted (at
// most 60 s).

#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool writer = argc == 4 && std::strcmp(argv[3], "write") == 0;
  if (argc != 3 && !writer) {
    std::fprintf(stderr, "usage: hold_file FILE FLAG [write]\n");
    return 2;
  }
  HANDLE held = CreateFileA(argv[1], writer ? GENERIC_WRITE : GENERIC_READ,
                            writer ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 2;
  }
  HANDLE flag = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (flag == INVALID_HANDLE_VALUE) return 2;
  CloseHandle(flag);
  for (int waited = 0; waited < 60000 && GetFileAttributesA(argv[2]) != INVALID_FILE_ATTRIBUTES; waited += 20)
    Sleep(20);
  CloseHandle(held);
  return 0;
}
