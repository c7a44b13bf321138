/*
 * Keeps a small status record on disk that tells whether a picture is being loaded, and reads back
 * the one left by an earlier run. create() makes the file, then enter() and leave() bracket each
 * load by switching the status between '1' and '0'. Each call opens the file afresh.
 * damagedImagePathFrom() has to read the old record before create() empties the same file.
 */
#include "viewer/shell/heartbeat.h"

namespace ovra::viewer::shell {
namespace {

using platform::Disposition;

std::unique_ptr<platform::File> openShared(platform::FileSystem& files, const std::string& path,
                                           Disposition disposition) {
  return files.open(path, platform::openMode(platform::AccessReadWrite, platform::ShareReadWrite, disposition));
}

// Overwrites from the start without shortening the file; a partial write counts as failure.
bool writeAt0(platform::File& file, const std::string& bytes) {
  uint32_t done = 0;
  return file.seek(0) && file.write(bytes.data(), uint32_t(bytes.size()), done) && done == bytes.size();
}

}  // namespace

Heartbeat::Heartbeat(char system, uint32_t processId) {
  record_.system = uint8_t(system);
  record_.status = '0';
  record_.renameMode = '=';
  record_.processId = processId;
  record_.path = "C:\\";
}

bool Heartbeat::create(platform::FileSystem& files, const std::string& path, uint32_t tickCount) {
  auto file = openShared(files, path, Disposition::OpenAlways);
  // A newly opened file stands at position 0, so this drops the whole old content.
  if (!file || !file->truncateHere()) return false;
  record_.timeStamp = tickCount;
  return writeAt0(*file, encodeHeartbeat(record_));
}

bool Heartbeat::enter(platform::FileSystem& files, const std::string& path, platform::Clock& clock,
                      char renameMode, const std::string& picturePath) {
  // The path needs room for a closing zero byte, so the longest accepted is kMaxHeartbeatPath - 1
  // bytes. A zero byte inside would cut it short for a reader.
  if (picturePath.size() + 1 > kMaxHeartbeatPath || picturePath.find('\0') != std::string::npos)
    return false;
  auto file = openShared(files, path, Disposition::OpenExisting);
  if (!file) return false;
  record_.status = '1';
  record_.renameMode = uint8_t(renameMode);
  record_.path = picturePath;
  record_.timeStamp = clock.tickCount();
  return writeAt0(*file, encodeHeartbeat(record_));
}

void Heartbeat::leave(platform::FileSystem& files, const std::string& path) {
  record_.status = '0';
  // Writes only the bytes before the rename mode; that field and the path stay in the file, now
  // under status '0'.
  if (auto file = openShared(files, path, Disposition::OpenExisting))
    writeAt0(*file, encodeHeartbeat(record_).substr(0, kHeartbeatRenameMode));
}

std::string damagedImagePathFrom(platform::FileSystem& files, const std::string& path) {
  auto file = files.open(path, platform::openMode(platform::AccessRead, platform::ShareReadWrite,
                                                  Disposition::OpenExisting));
  if (!file) return {};
  std::string bytes(kHeartbeatReadSize, '\0');
  uint32_t got = 0;
  if (!file->read(&bytes[0], kHeartbeatReadSize, got)) return {};
  // A shorter file is normal: the parser must see only the bytes really read.
  bytes.resize(got);
  HeartbeatRecord old;
  if (!parseHeartbeat(bytes, old) || old.status != '1') return {};
  return old.path.substr(0, kMaxHeartbeatPath - 1);
}

}  // namespace ovra::viewer::shell
