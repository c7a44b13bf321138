// The viewer's command line as anyone may type it: the switch scan must look at the first 245
// characters only and leave every value in the form and size its user expects.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/settings/switches.h"

using namespace ovra::viewer::settings;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool same(const Switches& a, const Switches& b) {
  return a.ztreeDirectory == b.ztreeDirectory && a.driveRemap == b.driveRemap &&
         a.comPorts == b.comPorts && a.quitWithZtree == b.quitWithZtree &&
         a.renameDamagedImages == b.renameDamagedImages && a.noSlide == b.noSlide &&
         a.noBackZOrder == b.noBackZOrder && a.startMinimized == b.startMinimized &&
         a.priorityUp == b.priorityUp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const Switches s = scanSwitches(line);
  check(same(s, scanSwitches(line.substr(0, kSwitchScanLimit))));

  const std::string& dir = s.ztreeDirectory;
  check(dir.size() <= kMaxZtreeDirectory);
  if (!dir.empty()) check(dir.back() == '\\');
  for (const char c : dir) check(!(c >= 'A' && c <= 'Z') && c != '"' && c != '/');

  check(s.driveRemap.size() <= kMaxDriveRemap);
  for (const char c : s.driveRemap) check((c & 0x20) == 0 && c != ',');
  check(s.comPorts.size() <= kMaxComPorts);
  for (const char c : s.comPorts) check(c != ',' && c != ' ');

  // Every switch needs its '/': a line without one sets nothing.
  if (line.substr(0, kSwitchScanLimit).find('/') == std::string_view::npos) check(same(s, Switches{}));
  return 0;
}
