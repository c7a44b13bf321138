/*
 * Maps Windows-style paths into a temporary host folder and works on real files there through
 * POSIX calls. Each open file registers its access and share modes in openers_ under its device
 * and inode, and removes them when destroyed; open, move and remove consult that table before
 * touching the disk, since the host itself does not enforce such rules. The wide calls convert
 * their paths to UTF-8 and then take the same route. Open files refer back to the file system, so
 * they must be destroyed before it.
 */
#include "platform/fake/fake_file_system.h"

#include "platform/fake/unicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ovra::platform {
namespace {

// Times are in units of 100 ns counted from the host's own epoch; 2 s and 500 ns give 20,000,005.
// Anything finer than 100 ns is dropped.
uint64_t hundredNanoseconds(const struct timespec& t) {
  return uint64_t(t.tv_sec) * 10'000'000u + uint64_t(t.tv_nsec) / 100u;
}

// The reverse split: 20,000,005 becomes 2 s and 500 ns.
struct timespec timespecOf(uint64_t time) {
  struct timespec t {};
  t.tv_sec = time_t(time / 10'000'000u);
  t.tv_nsec = long(time % 10'000'000u) * 100;
  return t;
}

// Device and inode together name the file itself, so two hard links to it share one key.
std::pair<uint64_t, uint64_t> keyOf(const struct stat& st) { return {uint64_t(st.st_dev), uint64_t(st.st_ino)}; }
FileIdentity identityOf(const struct stat& st) { return FileIdentity{keyOf(st).first, keyOf(st).second}; }

// Only A to Z are folded; other bytes, including those of UTF-8 sequences, must match exactly.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c | 0x20) : c; }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return foldAscii(x) == foldAscii(y); });
}

// The spelling under which `folder` holds `part`: `part` itself when it names an entry (or
// nothing in any case), else the entry's name that differs from it only in case.
std::string entrySpelling(const std::string& folder, const std::string& part) {
  // An exact match wins over one in another case. lstat does not follow links, so a link whose
  // target is gone still counts as an entry.
  struct stat st;
  if (part.empty() || part == "." || part == ".." || ::lstat((folder + "/" + part).c_str(), &st) == 0)
    return part;
  // With the error code, a folder that cannot be listed yields no entries instead of throwing.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (sameIgnoringCase(name, part)) return name;
  }
  // An unknown name stays as spelled, which lets callers create a new file under it.
  return part;
}

// Sets the access time only (the modification time stays).
bool setAccessTime(int fd, const struct timespec& access) {
  struct timespec times[2] = {access, {}};
  // Without UTIME_OMIT the zeroed second entry would set the modification time to the epoch.
  times[1].tv_nsec = UTIME_OMIT;
  return ::futimens(fd, times) == 0;
}

}  // namespace

class FakeFileSystem::FakeFile final : public File {
 public:
  // Takes over the descriptor. The table stores the address of opener_, so this object has to stay
  // where it was constructed.
  FakeFile(FakeFileSystem& owner, std::string host, Key key, int fd, const OpenMode& mode)
      : owner_(owner), host_(std::move(host)), key_(key), fd_(fd), opener_{mode.access, mode.share} {
    owner_.openers_[key_].push_back(&opener_);
  }
  ~FakeFile() override {
    auto& list = owner_.openers_[key_];
    // Removes this handle's own entry by address, as other handles may have equal modes. The key
    // goes with its last entry, so an inode number reused later starts with no openers.
    list.erase(std::find(list.begin(), list.end(), &opener_));
    if (list.empty()) owner_.openers_.erase(key_);
    ::close(fd_);
  }

