/*
 * Turns the links and menu items of the panes into work: most become the same keys::Command a key
 * would give to the executor, and a few change the viewer directly. A chosen target enters through
 * followPaneTarget, where the screen code updates the panes and hands back a command.
 * runPaneCommand then takes the direct cases first and looks the others up in keyCommandOf.
 * Opening a page or menu passes the current geometry and the shared redraw flags, so the panes and
 * the pending repaint change together.
 */
#include "viewer/shell/pane_commands.h"

#include "viewer/screen/scheme_selection.h"

namespace ovra::viewer::shell {
namespace {

using screen::PaneCommand;

// The flag is one byte of the settings record at this index. Only '-' opens the page at start-up,
// so 's', or any other value found there, keeps it closed.
constexpr size_t kBeginnersFlag = 24;
constexpr uint8_t kBeginnersShown = '-';
constexpr uint8_t kBeginnersDeactivated = 's';

keys::Command command(keys::Action action) {
  keys::Command c;
  c.action = action;
  return c;
}
keys::Command withLetter(keys::Action action, char letter) {
  keys::Command c = command(action);
  c.letter = letter;
  return c;
}

// The key command that does what a pane command asks; Action::None for those with no key.
keys::Command keyCommandOf(const Viewer& v, PaneCommand c) {
  using A = keys::Action;
  switch (c) {
    case PaneCommand::WriteSettings: return command(A::SaveSettings);
    case PaneCommand::LoadSettings: return command(A::ReloadSettings);
    case PaneCommand::Exit: return command(A::Exit);
    // Both modes share one toggle, so each item yields it only while the other mode is on. With
    // comMode true, ViewMode gives ToggleComMode and ComMode gives None; without the test,
    // choosing the current mode would switch away from it.
    case PaneCommand::ViewMode: return command(v.settings.comMode ? A::ToggleComMode : A::None);
    case PaneCommand::ComMode: return command(v.settings.comMode ? A::None : A::ToggleComMode);
    case PaneCommand::AlternateWindow: return command(A::AlternateWindow);
    case PaneCommand::ToggleTranslation: return command(A::ToggleTranslation);
    case PaneCommand::ToggleAutoRefresh: return command(A::ToggleAutoRefresh);
    case PaneCommand::SwapCharset: return command(A::SwapCharset);
    case PaneCommand::ShowAscii: return withLetter(A::ShowAs, 'A');
    case PaneCommand::ShowDump: return withLetter(A::ShowAs, 'D');
    case PaneCommand::ShowHex: return withLetter(A::ShowAs, 'H');
    case PaneCommand::ShowImage: return withLetter(A::ShowAs, 'G');
    case PaneCommand::FontLarger: return command(A::FontLarger);
    case PaneCommand::FontSmaller: return command(A::FontSmaller);
    case PaneCommand::ToggleNoSlide: return command(A::ToggleNoSlide);
    case PaneCommand::TogglePriority:
      // The item has two explicit actions instead of a toggle, so the current flag picks the
      // opposite one: priorityNormal true asks for PriorityBelowNormal.
      return command(v.keys.priorityNormal ? A::PriorityBelowNormal : A::PriorityNormal);
    case PaneCommand::ComPortEntry: return command(A::ComPortEntry);
    case PaneCommand::PlaySound: return command(A::PlaySound);
    case PaneCommand::SearchEntry: return withLetter(A::LocalYEntry, 'S');
    case PaneCommand::ReplaceEntry: return withLetter(A::LocalYEntry, 'R');
    case PaneCommand::SortEntry: return withLetter(A::LocalYEntry, 'T');
    case PaneCommand::SplitEntry: return withLetter(A::LocalYEntry, 'P');
    case PaneCommand::OutputFileItem: return withLetter(A::OutputFileKey, 'c');
    case PaneCommand::OutputCurrentSelected: return withLetter(A::OutputFileKey, 's');
    case PaneCommand::OutputDumpFile: return withLetter(A::OutputFileKey, 'd');
    case PaneCommand::OutputEnter: return withLetter(A::OutputFileKey, 'e');
    default: return command(A::None);
  }
}

}  // namespace

void openPage(Viewer& v, screen::PageId page) {
  screen::OpenPage(v.panes, page, v.screen.geometry, v.screen.redrawFlags);
}

void openMenu(Viewer& v, int menu) {
  screen::OpenMenu(v.panes, menu, v.screen.geometry, v.screen.redrawFlags);
}

void openHelpForField(Viewer& v, screen::PageId page) { openPage(v, page); }

void openBeginnersPageIfAsked(Viewer& v) {
  if (v.settingsRecord.bytes[kBeginnersFlag] == kBeginnersShown)
    openPage(v, screen::PageId::Beginners);
}

screen::MenuMarks menuMarksOf(const Viewer& v) {
  screen::MenuMarks m;
  m.comMode = v.settings.comMode;
  m.noSlide = v.placement.noSlide;
  // Marked from /qz on, before any claim has armed it.
  m.quitWithZtree = v.ztreeClaim.quitWithZtree != ztree::QuitWithZtree::Off;
  m.priorityNormal = v.keys.priorityNormal;
  return m;
}

void followPaneTarget(Viewer& v, keys::CommandExecutor& commands,
                      const screen::PaneTarget& target) {
  // The panes are updated before any command runs, so a command that opens a page works on the new
  // pane state. None means that nothing is left to run.
  const PaneCommand c =
      screen::followTarget(v.panes, target, v.screen.geometry, v.screen.redrawFlags);
  if (c != PaneCommand::None) runPaneCommand(v, commands, c);
}

bool runPaneCommand(Viewer& v, keys::CommandExecutor& commands, PaneCommand c) {
  // Set ahead of the switch, so even the commands that return false below leave a full redraw
  // requested.
  v.screen.redrawFlags |= screen::kRedrawEverything;
  switch (c) {
    case PaneCommand::None:
    case PaneCommand::OutputBitmap:  // the two "Output" items of the File menu only close it
    case PaneCommand::OutputText:
      return false;
    case PaneCommand::DeactivateBeginners:
      v.settingsRecord.bytes[kBeginnersFlag] = kBeginnersDeactivated;
      return true;
    case PaneCommand::Scheme0:
    case PaneCommand::Scheme1:
    case PaneCommand::Scheme2:
    case PaneCommand::Scheme3:
      // The subtraction needs Scheme0 to Scheme3 to be consecutive enumerators in this order;
      // Scheme2 then selects index 2.
      v.settings.scheme = screen::SelectScheme(v.screen, int(c) - int(PaneCommand::Scheme0));
      return true;
    case PaneCommand::ToggleQuitWithZtree:
      ztree::switchQuitWithZtree(v.ztreeClaim);
      return true;
    default: break;
  }
  const keys::Command key = keyCommandOf(v, c);
  // A mapped command counts as acted only when the executor answers Acted; any other outcome
  // returns false and opens no page here.
  if (key.action != keys::Action::None) return commands.perform(key) == keys::Performed::Acted;
  // The choice is already made (View or Com mode) ...
  if (c == PaneCommand::ViewMode || c == PaneCommand::ComMode) return false;
  // ... or the command's part of the viewer is not built.
  openPage(v, screen::PageId::CommandNotImplemented);
  return false;
}

}  // namespace ovra::viewer::shell
