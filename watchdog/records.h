#pragma once
// The files the watchdog shares with the viewer it guards, all plain names in its current
// directory: the heartbeat the viewer writes, the settings file that carries the viewer's command
// line while it runs, and the viewer's single-instance lock.

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace ovra::watchdog {

constexpr char kHeartbeatFile[] = "Ovra.wdw";
constexpr char kSettingsFile[] = "Ovra.ini";
constexpr char kLockFile[] = "Ovra.flg";
constexpr char kViewerProgram[] = "Ovra.exe";

// Both records are read into buffers of this size; shorter heartbeats mean "no viewer to guard".
constexpr uint32_t kRecordBufferSize = 512;
constexpr size_t kMinimumHeartbeat = 16;

// The stored command line starts at this offset of the settings file and is at most this long
// (a longer one was cut there by the viewer, without its NUL).
constexpr size_t kCommandLineOffset = 32;
constexpr size_t kMaxCommandLine = 245;

// Reads up to kRecordBufferSize bytes of a shared file (opened for reading and writing, sharing
// both, as the viewer does). False when the file cannot be opened or read.
bool readSharedFile(platform::FileSystem& files, const std::string& name, std::string& bytes);

// The heartbeat record, as the viewer writes it (integers little-endian).
struct Heartbeat {
  uint8_t system = 0;      // 'N' for the NT families, 'X' for Windows 9x
  uint8_t status = 0;      // '0' idle, '1' to '5' busy inside a risky call
  uint8_t renameMode = 0;  // '=' keep the file's name after a kill, '-' mark it as damaged
  uint32_t processId = 0;  // of the viewer
  uint32_t timeStamp = 0;  // tick count when the busy period began
  std::string path;        // UTF-8 path of the file being loaded, without its NUL
  bool pathComplete = false;  // false when no NUL ends the path within the bytes read
};

// False when the record is shorter than kMinimumHeartbeat bytes.
bool parseHeartbeat(const std::string& bytes, Heartbeat& heartbeat);

// The viewer's command line stored in the settings bytes: up to its NUL, at most kMaxCommandLine
// bytes; empty when the file holds the settings only (the viewer ended normally).
std::string storedCommandLine(const std::string& settings);

}  // namespace ovra::watchdog
