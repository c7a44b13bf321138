#include "viewer/shell/heartbeat.h"

namespace ovra::viewer::shell {
namespace {

using platform::Disposition;

constexpr size_t kStatus = 2, kRenameMode = 3, kProcessId = 4, kTimeStamp = 8;

void putLittle32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
}

std::unique_ptr<platform::File> openShared(platform::FileSystem& files, const std::string& path,
                                           Disposition disposition) {
  platform::OpenMode mode;
  mode.access = platform::AccessReadWrite;
  mode.share = platform::ShareReadWrite;
  mode.disposition = disposition;
  return files.open(path, mode);
}

bool writeAt0(platform::File& file, const std::string& bytes) {
  uint32_t done = 0;
  return file.seek(0) && file.write(bytes.data(), uint32_t(bytes.size()), done) && done == bytes.size();
}

}  // namespace

Heartbeat::Heartbeat(char system, uint32_t processId) : record_(kHeartbeatPathOffset, '\0') {
  record_[0] = 'W';
  record_[1] = system;
  record_[kStatus] = '0';
  record_[kRenameMode] = '=';
  putLittle32(record_, kProcessId, processId);
  record_ += std::string("C:\\") + '\0';
}

bool Heartbeat::create(platform::FileSystem& files, const std::string& path, uint32_t tickCount) {
  auto file = openShared(files, path, Disposition::OpenAlways);
  if (!file || !file->truncateHere()) return false;
  putLittle32(record_, kTimeStamp, tickCount);
  return writeAt0(*file, record_);
}

bool Heartbeat::enter(platform::FileSystem& files, const std::string& path, platform::Clock& clock,
                      char renameMode, const std::string& picturePath) {
  if (picturePath.size() + 1 > kMaxHeartbeatPath || picturePath.find('\0') != std::string::npos)
    return false;
  auto file = openShared(files, path, Disposition::OpenExisting);
  if (!file) return false;
  record_.resize(kHeartbeatPathOffset);
  record_[kStatus] = '1';
  record_[kRenameMode] = renameMode;
  record_ += picturePath;
  record_ += '\0';
  putLittle32(record_, kTimeStamp, clock.tickCount());
  return writeAt0(*file, record_);
}

void Heartbeat::leave(platform::FileSystem& files, const std::string& path) {
  record_[kStatus] = '0';
  if (auto file = openShared(files, path, Disposition::OpenExisting)) writeAt0(*file, record_.substr(0, 3));
}

std::string damagedImagePathFrom(platform::FileSystem& files, const std::string& path) {
  platform::OpenMode mode;
  mode.access = platform::AccessRead;
  mode.share = platform::ShareReadWrite;
  auto file = files.open(path, mode);
  if (!file) return {};
  std::string bytes(kHeartbeatReadSize, '\0');
  uint32_t got = 0;
  if (!file->read(&bytes[0], uint32_t(bytes.size()), got)) return {};
  bytes.resize(got);
  if (bytes.size() <= kHeartbeatPathOffset || bytes[kStatus] != '1') return {};
  const std::string tail = bytes.substr(kHeartbeatPathOffset, kMaxHeartbeatPath);
  const size_t nul = tail.find('\0');
  return nul == std::string::npos ? tail : tail.substr(0, nul);
}

}  // namespace ovra::viewer::shell
