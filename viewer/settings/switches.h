#pragma once
// The viewer's command-line switches: "/" and two letters (any case), values glued to the letters.

#include <cstdint>
#include <string>
#include <string_view>

namespace ovra::viewer::settings {

enum class QuitWithZtree : uint8_t { Off = 0, Requested = 1, Armed = 2 };

struct Switches {
  std::string ztreeDirectory;  // /zd, lower-cased, ending in one backslash; empty when not given
  std::string driveRemap;      // /rm, upper-cased letter pairs without commas, at most 16
  std::string comPorts;        // /ca, port digits in search order without commas, at most 8
  QuitWithZtree quitWithZtree = QuitWithZtree::Off;  // /qz, /rm
  char renameDamagedImages = '=';                     // /ir makes it '-'
  bool noSlide = false;        // /ns
  bool noBackZOrder = false;   // /nb
  bool startMinimized = false; // /mi
  bool priorityUp = false;     // /pu
};

// Only the first 245 characters of the command line, the program path included, are scanned.
constexpr size_t kSwitchScanLimit = 245;
constexpr size_t kMaxZtreeDirectory = 259;  // in a 260-byte buffer with its NUL
constexpr size_t kMaxDriveRemap = 16;
constexpr size_t kMaxComPorts = 8;

Switches scanSwitches(std::string_view commandLine);

}  // namespace ovra::viewer::settings
