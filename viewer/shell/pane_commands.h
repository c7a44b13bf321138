#pragma once
// The viewer's side of the panes and menus: pages opened for the keys, the mouse and start-up,
// the menus' marks taken from the viewer's state, and the commands of links and menu items run
// through the same command functions as the keys.

#include "viewer/screen/panes.h"
#include "viewer/keys/command_executor.h"
#include "viewer/shell/viewer.h"

namespace ovra::viewer::shell {

// Opens a page in the slot of its kind, placed for the current window.
void openPage(Viewer& viewer, screen::PageId page);
// Opens menu 0..3 (File, View, Tool, Help).
void openMenu(Viewer& viewer, int menu);
// The page that explains a field of the control lines (the right click's area-sensitive help).
void openHelpForField(Viewer& viewer, screen::PageId page);

// At start-up: the Beginners page opens while the settings record's flag asks for it ('-').
void openBeginnersPageIfAsked(Viewer& viewer);

// The marks of the menus: View or Com mode, no sliding, quit with ZTree, the priority.
screen::MenuMarks menuMarksOf(const Viewer& viewer);

// Carries out a link or a menu item: a page opens; a command runs (after an open menu closed).
void followPaneTarget(Viewer& viewer, keys::CommandExecutor& commands,
                      const screen::PaneTarget& target);
// Runs the command of a link or a menu item; true when it acted.
bool runPaneCommand(Viewer& viewer, keys::CommandExecutor& commands, screen::PaneCommand command);

}  // namespace ovra::viewer::shell
