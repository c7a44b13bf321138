/*
 * Turns keyboard messages and keys passed by ZTree into command codes for the executor. Every
 * window message is first recorded for the key trace; keyDown() then either updates the modifiers
 * or looks up a code, remembers it for the top line and submits it. Keys from ZTree arrive as
 * codes with their class, so they skip the recorder and the table.
 */
#include "viewer/shell/key_input.h"

#include "viewer/keys/key_command_table.h"

namespace ovra::viewer::shell {
namespace {

constexpr uint8_t kEnterCode = 0x0D;
constexpr uint8_t kF4Code = 0x73;

// Every keyboard message passes the key trace's recorder first; the lines show both.
void record(Viewer& v, uint8_t kind, uint8_t key) {
  // Runs before the modifiers change: pressing Shift is recorded without the Shift bit, and
  // releasing it still with the bit.
  keys::recordKeyMessage(v.keys.trace, kind, key, v.keys.modifiers);
  v.screen.redrawFlags |= screen::kRedrawTopLines | screen::kRedrawBottomLines;
}

uint8_t modifierBit(uint8_t virtualKey) {
  switch (virtualKey) {
    case kVkShift: return keys::kShift;
    case kVkControl: return keys::kCtrl;
    case kVkMenu: return keys::kAlt;
    default: return 0;
  }
}

uint8_t localClass(uint8_t modifiers) {
  return uint8_t(((modifiers & keys::kCtrl) ? keys::kClassLocalCtrl : 0) | ((modifiers & keys::kAlt) ? keys::kClassLocalAlt : 0));
}

void remember(Viewer& v, uint8_t code, uint8_t commandClass) {
  v.keys.lastCode = code;
  v.keys.lastClass = commandClass;
  v.screen.redrawFlags |= screen::kRedrawTopLines;
}

}  // namespace

void keyDown(Viewer& v, CommandExecutor& executor, uint8_t virtualKey, bool system) {
  record(v, system ? keys::kKindSysKeyDown : keys::kKindKeyDown, virtualKey);
  // Caps Lock has no modifier bit, but it stops here too, so it only redraws the top line and
  // never reaches the key table.
  if (const uint8_t bit = modifierBit(virtualKey); bit != 0 || virtualKey == kVkCapital) {
    v.keys.modifiers |= bit;
    v.screen.redrawFlags |= screen::kRedrawTopLines;
    return;
  }
  const uint8_t code = keys::keyCode(virtualKey, v.keys.modifiers);
  if (code == keys::kNoCode) return;
  const uint8_t commandClass = localClass(v.keys.modifiers);
  remember(v, code, commandClass);
  // While the trace is on, a key is shown as the last key but not carried out.
  if (v.keys.trace.state != keys::KeyTrace::On) executor.submit(code, commandClass);
}

void keyUp(Viewer& v, uint8_t virtualKey, bool system) {
  record(v, system ? keys::kKindSysKeyUp : keys::kKindKeyUp, virtualKey);
  if (const uint8_t bit = modifierBit(virtualKey)) {
    v.keys.modifiers &= uint8_t(~bit);
    v.screen.redrawFlags |= screen::kRedrawTopLines;
  }
}

void character(Viewer& v, uint8_t key, bool system) { record(v, system ? keys::kKindSysChar : keys::kKindChar, key); }

void submitZtreeKey(Viewer& v, CommandExecutor& executor, const ztree::PendingKey& key) {
  // Tests whether the entry is open, not whether it is typing, so keys are also dropped during the
  // focus handover. A dropped key is not remembered either.
  if (executor.target().dataEntryOpen() && key.code != kEnterCode &&
      !(key.commandClass == keys::kClassAltFromZtree && key.code == kF4Code))
    return;
  remember(v, key.code, key.commandClass);
  executor.submit(key.code, key.commandClass);
}

}  // namespace ovra::viewer::shell
