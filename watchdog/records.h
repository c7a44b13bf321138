#pragma once
// The files the watchdog shares with the viewer it guards, all plain names in its current
// directory: the heartbeat the viewer writes, the settings file that carries the viewer's command
// line while it runs, and the viewer's single-instance lock.

#include <cstdint>
#include <string>

#include "common/heartbeat_record.h"
#include "common/shared_files.h"
#include "platform/file_system.h"

namespace ovra::watchdog {

// Both records are read into buffers of this size; heartbeats shorter than kMinimumHeartbeat mean
// "no viewer to guard".
constexpr uint32_t kRecordBufferSize = kHeartbeatReadSize;

// Reads up to kRecordBufferSize bytes of a shared file (opened for reading and writing, sharing
// both, as the viewer does). False when the file cannot be opened or read.
bool readSharedFile(platform::FileSystem& files, const std::string& name, std::string& bytes);

// The viewer's command line stored in the settings bytes: up to its NUL, at most kMaxCommandLine
// bytes; empty when the file holds the settings only (the viewer ended normally).
std::string storedCommandLine(const std::string& settings);

}  // namespace ovra::watchdog
