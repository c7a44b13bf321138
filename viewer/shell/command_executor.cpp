#include "viewer/shell/command_executor.h"

#include "viewer/shell/shell_commands.h"

namespace ovra::viewer::shell {

CommandContext CommandExecutor::context(uint8_t code, uint8_t commandClass) {
  CommandContext c;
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
  const bool acted = perform(decideCommand(context(code, commandClass)));
  if (acted) viewer_.screen.redrawFlags |= screen::kRedrawEverything;
  return acted;
}

void CommandExecutor::submit(uint8_t code, uint8_t commandClass) {
  if (target_.dataEntryOpen()) {
    if (target_.dataEntryTyping()) target_.dataEntryKey(code, commandClass);
    return;
  }
  execute(code, commandClass);
}

bool CommandExecutor::perform(const Command& c) {
  Viewer& v = viewer_;
  CommandTarget& t = target_;
  switch (c.action) {
    case Action::None: return false;
    // The shell's own commands.
    case Action::Exit: v.tick.exitRequested = true; return true;
    case Action::Escape: return escapeCommand(v, target_);
    case Action::ToggleMoveResize: return toggleMoveResizeMode(v);
    case Action::MoveWindow: return moveWindowStep(v, window_, c.dx, c.dy, c.fine);
    case Action::ResizeWindow: return resizeWindowStep(v, window_, c.dx, c.dy);
    case Action::MinimizeRestore: return minimizeOrRestore(v, window_);
    case Action::PriorityNormal: return setPriorityCommand(v, self_, true);
    case Action::PriorityBelowNormal: return setPriorityCommand(v, self_, false);
    case Action::Freeze: return freezeCommand(v);
    case Action::FontSmaller: return fontStep(v, window_, false);
    case Action::FontLarger: return fontStep(v, window_, true);
    case Action::ReloadSettings: return reloadSettingsCommand(v, os_, window_);
    case Action::SaveSettings: return saveSettingsCommand(v, os_);
    case Action::AlternateWindow: return alternateWindowCommand(v, os_, window_);
    case Action::StopSound: return stopSoundCommand(v);
    // The other subsystems'.
    case Action::HelpPage: return t.openHelpPage(c.help);
    case Action::WarnRestriction: return t.warnRestriction();
    case Action::ToggleComMode: return t.toggleComMode();
    case Action::ToggleFocusRedirection: return t.toggleFocusRedirection();
    case Action::NextColorScheme: return t.nextColorScheme();
    case Action::ToggleTranslation: return t.toggleTranslation();
    case Action::ClearComScreen: return t.clearComScreen();
    case Action::ViewFileEntry: return t.openViewFileEntry();
    case Action::OutputFileKey: return t.outputFileKey();
    case Action::ToggleNoSlide: return t.toggleNoSlide();
    case Action::ToggleAutoRefresh: return t.toggleAutoRefresh();
    case Action::SwapCharset: return t.swapCharset();
    case Action::ComCapture: return t.toggleComCapture();
    case Action::ComSend: return t.toggleComSend();
    case Action::MemorizeCrc: return t.memorizeCrc();
    case Action::BaudDown: return t.baudDown();
    case Action::BaudUp: return t.baudUp();
    case Action::ComPortEntry: return t.openComPortEntry();
    case Action::LocalYEntry: return t.openLocalYEntry(c.letter);
    case Action::ShowAs: return t.showAs(c.letter);
    case Action::ZoomIn: return t.zoomIn();
    case Action::ZoomOut: return t.zoomOut();
    case Action::Pan: return t.pan(c.dx, c.dy);
    case Action::NextHit: return t.nextHit();
    case Action::Navigate: return t.navigate(c.navigation);
    case Action::ShiftHorizontal: return t.shiftHorizontal(c.dx);
  }
  return false;
}

}  // namespace ovra::viewer::shell
