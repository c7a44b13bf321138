#pragma once
// Everything the control lines show, as plain values that the viewer fills from its state before
// the lines are drawn. The builders keep no state of their own.

#include <cstdint>
#include <string>

namespace ovra::viewer::screen {

constexpr uint8_t kLineAttributeInactive = 0x20;
constexpr uint8_t kLineAttributeActive = 0x21;

enum class FollowMark : uint8_t { Following, Frozen, AutoRefresh };
enum class PressedButton : uint8_t { None, Minimize, Close };
enum class CrcDisplay : uint8_t { None, Computing, Done };

struct ControlLineInputs {
  uint8_t lineAttribute = kLineAttributeInactive;  // 0x21 while the window is active
  bool moveResizeMode = false;  // keyboard move/resize: the lines show only its help text

  // Top line.
  FollowMark follow = FollowMark::Following;
  bool ztreeSynced = false;  // serving a ZTree instance ("Z"), else standing alone ("S")
  bool ztreeWindowKnown = false;
  bool focusRedirection = false;
  bool focusAfterClick = false;  // the viewer holds the focus after a click activation
  bool comMode = false;
  char comPortDigit = '1';
  uint32_t baudRate = 115200;
  char natureLetter = 0;    // 'D', 'G', 'F', 'A', 'a', or 0 for none
  char viewTypeLetter = 0;  // 'A', 'D', 'H', 'G', or 0 for none
  bool inspecting = false;  // the file's nature is being determined
  uint64_t longestLine = 0;
  uint64_t lineCount = 0;
  uint32_t pictureWidth = 0;
  uint32_t pictureHeight = 0;
  uint64_t linesBeforeTop = 0;  // lines above the first displayed line
  bool serialInput = false;
  uint64_t receivedCount = 0;
  bool serialOutput = false;
  uint64_t sentCount = 0;
  PressedButton pressedButton = PressedButton::None;

  // Second line.
  std::string path;          // the selected file's full path in the ANSI code page
  char translationKind = 0;  // 'U' Unicode, 'W' MS Word, 'H' HTML, any other letter generic, 0 none

  // Third line.
  int openMenu = -1;  // 0 File, 1 View, 2 Tool, 3 Help
  bool framingError = false;
  int mouseX = 0;  // mouse coordinates over the work area, 1-based; 0 when there are none
  int mouseY = 0;
  bool scrollLock = false, numLock = false, capsLock = false;
  bool shift = false, ctrl = false, alt = false;
  char lastKeyPrefix = ' ';  // ' ', '^', '~', '\'' or '"', by where the last key came from
  uint8_t lastKeyCode = 0;

  // Bottom lines.
  bool resizeDragging = false;
  bool hitsShown = false;
  uint64_t hitCount = 0;
  CrcDisplay crc = CrcDisplay::None;
  uint32_t crcValue = 0;
  bool crcMatchesSaved = false;
  bool charsetAnsi = false;
  int zoomPercent = 100;
  std::string graphicFormat;   // three characters
  std::string outputFileName;  // empty when none is set
  std::string keyTrace;        // the recorded keys as the key trace shows them, empty when off
  bool dataEntryOpen = false;
};

}  // namespace ovra::viewer::screen
