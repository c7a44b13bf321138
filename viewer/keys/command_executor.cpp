/*
 * Decides a command from the host's context and lets the host perform it, marking the whole screen
 * for redraw only when the command acted; submit puts an open data entry ahead of that path.
 */
#include "viewer/keys/command_executor.h"

namespace ovra::viewer::keys {

Performed CommandExecutor::execute(uint8_t code, uint8_t commandClass) {
  return perform(decideCommand(host_.context(code, commandClass)));
}

Performed CommandExecutor::perform(const Command& command) {
  if (command.action == Action::None) return Performed::Unchanged;
  const Performed performed = host_.perform(command);
  if (performed == Performed::Acted) redraw_ |= screen::kRedrawEverything;
  return performed;
}

void CommandExecutor::submit(uint8_t code, uint8_t commandClass) {
  switch (host_.dataEntry()) {
    case EntryState::Closed: execute(code, commandClass); break;
    // The code is dropped: it is neither typed nor run as a command.
    case EntryState::HandingOver: break;
    case EntryState::Typing: host_.dataEntryKey(code, commandClass); break;
  }
}

}  // namespace ovra::viewer::keys
