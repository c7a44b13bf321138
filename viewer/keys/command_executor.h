#pragma once
// The CommandExecutor: every command code, from the keyboard or from ZTree, goes to the data entry
// while one is typing, or is decided here and handed to the program's command table, where the
// subsystem that owns the command performs it.

#include <cstdint>

#include "viewer/keys/command_decision.h"
#include "viewer/screen/redraw_flags.h"

namespace ovra::viewer::keys {

// What became of a decided command.
enum class Performed : uint8_t {
  Acted,      // it changed something: everything is redrawn
  Unchanged,  // no command for the code, or its subsystem had nothing to do
  Absent,     // no subsystem performs this command (yet): nothing ran
};

// The data entry line as the keys see it: while open it takes every code, but only once its focus
// handover has passed does it type them.
enum class EntryState : uint8_t { Closed, HandingOver, Typing };

// The program's side of the executor: the modes the decision reads, the one command table that
// performs a decided command, and the data entry.
class CommandHost {
 public:
  virtual ~CommandHost() = default;
  virtual CommandContext context(uint8_t code, uint8_t commandClass) = 0;
  virtual Performed perform(const Command& command) = 0;
  virtual EntryState dataEntry() = 0;
  // Receives every code submitted while the entry is typing.
  virtual void dataEntryKey(uint8_t code, uint8_t commandClass) = 0;
};

class CommandExecutor {
 public:
  CommandExecutor(CommandHost& host, screen::RedrawFlags& redraw) : host_(host), redraw_(redraw) {}

  // Decides and performs.
  Performed execute(uint8_t code, uint8_t commandClass);
  // Performs a command decided elsewhere (a mouse field); Acted marks everything for redraw.
  Performed perform(const Command& command);
  // A code goes to the data entry while one is open (and only while it is typing), else here.
  void submit(uint8_t code, uint8_t commandClass);
  bool dataEntryOpen() { return host_.dataEntry() != EntryState::Closed; }

 private:
  CommandHost& host_;
  screen::RedrawFlags& redraw_;
};

}  // namespace ovra::viewer::keys
