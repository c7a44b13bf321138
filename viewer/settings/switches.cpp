#include "viewer/settings/switches.h"

#include <algorithm>

#include "common/ascii_case.h"

namespace ovra::viewer::settings {
namespace {

// /zd: a leading quote opens a quoted part that any later quote closes (quotes are dropped); the
// value ends at a space outside quotes, at a '/', or at the end.
std::string ztreeDirectoryValue(std::string_view v) {
  std::string dir;
  bool quoted = !v.empty() && v[0] == '"';
  for (size_t i = quoted ? 1 : 0; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '/' || (c == ' ' && !quoted)) break;
    if (c == '"') {
      quoted = false;
      continue;
    }
    if (dir.size() < kMaxZtreeDirectory - 1) dir.push_back(asciiLower(c));
  }
  if (dir.empty() || dir.back() != '\\') dir.push_back('\\');
  return dir;
}

// A list value (/rm, /ca): commas skipped, at most `limit` characters, ended by any of `stops`.
std::string listValue(std::string_view v, size_t limit, std::string_view stops, bool upper) {
  std::string list;
  for (const char c : v) {
    if (stops.find(c) != std::string_view::npos) break;
    if (c == ',') continue;
    if (list.size() < limit) list.push_back(upper ? char(c & ~0x20) : c);
  }
  return list;
}

}  // namespace

Switches scanSwitches(std::string_view commandLine) {
  const std::string_view line = commandLine.substr(0, std::min(commandLine.size(), kSwitchScanLimit));
  Switches s;
  for (size_t slash = line.find('/'); slash != std::string_view::npos; slash = line.find('/', slash + 1)) {
    if (slash + 2 >= line.size()) break;  // fewer than two letters left
    const std::string name{asciiLower(line[slash + 1]), asciiLower(line[slash + 2])};
    const std::string_view value = line.substr(slash + 3);
    if (name == "zd") s.ztreeDirectory = ztreeDirectoryValue(value);
    else if (name == "rm") {
      s.driveRemap = listValue(value, kMaxDriveRemap, " /", true);
      s.quitWithZtree = QuitWithZtree::Requested;
    } else if (name == "ca") s.comPorts = listValue(value, kMaxComPorts, " ", false);
    else if (name == "qz") s.quitWithZtree = QuitWithZtree::Requested;
    else if (name == "ir") s.renameDamagedImages = '-';
    else if (name == "ns") s.noSlide = true;
    else if (name == "nb") s.noBackZOrder = true;
    else if (name == "mi") s.startMinimized = true;
    else if (name == "pu") s.priorityUp = true;
  }
  return s;
}

}  // namespace ovra::viewer::settings
