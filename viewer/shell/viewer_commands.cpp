#include "viewer/shell/viewer_commands.h"

#include <array>

#include "viewer/screen/scheme_selection.h"
#include "viewer/shell/entry_forms.h"
#include "viewer/shell/pane_commands.h"
#include "viewer/shell/picture_glue.h"
#include "viewer/shell/shell_commands.h"
#include "viewer/shell/ztree_duties.h"
#include "viewer/shell/y_command_duties.h"
#include "viewer/viewing/auto_refresh.h"
#include "viewer/viewing/file_views.h"

namespace ovra::viewer::shell {
namespace {

using keys::Action;
using keys::Command;
using keys::Navigation;

// Performs one command; true when it acted.
using Performer = bool (*)(CommandScope&, const Command&);
using CommandTable = std::array<Performer, keys::kActionCount>;

constexpr size_t at(Action action) { return size_t(action); }

bool navigate(CommandScope& s, const Command& c) {
  using Step = bool (*)(viewing::FileViewState&);
  // In the order of Navigation; the three-line steps are the wheel's.
  static constexpr Step kSteps[] = {
      viewing::lineUp,        viewing::lineDown,        viewing::pageUp,  viewing::pageDown,
      viewing::tenThousandUp, viewing::tenThousandDown, viewing::wheelUp, viewing::wheelDown,
      viewing::goHome,        viewing::goEnd,
  };
  static_assert(std::size(kSteps) == size_t(Navigation::Last) + 1, "one step for each navigation");
  return kSteps[size_t(c.navigation)](s.viewer.view);
}

// A local Y command form with its Note page (S, R, T or P).
bool localYEntry(CommandScope& s, const Command& c) {
  static constexpr struct {
    char letter;
    screen::PageId note;
  } kNotes[] = {{kSearchForm, screen::PageId::SearchNote},
                {kReplaceForm, screen::PageId::SearchReplaceNote},
                {kSortForm, screen::PageId::SortNote},
                {kSplitForm, screen::PageId::SplitNote}};
  if (!localCommandAllowed(s.viewer)) return false;
  for (const auto& form : kNotes)
    if (form.letter == c.letter && openEntryForm(s.viewer, c.letter)) {
      openPage(s.viewer, form.note);
      return true;
    }
  return false;
}

// The output file: Tab (no letter) clears it or opens the "Out.Fname" entry; a click on its field
// or the Tool menu ('c') clears it or offers the choice; the choice's links: the selected file
// ('s'), a new dmpX.txt ('d'), the entry ('e').
bool outputFileCommand(CommandScope& s, const Command& c) {
  Viewer& v = s.viewer;
  switch (c.letter) {
    case 's': return chooseOutputFile(v, s.os, OutputChoice::Selected);
    case 'd': return chooseOutputFile(v, s.os, OutputChoice::DumpFile);
    case 'e': return openEntryForm(v, kOutputNameForm);
    default: break;
  }
  if (!v.transform.output.name.empty()) {
    v.transform.output.name.clear();
    v.screen.redrawFlags |= screen::kRedrawBottomLines;
    return true;
  }
  if (c.letter == 'c') {
    openPage(v, screen::PageId::OutputFileChoice);
    return true;
  }
  return openEntryForm(v, kOutputNameForm);
}

// The one table of the viewer's commands: for each action of the decision, who performs it. A
// subsystem plugs its commands in here, each entry calling that subsystem's own function on its
// record. An entry left empty is a command whose subsystem is not built yet: the executor reports
// it as Absent, never as done.
constexpr CommandTable makeCommandTable() {
  CommandTable t{};
  // The shell's own.
  t[at(Action::Exit)] = [](CommandScope& s, const Command&) { return requestExit(s.viewer); };
  t[at(Action::Escape)] = [](CommandScope& s, const Command&) { return escapeCommand(s.viewer); };
  t[at(Action::ToggleMoveResize)] = [](CommandScope& s, const Command&) { return toggleMoveResizeMode(s.viewer); };
  t[at(Action::MoveWindow)] = [](CommandScope& s, const Command& c) {
    return moveWindowStep(s.viewer, s.window, c.dx, c.dy, c.fine);
  };
  t[at(Action::ResizeWindow)] = [](CommandScope& s, const Command& c) {
    return resizeWindowStep(s.viewer, s.window, c.dx, c.dy);
  };
  t[at(Action::MinimizeRestore)] = [](CommandScope& s, const Command&) { return minimizeOrRestore(s.viewer, s.window); };
  t[at(Action::PriorityNormal)] = [](CommandScope& s, const Command&) { return setPriorityCommand(s.viewer, s.self, true); };
  t[at(Action::PriorityBelowNormal)] = [](CommandScope& s, const Command&) {
    return setPriorityCommand(s.viewer, s.self, false);
  };
  t[at(Action::Freeze)] = [](CommandScope& s, const Command&) { return freezeCommand(s.viewer); };
  t[at(Action::FontSmaller)] = [](CommandScope& s, const Command&) { return fontStep(s.viewer, s.window, false); };
  t[at(Action::FontLarger)] = [](CommandScope& s, const Command&) { return fontStep(s.viewer, s.window, true); };
  t[at(Action::ReloadSettings)] = [](CommandScope& s, const Command&) {
    return reloadSettingsCommand(s.viewer, s.os, s.window);
  };
  t[at(Action::SaveSettings)] = [](CommandScope& s, const Command&) { return saveSettingsCommand(s.viewer, s.os); };
  t[at(Action::AlternateWindow)] = [](CommandScope& s, const Command&) {
    return alternateWindowCommand(s.viewer, s.os, s.window);
  };
  // Sound: a request is taken up by the tick's sound step.
  t[at(Action::PlaySound)] = [](CommandScope& s, const Command&) {
    sound::requestSound(s.viewer.sound);
    return true;
  };
  t[at(Action::StopSound)] = [](CommandScope& s, const Command&) {
    return sound::stopSound(s.viewer.sound, s.viewer.lockFile.get());
  };
  // File viewing.
  t[at(Action::ShowAs)] = [](CommandScope& s, const Command& c) {
    return viewing::selectView(s.viewer.view, viewing::ViewType(c.letter), s.viewer.buffers());
  };
  t[at(Action::Navigate)] = navigate;
  t[at(Action::ShiftHorizontal)] = [](CommandScope& s, const Command& c) {
    return c.dx < 0 ? viewing::shiftLeft(s.viewer.view) : viewing::shiftRight(s.viewer.view);
  };
  t[at(Action::SwapCharset)] = [](CommandScope& s, const Command&) {
    viewing::toggleOemAnsi(s.viewer.view);
    s.viewer.settings.ansiCharset = s.viewer.view.oemAnsiSwap;  // saved with the settings
    return true;
  };
  t[at(Action::MemorizeCrc)] = [](CommandScope& s, const Command&) {
    return viewing::memorizeCrc(s.viewer.crc, s.viewer.view) != 0;
  };
  t[at(Action::ToggleAutoRefresh)] = [](CommandScope& s, const Command&) {
    if (viewing::toggleAutoRefresh(s.viewer.autoRefresh, s.viewer.zbar, s.viewer.view) ==
        viewing::AutoRefreshToggle::RefusedTooBig)
      openPage(s.viewer, screen::PageId::AutoRefreshTooBig);  // the size note
    return true;
  };
  // Transformations: Space moves to the next hit of a display-mode search.
  t[at(Action::NextHit)] = [](CommandScope& s, const Command&) {
    return viewing::nextMatch(s.viewer.view, searchHitsOf(s.viewer), s.viewer.buffers());
  };
  // The screen.
  t[at(Action::NextColorScheme)] = [](CommandScope& s, const Command&) {
    s.viewer.settings.scheme = screen::CycleScheme(s.viewer.screen);
    return true;
  };
  // Pages and panes.
  t[at(Action::HelpPage)] = [](CommandScope& s, const Command& c) {
    openPage(s.viewer, c.help == keys::HelpKey::KeyboardCommands ? screen::PageId::KeyboardCommands
                                                                : screen::PageId::Transformations);
    return true;
  };
  t[at(Action::WarnRestriction)] = [](CommandScope& s, const Command&) {
    openPage(s.viewer, screen::PageId::Restriction);
    return true;
  };
  // The data entry line's forms.
  t[at(Action::ViewFileEntry)] = [](CommandScope& s, const Command&) { return openEntryForm(s.viewer, kViewFileForm); };
  // Pictures: the arrows bring the picture's part on that side into view.
  t[at(Action::ZoomIn)] = [](CommandScope& s, const Command&) { return zoomPictureCommand(s.viewer, true); };
  t[at(Action::ZoomOut)] = [](CommandScope& s, const Command&) { return zoomPictureCommand(s.viewer, false); };
  t[at(Action::Pan)] = [](CommandScope& s, const Command& c) { return panPictureCommand(s.viewer, c.dx, c.dy); };
  // The ZTree link.
  t[at(Action::ToggleFocusRedirection)] = [](CommandScope& s, const Command&) {
    return toggleFocusRedirection(s.viewer);
  };
  t[at(Action::ToggleNoSlide)] = [](CommandScope& s, const Command&) {
    ztree::toggleNoSlide(s.viewer.placement, s.viewer.settings.x);
    return true;
  };
  // Transformations: the local forms and the output file.
  t[at(Action::LocalYEntry)] = localYEntry;
  t[at(Action::OutputFileKey)] = outputFileCommand;
  // Not built yet, so absent: ToggleComMode, ClearComScreen, ComCapture, ComSend, BaudDown, BaudUp,
  // ComPortEntry (COM ports); ToggleTranslation (translation of formatted text).
  return t;
}

constexpr CommandTable kCommandTable = makeCommandTable();
static_assert(kCommandTable[at(Action::None)] == nullptr, "no code performs None");

}  // namespace

keys::CommandContext ViewerCommands::context(uint8_t code, uint8_t commandClass) {
  const Viewer& v = scope_.viewer;
  keys::CommandContext c;
  c.code = code;
  c.commandClass = commandClass;
  c.modifiers = v.keys.modifiers;
  c.moveResizeMode = v.keys.moveResizeMode;
  c.comMode = v.settings.comMode;
  c.viewType = char(v.view.viewType);
  c.mouseOverField = v.window.fields.field != screen::MouseField::Outside;
  c.followState = v.zbar.followState;
  c.dataEntryOpen = dataEntry() != keys::EntryState::Closed;
  c.minimized = v.window.minimized;
  return c;
}

keys::Performed ViewerCommands::perform(const Command& command) {
  const Performer performer = kCommandTable[at(command.action)];
  if (!performer) {
    // Never a silent nothing: the user learns that this build does not have the command.
    if (command.action != Action::None) openPage(scope_.viewer, screen::PageId::CommandNotImplemented);
    return keys::Performed::Absent;
  }
  return performer(scope_, command) ? keys::Performed::Acted : keys::Performed::Unchanged;
}

keys::EntryState ViewerCommands::dataEntry() {
  const Viewer& v = scope_.viewer;
  if (!v.dataEntry.open) return keys::EntryState::Closed;
  return entryTyping(v) ? keys::EntryState::Typing : keys::EntryState::HandingOver;
}

void ViewerCommands::dataEntryKey(uint8_t code, uint8_t commandClass) { entryKey(scope_.viewer, code, commandClass); }

}  // namespace ovra::viewer::shell
