/*
 * Turns the window's key messages and the keys from ZTree into submitted command codes. A local
 * key passes the trace first, then either changes the held modifiers or is translated with them,
 * remembered for the top line and submitted. A key from ZTree carries its own code and class, so
 * it skips the trace, the modifiers and the table.
 */
#include "viewer/keys/key_input.h"

#include "platform/virtual_keys.h"
#include "viewer/keys/key_command_table.h"

namespace ovra::viewer::keys {
namespace {

using namespace platform;

// Every keyboard message passes the key trace's recorder first; the lines show both.
void record(KeyboardState& keys, screen::RedrawFlags& redraw, uint8_t kind, uint8_t key) {
  recordKeyMessage(keys.trace, kind, key, keys.modifiers);
  redraw |= screen::kRedrawTopLines | screen::kRedrawBottomLines;
}

uint8_t modifierBit(uint8_t virtualKey) {
  switch (virtualKey) {
    case kVkShift: return kShift;
    case kVkControl: return kCtrl;
    case kVkMenu: return kAlt;
    default: return 0;
  }
}

uint8_t localClass(uint8_t modifiers) {
  // Shift adds nothing here; it shows only in the table column that picked the code.
  return uint8_t(((modifiers & kCtrl) ? kClassLocalCtrl : 0) | ((modifiers & kAlt) ? kClassLocalAlt : 0));
}

void remember(KeyboardState& keys, screen::RedrawFlags& redraw, uint8_t code, uint8_t commandClass) {
  keys.lastCode = code;
  keys.lastClass = commandClass;
  redraw |= screen::kRedrawTopLines;
}

}  // namespace

void keyDown(KeyboardState& keys, screen::RedrawFlags& redraw, CommandExecutor& executor, uint8_t virtualKey,
             bool system) {
  record(keys, redraw, system ? kKindSysKeyDown : kKindKeyDown, virtualKey);
  // Caps Lock has no modifier bit, so the OR below changes nothing for it, but it must still stop
  // here before the table lookup.
  if (const uint8_t bit = modifierBit(virtualKey); bit != 0 || virtualKey == kVkCapital) {
    keys.modifiers |= bit;
    redraw |= screen::kRedrawTopLines;
    return;
  }
  const uint8_t code = keyCode(virtualKey, keys.modifiers);
  if (code == kNoCode) return;
  const uint8_t commandClass = localClass(keys.modifiers);
  remember(keys, redraw, code, commandClass);
  // The trace was offered this key above, so the press that switches it on is already held back.
  // The top line still shows the code, as it was remembered first.
  if (keys.trace.state != KeyTrace::On) executor.submit(code, commandClass);
}

void keyUp(KeyboardState& keys, screen::RedrawFlags& redraw, uint8_t virtualKey, bool system) {
  record(keys, redraw, system ? kKindSysKeyUp : kKindKeyUp, virtualKey);
  if (const uint8_t bit = modifierBit(virtualKey)) {
    keys.modifiers &= uint8_t(~bit);
    redraw |= screen::kRedrawTopLines;
  }
}

void character(KeyboardState& keys, screen::RedrawFlags& redraw, uint8_t key, bool system) {
  record(keys, redraw, system ? kKindSysChar : kKindChar, key);
}

void submitZtreeKey(KeyboardState& keys, screen::RedrawFlags& redraw, CommandExecutor& executor,
                    const ztree::PendingKey& key) {
  // Refused keys return before remember, so the top line keeps the earlier code. The test also
  // covers the focus handover, when a key let through here is remembered and then dropped by
  // submit.
  if (executor.dataEntryOpen() && key.code != kVkReturn &&
      !(key.commandClass == kClassAltFromZtree && key.code == kVkF4))
    return;
  remember(keys, redraw, key.code, key.commandClass);
  executor.submit(key.code, key.commandClass);
}

}  // namespace ovra::viewer::keys
