#pragma once
// The commands that other subsystems perform, and what the command decision asks of them. Each
// subsystem overrides its part; until it does, its commands do nothing (false: nothing acted, no
// redraw) and the questions answer "none".

#include <cstdint>

#include "viewer/keys/command_decision.h"

namespace ovra::viewer::shell {

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;

  // Questions of the decision and of the key routing.
  virtual char viewType() { return 0; }          // 'A', 'D', 'H', 'G' or 0
  virtual bool mouseOverField() { return false; }
  virtual bool dataEntryOpen() { return false; }
  virtual bool dataEntryTyping() { return false; }  // open and past its focus handover
  // Receives every code submitted while the entry is typing.
  virtual void dataEntryKey(uint8_t code, uint8_t commandClass) {}

  // Escape's part elsewhere: closes the open pull-down menu, else the Help pane, else the open
  // Warn, Note or Error pane.
  virtual void closeTopOverlay() {}

  virtual bool openHelpPage(keys::HelpKey page) { return false; }
  virtual bool warnRestriction() { return false; }        // while a data entry is open
  virtual bool toggleComMode() { return false; }
  virtual bool toggleFocusRedirection() { return false; }
  virtual bool nextColorScheme() { return false; }
  virtual bool toggleTranslation() { return false; }      // and read zbar.dat again
  virtual bool clearComScreen() { return false; }
  virtual bool openViewFileEntry() { return false; }      // pre-filled "C:\"
  virtual bool outputFileKey() { return false; }          // clears the name, or asks for one
  virtual bool toggleNoSlide() { return false; }
  virtual bool toggleAutoRefresh() { return false; }
  virtual bool swapCharset() { return false; }
  virtual bool toggleComCapture() { return false; }
  virtual bool toggleComSend() { return false; }
  virtual bool memorizeCrc() { return false; }
  virtual bool baudDown() { return false; }
  virtual bool baudUp() { return false; }
  virtual bool openComPortEntry() { return false; }
  virtual bool openLocalYEntry(char form) { return false; }  // 'S', 'R', 'T', 'P'
  virtual bool showAs(char viewType) { return false; }
  virtual bool zoomIn() { return false; }
  virtual bool zoomOut() { return false; }
  virtual bool pan(int dx, int dy) { return false; }      // pixels
  virtual bool nextHit() { return false; }
  // Reports whether the first shown row moved.
  virtual bool navigate(keys::Navigation operation) { return false; }
  virtual bool shiftHorizontal(int columns) { return false; }
};

}  // namespace ovra::viewer::shell