  bool read(void* buffer, uint32_t size, uint32_t& done) override {
    done = 0;
    // Looked up on each call, so a failure requested after opening takes effect too.
    if (owner_.failingReads_.count(host_) || !(opener_.access & AccessRead)) return false;
    // Like ReadFile on a disk file: everything up to the end arrives in one call.
    while (done < size) {
      const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, size - done);
      if (n < 0) return false;
      // End of file is a success with fewer bytes, or none, in `done`.
      if (n == 0) break;
      done += uint32_t(n);
    }
    // The access time is set explicitly so that it does not depend on how the host mounts its
    // disks. A read that got nothing leaves it alone.
    if (done != 0) {
      struct timespec now {};
      now.tv_nsec = UTIME_NOW;
      setAccessTime(fd_, now);
    }
    return true;
  }
  bool write(const void* data, uint32_t size, uint32_t& done) override {
    done = 0;
    if (owner_.failingWrites_.count(host_) || !(opener_.access & AccessWrite)) return false;
    // The host may accept only part of the data, so the rest is offered again; after a failure
    // `done` holds what was written before it.
    while (done < size) {
      const ssize_t n = ::write(fd_, static_cast<const char*>(data) + done, size - done);
      if (n <= 0) return false;
      done += uint32_t(n);
    }
    return true;
  }
  bool seek(uint64_t offset) override { return ::lseek(fd_, off_t(offset), SEEK_SET) >= 0; }
  bool size(uint64_t& size) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    size = uint64_t(st.st_size);
    return true;
  }
  bool truncateHere() override {
    if (!(opener_.access & AccessWrite)) return false;
    // A seek by 0 from the current position only reports it; the file is then cut, or extended
    // with zeros, to that length.
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    return here >= 0 && ::ftruncate(fd_, here) == 0;
  }
  bool lastAccessTime(uint64_t& time) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    time = hundredNanoseconds(st.st_atim);
    return true;
  }
  bool setLastAccessTime(uint64_t time) override { return setAccessTime(fd_, timespecOf(time)); }
  bool identity(FileIdentity& identity) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    identity = identityOf(st);
    return true;
  }

 private:
  FakeFileSystem& owner_;
  std::string host_;  // the path it was opened by
  Key key_;
  int fd_;
  Opener opener_;
};

