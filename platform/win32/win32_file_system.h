/*
 * Declares the FileSystem that goes straight to Windows. It keeps no state of its own: what open
 * and openWide return carries its own handle and outlives this object if need be.
 */
#pragma once
// The file system of Windows, one system call per operation.

#include "platform/file_system.h"

namespace ovra::platform {

// Names without "Wide" take paths in the ANSI code page; the Wide ones take UTF-16 and reach names
// which that code page cannot express.
class Win32FileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> open(const std::string& path, const OpenMode& mode) override;
  bool move(const std::string& from, const std::string& to) override;
  bool moveWide(const std::u16string& from, const std::u16string& to) override;
  bool remove(const std::string& path) override;
  bool removeWide(const std::u16string& path) override;
  std::unique_ptr<File> openWide(const std::u16string& path, const OpenMode& mode) override;
  bool attributesWide(const std::u16string& path, uint32_t& attributes) override;
  bool identityWide(const std::u16string& path, FileIdentity& identity) override;
};

}  // namespace ovra::platform
