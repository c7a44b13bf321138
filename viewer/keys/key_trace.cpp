/*
 * Records raw key messages in a small ring once two key chords have taken the state from Off
 * through Armed to On, which it never leaves. Each stored message restarts displayTimeout and the
 * tick step counts it down; the first message after it reached zero clears the ring.
 */
#include "viewer/keys/key_trace.h"

#include "platform/virtual_keys.h"
#include "viewer/keys/key_command_table.h"

namespace ovra::viewer::keys {
namespace {

using namespace platform;

bool ignored(uint8_t kind, uint8_t key) {
  // Releases and modifier presses are skipped in every state, so letting go of Shift between the
  // two chords does not disarm the trace.
  if (kind == kKindKeyUp || kind == kKindSysKeyUp) return true;
  const bool keyDown = kind == kKindKeyDown || kind == kKindSysKeyDown;
  return keyDown && (key == kVkShift || key == kVkControl || key == kVkMenu);
}

void store(KeyTrace& t, uint8_t kind, uint8_t key) {
  if (t.displayTimeout == 0) {  // a new burst of messages starts a new display
    t.ring.fill({});
    t.writePosition = 0;
  }
  t.displayTimeout = kKeyTraceTicks;
  t.ring[size_t(t.writePosition)] = {kind, key};
  // The ninth message of a burst lands in slot 0 again, and the text, read from slot 0, then
  // begins with the newest entry.
  t.writePosition = (t.writePosition + 1) % kKeyTraceEntries;
}

char hexDigit(int v) { return "0123456789ABCDEF"[v & 0xF]; }

}  // namespace

void recordKeyMessage(KeyTrace& t, uint8_t kind, uint8_t key, uint8_t modifiers) {
  if (ignored(kind, key)) return;
  const uint8_t held = modifiers & (kShift | kCtrl | kAlt);
  const bool numericMinusDown = kind == kKindSysKeyDown && key == kVkSubtract;
  switch (t.state) {
    case KeyTrace::Off:
      if (numericMinusDown && held == (kShift | kAlt)) t.state = KeyTrace::Armed;
      break;
    case KeyTrace::Armed:
      if (kind == kKindSysChar && key == '-') break;  // the character of the arming key
      if (numericMinusDown && held == kAlt) {
        t.state = KeyTrace::On;
        store(t, kind, key);
      } else {
        t.state = KeyTrace::Off;
      }
      break;
    case KeyTrace::On:
      store(t, kind, key);
      break;
  }
}

// Set to 3, the timeout returns true on the third tick only; at 0 the first test keeps it from
// going negative.
bool stepKeyTraceTimeout(KeyTrace& t) { return t.displayTimeout > 0 && --t.displayTimeout == 0; }

std::string keyTraceText(const KeyTrace& t) {
  std::string text;
  for (const KeyTraceEntry& e : t.ring) {
    if (e.kind == 0) break;
    if (text.empty()) text += ' ';
    text += {char(e.kind), char(e.key), hexDigit(e.key >> 4), hexDigit(e.key), ' '};
  }
  return text;
}

}  // namespace ovra::viewer::keys