FakeFileSystem::FakeFileSystem() {
  std::string pattern = (fs::temp_directory_path() / "ovra-fake-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so `pattern` then holds the real folder name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
}

FakeFileSystem::~FakeFileSystem() {
  // The error code keeps a failed cleanup from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string FakeFileSystem::hostPath(const std::string& path) const {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  // The drive letter becomes a folder: C:\Data\a.txt turns into C//Data/a.txt. The empty part
  // between the slashes adds just another slash, which the host reads as one.
  if (p.size() >= 2 && p[1] == ':') p = std::string(1, p[0]) + "/" + p.substr(2);
  while (!p.empty() && p[0] == '/') p.erase(0, 1);
  std::string host = root_;
  for (size_t start = 0;;) {
    const size_t end = std::min(p.find('/', start), p.size());
    // Each part is looked up in the folder resolved so far, so the parts must be handled from left
    // to right.
    host += "/" + entrySpelling(host, p.substr(start, end - start));
    if (end == p.size()) return host;
    start = end + 1;
  }
}

// Both directions have to agree: earlier openers must share what the new one wants to do, and the
// new one must share what they already do. A reader that shares only reading thus keeps a writer
// out, and a new opener that does not share writing is refused while a writer is open.
bool FakeFileSystem::sharingAllows(const Key& key, const OpenMode& mode) const {
  const auto it = openers_.find(key);
  if (it == openers_.end()) return true;
  for (const Opener* o : it->second) {
    if ((mode.access & AccessRead) && !(o->share & ShareRead)) return false;
    if ((mode.access & AccessWrite) && !(o->share & ShareWrite)) return false;
    if ((o->access & AccessRead) && !(mode.share & ShareRead)) return false;
    if ((o->access & AccessWrite) && !(mode.share & ShareWrite)) return false;
  }
  return true;
}

bool FakeFileSystem::isOpenWithoutDeleteSharing(const std::string& host) const {
  struct stat st;
  // Looked up by inode, so a handle opened through another link to the file counts as well.
  if (::stat(host.c_str(), &st) != 0) return false;
  const auto it = openers_.find(keyOf(st));
  if (it == openers_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [](const Opener* o) { return !(o->share & ShareDelete); });
}

std::unique_ptr<File> FakeFileSystem::open(const std::string& path, const OpenMode& mode) {
  const std::string host = hostPath(path);
  struct stat st;
  const bool existed = ::stat(host.c_str(), &st) == 0;
  // Sharing is checked before the host open, because O_TRUNC would already have emptied a file
  // that another handle protects.
  if (existed && (S_ISDIR(st.st_mode) || !sharingAllows(keyOf(st), mode))) return nullptr;
  // A mode with neither read nor write access still opens the descriptor for reading, but the
  // file's own read refuses it.
  int flags = (mode.access == AccessReadWrite) ? O_RDWR : (mode.access & AccessWrite) ? O_WRONLY : O_RDONLY;
  switch (mode.disposition) {
    // O_EXCL makes the open fail when the name exists.
    case Disposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case Disposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case Disposition::OpenExisting: break;
    case Disposition::OpenAlways: flags |= O_CREAT; break;
    case Disposition::TruncateExisting: flags |= O_TRUNC; break;
  }
  const int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  // Queried again from the descriptor, as a file just created had no inode at the first check.
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FakeFile>(*this, host, keyOf(st), fd, mode);
}

bool FakeFileSystem::move(const std::string& from, const std::string& to) {
  const std::string src = hostPath(from), dst = hostPath(to);
  std::error_code ec;
  // The source check comes first, so even a move onto itself fails when the file is missing or
  // held without delete sharing.
  if (!fs::exists(src, ec) || isOpenWithoutDeleteSharing(src)) return false;
  if (src == dst) return true;  // renaming a file to its own name succeeds, as on Windows
  // The host's rename would silently replace an existing target.
  if (fs::exists(dst, ec)) return false;
  return ::rename(src.c_str(), dst.c_str()) == 0;
}

bool FakeFileSystem::moveWide(const std::u16string& from, const std::u16string& to) {
  std::string from8, to8;
  // Evaluated left to right: a path that cannot be encoded ends the call before any file is
  // touched.
  return encodeUtf8(from, from8) && encodeUtf8(to, to8) && move(from8, to8);
}

std::unique_ptr<File> FakeFileSystem::openWide(const std::u16string& path, const OpenMode& mode) {
  std::string path8;
  return encodeUtf8(path, path8) ? open(path8, mode) : nullptr;
}

bool FakeFileSystem::attributesWide(const std::u16string& path, uint32_t& attributes) {
  std::string path8;
  struct stat st;
  if (!encodeUtf8(path, path8) || ::stat(hostPath(path8).c_str(), &st) != 0) return false;
  attributes = S_ISDIR(st.st_mode) ? kFileAttributeDirectory : kFileAttributeNormal;
  // The normal attribute is valid only on its own, so read-only replaces it; a directory keeps its
  // flag and gains read-only.
  if (!(st.st_mode & S_IWUSR)) attributes = (attributes & ~kFileAttributeNormal) | kFileAttributeReadOnly;
  return true;
}

bool FakeFileSystem::identityWide(const std::u16string& path, FileIdentity& identity) {
  std::string path8;
  struct stat st;
  if (!encodeUtf8(path, path8) || ::stat(hostPath(path8).c_str(), &st) != 0) return false;
  identity = identityOf(st);
  return true;
}

bool FakeFileSystem::remove(const std::string& path) {
  const std::string host = hostPath(path);
  // The host would unlink a file that is still open, so the refusal has to be made here.
  if (isOpenWithoutDeleteSharing(host)) return false;
  return ::unlink(host.c_str()) == 0;
}

bool FakeFileSystem::removeWide(const std::u16string& path) {
  std::string path8;
  return encodeUtf8(path, path8) && remove(path8);
}

void FakeFileSystem::writeFile(const std::string& path, const std::string& content) const {
  // Replaces the whole content and bypasses share modes and requested failures; the temporary
  // stream closes the file at the end of the statement.
  std::ofstream(hostPath(path), std::ios::binary) << content;
}

bool FakeFileSystem::exists(const std::string& path) const { return fs::exists(hostPath(path)); }

std::string FakeFileSystem::readFile(const std::string& path) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(hostPath(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void FakeFileSystem::setReadOnly(const std::string& path, bool readOnly) const {
  ::chmod(hostPath(path).c_str(), readOnly ? 0444 : 0644);
}

uint64_t FakeFileSystem::lastAccessTime(const std::string& path) const {
  struct stat st;
  // 0 stands for a path that names nothing.
  return ::stat(hostPath(path).c_str(), &st) == 0 ? hundredNanoseconds(st.st_atim) : 0;
}

void FakeFileSystem::setLastAccessTime(const std::string& path, uint64_t time) const {
  struct timespec times[2] = {timespecOf(time), {}};
  // Leaves the modification time as it is.
  times[1].tv_nsec = UTIME_OMIT;
  ::utimensat(AT_FDCWD, hostPath(path).c_str(), times, 0);
}

std::vector<std::string> FakeFileSystem::listFiles() const {
  std::vector<std::string> names;
  // Lists the top level only, with subfolders included by name; sorting is needed because the host
  // returns entries in no fixed order.
  for (const auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ovra::platform
