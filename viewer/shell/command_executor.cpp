/*
 * Carries out key commands in two steps: a snapshot of the current state goes to
 * keys::decideCommand, and the action it returns is performed. The shell's own actions run as
 * functions on the viewer, while those of other subsystems go to the command target. Each action
 * reports whether it did something, and that result decides about the redraw. submit puts a check
 * for an open data entry in front; execute goes without it.
 */
#include "viewer/shell/command_executor.h"

#include "viewer/shell/shell_commands.h"

namespace ovra::viewer::shell {

// Collects what the decision depends on, partly from the viewer's state and partly by asking the
// target. It is built anew for each command, so the decision sees the state left by the command
// before. A new condition for decideCommand has to be filled in here as well.
keys::CommandContext CommandExecutor::context(uint8_t code, uint8_t commandClass) {
  keys::CommandContext c;
  c.code = code;
  c.commandClass = commandClass;
  c.modifiers = viewer_.keys.modifiers;
  c.moveResizeMode = viewer_.keys.moveResizeMode;
  c.comMode = viewer_.settings.comMode;
  c.viewType = target_.viewType();
  c.mouseOverField = target_.mouseOverField();
  c.followState = viewer_.zbar.followState;
  c.dataEntryOpen = target_.dataEntryOpen();
  c.minimized = viewer_.window.minimized;
  return c;
}

bool CommandExecutor::execute(uint8_t code, uint8_t commandClass) {
  const bool acted = perform(keys::decideCommand(context(code, commandClass)));
  // An action that returns false adds no redraw flags here, so keys without effect do not repaint
  // the screen.
  if (acted) viewer_.screen.redrawFlags |= screen::kRedrawEverything;
  return acted;
}

void CommandExecutor::submit(uint8_t code, uint8_t commandClass) {
  // An open data entry takes precedence over the commands. The key reaches the entry only while it
  // is in its typing state; otherwise it is dropped, and in neither case does it run as a command.
  if (target_.dataEntryOpen()) {
    if (target_.dataEntryTyping()) target_.dataEntryKey(code, commandClass);
    return;
  }
  execute(code, commandClass);
}

// Returns true when the action had an effect, which execute turns into a full redraw. The decided
// command also carries the arguments, such as dx, dy, letter or navigation, and each case passes
// on just those its action uses.
bool CommandExecutor::perform(const keys::Command& c) {
  Viewer& v = viewer_;
  CommandTarget& t = target_;
  switch (c.action) {
    case keys::Action::None: return false;
    // The shell's own commands.
    case keys::Action::Exit: v.tick.exitRequested = true; return true;
    case keys::Action::Escape: return escapeCommand(v, target_);
    case keys::Action::ToggleMoveResize: return toggleMoveResizeMode(v);
    case keys::Action::MoveWindow: return moveWindowStep(v, window_, c.dx, c.dy, c.fine);
    case keys::Action::ResizeWindow: return resizeWindowStep(v, window_, c.dx, c.dy);
    case keys::Action::MinimizeRestore: return minimizeOrRestore(v, window_);
    // Both priority actions share one function; the flag is true for normal and false for below
    // normal.
    case keys::Action::PriorityNormal: return setPriorityCommand(v, self_, true);
    case keys::Action::PriorityBelowNormal: return setPriorityCommand(v, self_, false);
    case keys::Action::Freeze: return freezeCommand(v);
    // The flag gives the direction of the step: false for smaller, true for larger.
    case keys::Action::FontSmaller: return fontStep(v, window_, false);
    case keys::Action::FontLarger: return fontStep(v, window_, true);
    case keys::Action::ReloadSettings: return reloadSettingsCommand(v, os_, window_);
    case keys::Action::SaveSettings: return saveSettingsCommand(v, os_);
    case keys::Action::AlternateWindow: return alternateWindowCommand(v, os_, window_);
    case keys::Action::StopSound: return stopSoundCommand(v);
    // The other subsystems'.
    case keys::Action::HelpPage: return t.openHelpPage(c.help);
    case keys::Action::WarnRestriction: return t.warnRestriction();
    case keys::Action::ToggleComMode: return t.toggleComMode();
    case keys::Action::ToggleFocusRedirection: return t.toggleFocusRedirection();
    case keys::Action::NextColorScheme: return t.nextColorScheme();
    case keys::Action::ToggleTranslation: return t.toggleTranslation();
    case keys::Action::ClearComScreen: return t.clearComScreen();
    case keys::Action::ViewFileEntry: return t.openViewFileEntry();
    case keys::Action::OutputFileKey: return t.outputFileKey();
    case keys::Action::ToggleNoSlide: return t.toggleNoSlide();
    case keys::Action::ToggleAutoRefresh: return t.toggleAutoRefresh();
    case keys::Action::SwapCharset: return t.swapCharset();
    case keys::Action::ComCapture: return t.toggleComCapture();
    case keys::Action::ComSend: return t.toggleComSend();
    case keys::Action::MemorizeCrc: return t.memorizeCrc();
    case keys::Action::BaudDown: return t.baudDown();
    case keys::Action::BaudUp: return t.baudUp();
    case keys::Action::ComPortEntry: return t.openComPortEntry();
    // The letter tells the target which entry is meant, so one action serves several keys.
    case keys::Action::LocalYEntry: return t.openLocalYEntry(c.letter);
    case keys::Action::ShowAs: return t.showAs(c.letter);
    case keys::Action::ZoomIn: return t.zoomIn();
    case keys::Action::ZoomOut: return t.zoomOut();
    case keys::Action::Pan: return t.pan(c.dx, c.dy);
    case keys::Action::NextHit: return t.nextHit();
    case keys::Action::Navigate: return t.navigate(c.navigation);
    // Only dx is passed, while Pan above uses both directions.
    case keys::Action::ShiftHorizontal: return t.shiftHorizontal(c.dx);
  }
  // Each case returns, so this is reached only by an action that has no case. It counts as not
  // acted, and a new action therefore stays without effect until it gets a case above.
  return false;
}

}  // namespace ovra::viewer::shell
