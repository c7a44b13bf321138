// Ovcrc.exe: a windowless program that renames one file, answering only with its exit code.

#include <windows.h>

#include "crcrename/crc_rename.h"
#include "platform/win32/win32_file_system.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ovra::platform::Win32FileSystem files;
  const int code = ovra::crcrename::runCrcRename(GetCommandLineA(), files);
  ExitProcess(UINT(code));
}
