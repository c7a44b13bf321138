#pragma once
// Which command a code runs: the key's origin (its CommandClass), the modifiers held, and the
// viewer's modes decide, in a fixed order of tests. The decision is plain data, performed by the
// CommandExecutor.

#include <cstddef>
#include <cstdint>

#include "viewer/keys/key_command_table.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::keys {

// CommandClass: where a code came from.
constexpr uint8_t kClassLocal = 0x00;
constexpr uint8_t kClassLocalCtrl = 0x40;
constexpr uint8_t kClassLocalAlt = 0x80;
constexpr uint8_t kClassLocalCtrlAlt = 0xC0;
constexpr uint8_t kClassCtrlFromZtree = ztree::kClassCtrlFromZtree;  // '^'
constexpr uint8_t kClassAltFromZtree = ztree::kClassAltFromZtree;    // '~'

// Codes ZTree passes for its mouse wheel.
constexpr uint8_t kWheelUpCode = 0xD8;
constexpr uint8_t kWheelDownCode = 0xD9;

enum class Action : uint8_t {
  None,
  Exit,
  Escape,
  // Shell commands.
  ToggleMoveResize, MoveWindow, ResizeWindow, MinimizeRestore, PriorityNormal, PriorityBelowNormal,
  Freeze, FontSmaller, FontLarger, ReloadSettings, SaveSettings, StopSound,
  PlaySound,  // no key: the tap of a right modifier and the Tool menu's "Play WAV/MP3"
  // Commands of the other subsystems.
  HelpPage, WarnRestriction, ToggleComMode, AlternateWindow, ToggleFocusRedirection,
  NextColorScheme, ToggleTranslation, ClearComScreen, ViewFileEntry, OutputFileKey, ToggleNoSlide,
  ToggleAutoRefresh, SwapCharset, ComCapture, ComSend, MemorizeCrc, BaudDown, BaudUp,
  ComPortEntry, LocalYEntry, ShowAs, ZoomIn, ZoomOut, Pan, NextHit, Navigate, ShiftHorizontal,
  Count  // the number of actions: keep it last
};
constexpr size_t kActionCount = size_t(Action::Count);

// The navigation operations on the first shown row.
enum class Navigation : uint8_t { LineUp, LineDown, PageUp, PageDown, TenThousandUp, TenThousandDown,
                                  ThreeUp, ThreeDown, First, Last };

// Help pages a key opens.
enum class HelpKey : uint8_t { KeyboardCommands, Transformations };

struct Command {
  Action action = Action::None;
  int dx = 0, dy = 0;  // MoveWindow (cells, or pixels with `fine`), ResizeWindow, Pan, ShiftHorizontal
  bool fine = false;   // MoveWindow by one pixel
  char letter = 0;     // ShowAs: 'G', 'D', 'H', 'A'; LocalYEntry: 'S', 'R', 'T', 'P'
  Navigation navigation = Navigation::LineUp;
  HelpKey help = HelpKey::KeyboardCommands;

  bool operator==(const Command& o) const {
    return action == o.action && dx == o.dx && dy == o.dy && fine == o.fine && letter == o.letter &&
           navigation == o.navigation && help == o.help;
  }
};

// Everything the decision looks at.
struct CommandContext {
  uint8_t code = 0;
  uint8_t commandClass = kClassLocal;
  uint8_t modifiers = 0;  // ModifierState, held locally
  bool moveResizeMode = false;
  bool comMode = false;
  char viewType = 0;      // 'A', 'D', 'H', 'G' or 0 for none
  bool mouseOverField = false;
  ztree::FollowState followState = ztree::FollowState::Following;
  bool dataEntryOpen = false;
  bool minimized = false;
};

Command decideCommand(const CommandContext& context);

// One wheel step (the mouse's own, or a wheel code from ZTree): nothing in Com mode, a zoom step in
// the Graphic view, else three lines, or a page with Shift.
Command wheelCommand(bool down, bool page, bool comMode, char viewType);

}  // namespace ovra::viewer::keys
