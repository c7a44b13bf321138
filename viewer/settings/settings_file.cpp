/*
 * Moves the settings record between memory and its file. Loading at start, rereading and saving
 * during the run need an existing file; the save at shutdown creates one if necessary. Both saves
 * refresh the record from the live state only after the file is open, so a failed open leaves the
 * record as it was.
 */
#include "viewer/settings/settings_file.h"

#include <cstring>

namespace ovra::viewer::settings {
namespace {

using platform::AccessReadWrite;
using platform::Disposition;
using platform::openMode;

// Reads into a local buffer first, so a failed or short read leaves the caller's record unchanged.
bool readRecord(platform::File& file, SettingsRecord& record) {
  uint8_t bytes[kSettingsSize];
  uint32_t got = 0;
  if (!file.read(bytes, kSettingsSize, got) || got != kSettingsSize) return false;
  std::memcpy(record.bytes.data(), bytes, kSettingsSize);
  return true;
}

// A write can succeed and still store fewer bytes than asked, so the count is checked too.
bool writeAll(platform::File& file, const void* data, uint32_t size) {
  uint32_t done = 0;
  return file.write(data, size, done) && done == size;
}

}  // namespace

SettingsAtStart loadSettingsAtStart(platform::FileSystem& files, const std::string& path,
                                    std::string_view commandLine, SettingsRecord& record) {
  auto file = files.open(path, openMode(AccessReadWrite, platform::ShareReadWrite, Disposition::OpenExisting));
  if (!file) return SettingsAtStart::Missing;
  if (!readRecord(*file, record)) {
    // The file is closed before the removal, as an open handle can keep a file from being deleted.
    file.reset();
    files.remove(path);
    return SettingsAtStart::TooShort;
  }
  // Keeps the text before the first NUL, or all of it when there is none, then adds one NUL.
  std::string stored(commandLine.substr(0, commandLine.find('\0')));
  stored.push_back('\0');
  if (stored.size() > kMaxCommandLine) stored.resize(kMaxCommandLine);
  // The outcome of this write is not reported: the record has been read, so the result is Loaded
  // either way.
  if (file->seek(kCommandLineOffset)) writeAll(*file, stored.data(), uint32_t(stored.size()));
  return SettingsAtStart::Loaded;
}

bool readSettingsFile(platform::FileSystem& files, const std::string& path, SettingsRecord& record) {
  auto file = files.open(path, openMode(AccessReadWrite, platform::ShareReadWrite, Disposition::OpenExisting));
  return file && readRecord(*file, record);
}

bool writeSettingsFile(platform::FileSystem& files, const std::string& path, SettingsRecord& record,
                       const SettingsValues& live) {
  // Opened without sharing, so no other process can open the file during the write.
  auto file = files.open(path, openMode(AccessReadWrite, platform::ShareNone, Disposition::OpenExisting));
  if (!file) return false;
  refreshSettings(record, live);
  return writeAll(*file, record.bytes.data(), kSettingsSize);
}

bool saveSettingsAtShutdown(platform::FileSystem& files, const std::string& path,
                            SettingsRecord& record, const SettingsValues& live) {
  auto file = files.open(path, openMode(platform::AccessWrite, platform::ShareNone, Disposition::OpenAlways));
  // Emptying comes before the write; otherwise the bytes after the first 32, the stored command
  // line, would survive.
  if (!file || !file->truncateHere()) return false;
  refreshSettings(record, live);
  return writeAll(*file, record.bytes.data(), kSettingsSize);
}

}  // namespace ovra::viewer::settings
