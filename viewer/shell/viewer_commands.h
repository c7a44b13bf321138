#pragma once
// The viewer's side of the command executor: the modes the decision reads, taken from the viewer's
// state, and the one command table that says which subsystem performs each command.

#include "platform/os.h"
#include "platform/this_process.h"
#include "viewer/keys/command_executor.h"
#include "viewer/shell/viewer.h"
#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell {

// What a command is performed on: the viewer, the system and the viewer's window.
struct CommandScope {
  Viewer& viewer;
  platform::Os& os;
  platform::ThisProcess& self;
  ViewerWindow& window;
};

class ViewerCommands final : public keys::CommandHost {
 public:
  ViewerCommands(Viewer& viewer, platform::Os& os, platform::ThisProcess& self, ViewerWindow& window)
      : scope_{viewer, os, self, window} {}

  keys::CommandContext context(uint8_t code, uint8_t commandClass) override;
  // Through the command table; a command without an entry there is Absent.
  keys::Performed perform(const keys::Command& command) override;
  keys::EntryState dataEntry() override;
  void dataEntryKey(uint8_t code, uint8_t commandClass) override;

 private:
  CommandScope scope_;
};

}  // namespace ovra::viewer::shell
