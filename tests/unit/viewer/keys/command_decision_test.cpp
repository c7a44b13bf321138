// Which command a key runs: the key table's code, then the decision by origin, modifiers and mode.

#include <gtest/gtest.h>

#include "viewer/keys/command_decision.h"
#include "viewer/keys/key_command_table.h"

namespace ovra::viewer::keys {
namespace {

using ztree::FollowState;

// Both bits are needed to reach the command table from the local keyboard: with 0x46 (F), SC gives
// Freeze, while kShift alone, kCtrl alone, or SC with kAlt added gives None.
constexpr uint8_t SC = kShift | kCtrl;

// The view the decision sees, by short name.
struct Mode {
  // The defaults stand for an ASCII view with no special mode. Some table rows fill a Mode by
  // position, so the field order matters: a new bool placed before `minimized` would take the
  // value meant for it and still compile.
  char viewType = 'A';
  bool comMode = false;
  bool moveResize = false;
  bool mouseOverField = false;
  // F12 depends on this: it toggles translation while Following and gives None when Frozen.
  FollowState follow = FollowState::Following;
  // While this is set, F9 gives WarnRestriction in place of ToggleFocusRedirection.
  bool dataEntry = false;
  bool minimized = false;
};

// Skips the key table, so a test can pair a code with a class that the local modifiers would not
// produce. Keys from ZTree need this, because their class comes with the key while `modifiers`
// still tells what is held here.
Command decideCode(uint8_t code, uint8_t commandClass, const Mode& m = {}, uint8_t modifiers = 0) {
  CommandContext c;
  c.code = code;
  c.commandClass = commandClass;
  c.modifiers = modifiers;
  c.viewType = m.viewType;
  c.comMode = m.comMode;
  c.moveResizeMode = m.moveResize;
  c.mouseOverField = m.mouseOverField;
  c.followState = m.follow;
  c.dataEntryOpen = m.dataEntry;
  c.minimized = m.minimized;
  return decideCommand(c);
}

// A key pressed in the viewer: its code from the key table, its class from the local Ctrl and Alt.
Command decideKey(uint8_t vk, uint8_t modifiers, const Mode& m = {}) {
  // Shift adds nothing to the class: SC yields kClassLocalCtrl, and kCtrl | kAlt yields both class
  // bits joined. Shift still counts, through the key table's column and the context's modifiers.
  const uint8_t commandClass =
      uint8_t(((modifiers & kCtrl) ? kClassLocalCtrl : 0) | ((modifiers & kAlt) ? kClassLocalAlt : 0));
  // The modifiers go in twice: keyCode uses them to choose the code, and the decision sees them
  // again in the context. Passing them to one place alone would test a state that a real key press
  // does not produce.
  return decideCode(keyCode(vk, modifiers), commandClass, m, modifiers);
}

// Leaves the letter, offsets, navigation and help page at their defaults. The builders below add
// the one detail that their action carries, so an expected value states the complete command.
Command is(Action a) { return Command{a}; }
Command with(Action a, char letter) {
  Command c{a};
  c.letter = letter;
  return c;
}
// Negative dx is left and negative dy is up, as with Left giving (-64, 0) for a pan and Up giving
// (0, -64).
Command moved(Action a, int dx, int dy, bool fine = false) {
  Command c{a};
  c.dx = dx;
  c.dy = dy;
  c.fine = fine;
  return c;
}
Command nav(Navigation n) {
  Command c{Action::Navigate};
  c.navigation = n;
  return c;
}
Command page(HelpKey h) {
  Command c{Action::HelpPage};
  c.help = h;
  return c;
}

Mode graphic() { Mode m; m.viewType = 'G'; return m; }
// Com mode is a flag beside the view type, so the view type stays 'A' here.
Mode com() { Mode m; m.comMode = true; return m; }
Mode dump() { Mode m; m.viewType = 'D'; return m; }

// Every Sh/Ctrl key of the command table, pressed on the viewer's keyboard.
TEST(CommandDecision, EveryShCtrlKey) {
  // An empty Mode is the ASCII view, and Mode{0} sets the view type to zero, which stands for no
  // view. The same key can appear once per mode: numeric minus zooms out in a Graphic view but
  // goes TenThousandUp in ASCII, and Left pans by 64 in Graphic but shifts by 10 elsewhere.
  const struct { const char* key; int vk; Mode mode; Command expected; } cases[] = {
      {"Enter", 0x0D, {}, is(Action::Escape)},
      {"F1", 0x70, {}, page(HelpKey::KeyboardCommands)},
      {"F2", 0x71, {}, page(HelpKey::Transformations)},
      {"/", 0xBF, {}, is(Action::ToggleMoveResize)},
      {"pad /", 0x6F, {}, is(Action::ToggleMoveResize)},
      {"[", 0xDB, {}, is(Action::FontSmaller)},
      {"]", 0xDD, {}, is(Action::FontLarger)},
      {"F7", 0x76, {}, is(Action::ToggleComMode)},
      {"F8", 0x77, {}, is(Action::AlternateWindow)},
      {"F8 minimized", 0x77, Mode{'A', false, false, false, FollowState::Following, false, true}, is(Action::None)},
      {"F9", 0x78, {}, is(Action::ToggleFocusRedirection)},
      {"F9 in a data entry", 0x78, Mode{'A', false, false, false, FollowState::Following, true}, is(Action::WarnRestriction)},
      {"F10", 0x79, {}, is(Action::NextColorScheme)},
      {"F11", 0x7A, {}, is(Action::None)},
      {"F12", 0x7B, {}, is(Action::ToggleTranslation)},
      {"F12 frozen", 0x7B, Mode{'A', false, false, false, FollowState::Frozen}, is(Action::None)},
      {"Del", 0x2E, {}, is(Action::StopSound)},
      {"Del in Com mode", 0x2E, com(), is(Action::ClearComScreen)},
      {"Backspace", 0x08, {}, is(Action::MinimizeRestore)},
      {"\\", 0xDC, {}, is(Action::ViewFileEntry)},
      {"Tab", 0x09, {}, is(Action::OutputFileKey)},
      {"8", 0x38, {}, is(Action::ToggleNoSlide)},
      {"pad *", 0x6A, {}, is(Action::ToggleNoSlide)},
      {"5", 0x35, {}, is(Action::PriorityNormal)},
      {"4", 0x34, {}, is(Action::PriorityBelowNormal)},
      {"3", 0x33, {}, is(Action::ToggleAutoRefresh)},
      {"-", 0xBD, {}, is(Action::None)},
      {"2", 0x32, {}, is(Action::None)},
      {"X", 0x58, {}, is(Action::SwapCharset)},
      {"I", 0x49, {}, is(Action::ComCapture)},
      {"O", 0x4F, {}, is(Action::ComSend)},
      {"=", 0xBB, {}, is(Action::MemorizeCrc)},
      {", in Com mode", 0xBC, com(), is(Action::BaudDown)},
      {", in View mode", 0xBC, {}, is(Action::None)},
      {". in Com mode", 0xBE, com(), is(Action::BaudUp)},
      {"pad . in Com mode", 0x6E, com(), is(Action::BaudUp)},
      {"F6 in Com mode", 0x75, com(), is(Action::ComPortEntry)},
      {"F6 in View mode", 0x75, {}, is(Action::None)},
      {"F3", 0x72, {}, is(Action::ReloadSettings)},
      {"F3 in Com mode", 0x72, com(), is(Action::None)},
      {"F5", 0x74, {}, is(Action::SaveSettings)},
      {"F", 0x46, {}, is(Action::Freeze)},
      {"F in Com mode", 0x46, com(), is(Action::None)},
      {"S", 0x53, {}, with(Action::LocalYEntry, 'S')},
      {"R", 0x52, {}, with(Action::LocalYEntry, 'R')},
      {"T", 0x54, {}, with(Action::LocalYEntry, 'T')},
      {"P", 0x50, {}, with(Action::LocalYEntry, 'P')},
      {"G in Graphic", 0x47, graphic(), with(Action::ShowAs, 'G')},
      {"D in Graphic", 0x44, graphic(), with(Action::ShowAs, 'D')},
      {"H in Graphic", 0x48, graphic(), with(Action::ShowAs, 'H')},
      {"A in Graphic", 0x41, graphic(), with(Action::ShowAs, 'A')},
      {"PgUp in Graphic", 0x21, graphic(), is(Action::ZoomIn)},
      {"pad + in Graphic", 0x6B, graphic(), is(Action::ZoomIn)},
      {"PgDn in Graphic", 0x22, graphic(), is(Action::ZoomOut)},
      {"pad - in Graphic", 0x6D, graphic(), is(Action::ZoomOut)},
      {"Left in Graphic", 0x25, graphic(), moved(Action::Pan, -64, 0)},
      {"Up in Graphic", 0x26, graphic(), moved(Action::Pan, 0, -64)},
      {"Right in Graphic", 0x27, graphic(), moved(Action::Pan, 64, 0)},
      {"Down in Graphic", 0x28, graphic(), moved(Action::Pan, 0, 64)},
      {"D in ASCII", 0x44, {}, with(Action::ShowAs, 'D')},
      {"H in Dump", 0x48, dump(), with(Action::ShowAs, 'H')},
      {"A in Dump", 0x41, dump(), with(Action::ShowAs, 'A')},
      {"G in Dump", 0x47, dump(), with(Action::ShowAs, 'G')},
      {"G without a view", 0x47, Mode{0}, is(Action::None)},
      {"Space", 0x20, {}, is(Action::NextHit)},
      {"Space in Graphic", 0x20, graphic(), is(Action::None)},
      {"Left", 0x25, {}, moved(Action::ShiftHorizontal, -10, 0)},
      {"Right", 0x27, dump(), moved(Action::ShiftHorizontal, 10, 0)},
      {"Up", 0x26, {}, nav(Navigation::LineUp)},
      {"Down", 0x28, {}, nav(Navigation::LineDown)},
      {"PgUp", 0x21, {}, nav(Navigation::PageUp)},
      {"PgDn", 0x22, {}, nav(Navigation::PageDown)},
      {"Home", 0x24, {}, nav(Navigation::First)},
      {"End", 0x23, {}, nav(Navigation::Last)},
      {"pad -", 0x6D, {}, nav(Navigation::TenThousandUp)},
      {"pad +", 0x6B, {}, nav(Navigation::TenThousandDown)},
      {"Esc", 0x1B, {}, is(Action::None)},
      {"Ins", 0x2D, {}, is(Action::None)},
  };
  // Compares the full Command, not just its action as the modifier test does, and prints the row's
  // key name on failure.
  for (const auto& c : cases) EXPECT_EQ(decideKey(uint8_t(c.vk), SC, c.mode), c.expected) << c.key;
}

// Commands need Shift and Ctrl together; Alt counts only for closing.
TEST(CommandDecision, ModifiersDecideWhetherAKeyRunsACommand) {
  // F and F4 react to Alt in opposite ways: adding Alt to Shift and Ctrl stops F from freezing,
  // yet turns F4 from None into Exit.
  const struct { const char* key; int vk; uint8_t modifiers; Action expected; } cases[] = {
      {"F", 0x46, 0, Action::None},
      {"Shift+F", 0x46, kShift, Action::None},
      {"Ctrl+F", 0x46, kCtrl, Action::None},
      {"Sh/Ctrl-F", 0x46, SC, Action::Freeze},
      {"Sh/Ctrl/Alt-F", 0x46, SC | kAlt, Action::None},
      {"Alt+F4", 0x73, kAlt, Action::Exit},
      {"Sh/Ctrl/Alt-F4", 0x73, SC | kAlt, Action::Exit},
      {"Sh/Ctrl-F4", 0x73, SC, Action::None},
      {"Ctrl+F4", 0x73, kCtrl, Action::None},
      {"Ctrl+Alt+F1", 0x70, kCtrl | kAlt, Action::None},
  };
  for (const auto& c : cases) EXPECT_EQ(decideKey(uint8_t(c.vk), c.modifiers).action, c.expected) << c.key;
}

TEST(CommandDecision, MoveResizeModeAllowsOnlyItsOwnKeys) {
  Mode m;
  m.moveResize = true;
  // F and F1 both run a command under the same modifiers outside this mode, so None here comes
  // from the mode alone.
  EXPECT_EQ(decideKey(0x46, SC, m), is(Action::None));  // Sh/Ctrl-F
  EXPECT_EQ(decideKey(0x70, SC, m), is(Action::None));  // Sh/Ctrl-F1
  EXPECT_EQ(decideKey(0x0D, SC, m), is(Action::Escape));
  // Left shifts the text or pans the picture in other modes. Here it becomes a window move, and dx
  // and dy give just the direction as -1, 0 or 1. Shift is held too, but with Ctrl beside it the
  // move is not fine.
  EXPECT_EQ(decideKey(0x25, SC, m), moved(Action::MoveWindow, -1, 0));
  EXPECT_EQ(decideKey(0x28, SC, m), moved(Action::MoveWindow, 0, 1));
  // A key from ZTree while only Shift is held here moves by one pixel.
  EXPECT_EQ(decideCode(0x27, kClassCtrlFromZtree, m, kShift), moved(Action::MoveWindow, 1, 0, true));
  // The counterpart without Shift: the class is the same, so `fine` follows from the modifiers
  // held locally.
  EXPECT_EQ(decideCode(0x26, kClassCtrlFromZtree, m, 0), moved(Action::MoveWindow, 0, -1));
  // '~' arrows resize.
  EXPECT_EQ(decideCode(0x25, kClassAltFromZtree, m), moved(Action::ResizeWindow, -1, 0));
  // Resizing uses the same direction signs as moving. The class alone tells the two apart, since
  // these calls pass no modifiers.
  EXPECT_EQ(decideCode(0x26, kClassAltFromZtree, m), moved(Action::ResizeWindow, 0, -1));
  EXPECT_EQ(decideCode(0x27, kClassAltFromZtree, m), moved(Action::ResizeWindow, 1, 0));
  EXPECT_EQ(decideCode(0x28, kClassAltFromZtree, m), moved(Action::ResizeWindow, 0, 1));
  EXPECT_EQ(decideCode(0x25, kClassAltFromZtree, Mode{}), is(Action::None));  // only in the mode
}

TEST(CommandDecision, KeysFromZtree) {
  // '^': the command table whatever is held here.
  EXPECT_EQ(decideCode(0x46, kClassCtrlFromZtree), is(Action::Freeze));
  // Alt held here does not block a '^' key, whereas a local Sh/Ctrl/Alt-F gives None.
  EXPECT_EQ(decideCode(0x46, kClassCtrlFromZtree, {}, kAlt), is(Action::Freeze));
  // 0x07 is the ASCII control code of G, 0x47 - 0x40, and it must lead to the letter 'G' in the
  // resulting command.
  EXPECT_EQ(decideCode(0x07, kClassCtrlFromZtree, graphic()), with(Action::ShowAs, 'G'));
  // F4 closes with Alt or '~', so the '^' class must not exit even though it reaches the command
  // table.
  EXPECT_EQ(decideCode(0x73, kClassCtrlFromZtree), is(Action::None));
  // '~': F4 closes, Enter escapes, nothing else runs.
  EXPECT_EQ(decideCode(0x73, kClassAltFromZtree), is(Action::Exit));
  EXPECT_EQ(decideCode(0x0D, kClassAltFromZtree), is(Action::Escape));
  EXPECT_EQ(decideCode(0x46, kClassAltFromZtree), is(Action::None));
  // 0xE3 is the code that the key table gives a local Alt+F4. A '~' key from ZTree closes with the
  // plain key code 0x73 instead, so 0xE3 means nothing in this class.
  EXPECT_EQ(decideCode(0xE3, kClassAltFromZtree), is(Action::None));
}

TEST(CommandDecision, WheelCodesActOnlyOverAField) {
  // Three views that differ in type or mode but share the mouse flag, so a different result below
  // is due to the view and not to the pointer.
  Mode over;
  over.mouseOverField = true;
  Mode overGraphic = graphic();
  overGraphic.mouseOverField = true;
  Mode overCom = com();
  overCom.mouseOverField = true;
  // Code 0xD8 goes up and 0xD9 goes down, while the class sets the distance: three for '^', a page
  // for '~'.
  EXPECT_EQ(decideCode(0xD8, kClassCtrlFromZtree, over), nav(Navigation::ThreeUp));
  EXPECT_EQ(decideCode(0xD9, kClassCtrlFromZtree, over), nav(Navigation::ThreeDown));
  EXPECT_EQ(decideCode(0xD8, kClassAltFromZtree, over), nav(Navigation::PageUp));
  EXPECT_EQ(decideCode(0xD9, kClassAltFromZtree, over), nav(Navigation::PageDown));
  // In a Graphic view the code alone chooses the zoom direction. One call uses '^' and the other
  // '~', and both zoom.
  EXPECT_EQ(decideCode(0xD8, kClassCtrlFromZtree, overGraphic), is(Action::ZoomIn));
  EXPECT_EQ(decideCode(0xD9, kClassAltFromZtree, overGraphic), is(Action::ZoomOut));
  // Com mode ignores the wheel even with the pointer over a field.
  EXPECT_EQ(decideCode(0xD8, kClassCtrlFromZtree, overCom), is(Action::None));
  // The same codes that scroll above give None once mouseOverField is false.
  EXPECT_EQ(decideCode(0xD8, kClassCtrlFromZtree, Mode{}), is(Action::None));
  EXPECT_EQ(decideCode(0xD9, kClassAltFromZtree, Mode{}), is(Action::None));
}

}  // namespace
}  // namespace ovra::viewer::keys
