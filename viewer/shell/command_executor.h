#pragma once
// The CommandExecutor: every command code, from the keyboard, from ZTree or from the data entry's
// neighbours, is decided here and performed by the shell or handed to the subsystem that owns it.

#include <cstdint>

#include "platform/os.h"
#include "platform/this_process.h"
#include "viewer/keys/command_decision.h"
#include "viewer/shell/command_target.h"
#include "viewer/shell/viewer.h"
#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell {

class CommandExecutor {
 public:
  CommandExecutor(Viewer& viewer, platform::Os& os, platform::ThisProcess& self, ViewerWindow& window,
                  CommandTarget& target)
      : viewer_(viewer), os_(os), self_(self), window_(window), target_(target) {}

  // What the decision sees now for this code.
  keys::CommandContext context(uint8_t code, uint8_t commandClass);
  // Decides and performs; true when the command acted (everything is then marked for redraw).
  bool execute(uint8_t code, uint8_t commandClass);
  bool perform(const keys::Command& command);

  // A code goes to the data entry while one is open (and only while it is typing), else here.
  void submit(uint8_t code, uint8_t commandClass);

  CommandTarget& target() { return target_; }

 private:
  Viewer& viewer_;
  platform::Os& os_;
  platform::ThisProcess& self_;
  ViewerWindow& window_;
  CommandTarget& target_;
};

}  // namespace ovra::viewer::shell
