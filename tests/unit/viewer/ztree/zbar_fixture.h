/*
 * Builds link records in memory and feeds them to the poll code through a fake file system. put
 * replaces the whole file and poll runs one tick on it; fields gives a record that a test can
 * still change, record the same one in its written form.
 */
#pragma once
// A viewer's zbar.dat link on the fake file system, claimed by a ZTree window, and records made
// with the one record writer.

#include <string>

#include "platform/fake/fake_file_system.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::ztree {

constexpr uint32_t kZtree = 0x00010111;
constexpr char kZbarPath[] = "zbar.dat";

inline ZbarFields fields(uint16_t sequence, uint8_t command = '@', const std::string& path = "C:\\a",
                         uint32_t window = kZtree, uint8_t argument = '-') {
  ZbarFields f;
  f.sequence = sequence;
  f.ztreeWindow = window;
  f.command = command;
  f.argument = argument;
  f.entryKind = 'F';
  f.path = path;
  f.auxString = "aux";
  f.commandText = command == 'Y' ? "Qjoin,\r" : "";
  return f;
}

inline std::string record(uint16_t sequence, uint8_t command = '@', const std::string& path = "C:\\a",
                          uint32_t window = kZtree, uint8_t argument = '-') {
  return writeZbarRecord(fields(sequence, command, path, window, argument));
}

struct ZbarFixture {
  platform::FakeFileSystem fs;
  ZbarLink link;

  // Both the window and its first instance slot are set, so poll looks at the file without a
  // one-shot read or a drive map.
  ZbarFixture() {
    link.zbarPath = kZbarPath;
    link.ztreeWindow = kZtree;
    link.ztreeInstances[0] = kZtree;
  }
  void put(const std::string& bytes) { fs.writeFile(kZbarPath, bytes); }
  std::string file() const { return fs.readFile(kZbarPath); }
  ZbarEvent poll() { return pollZbar(link, fs); }
};

}  // namespace ovra::viewer::ztree
