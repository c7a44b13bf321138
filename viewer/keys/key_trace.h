#pragma once
// The key trace: a diagnostic display of the raw keyboard messages. Shift+Alt+numeric-minus,
// then Alt+numeric-minus switches it on for the rest of the run; from then on local keys no longer
// run commands, and the messages that arrive within three ticks of each other are shown together
// on the bottom line.

#include <array>
#include <cstdint>
#include <string>

namespace ovra::viewer::keys {

// Message kinds as the recorder stores them.
constexpr uint8_t kKindKeyDown = 0x19;
constexpr uint8_t kKindKeyUp = 0x18;
constexpr uint8_t kKindSysKeyDown = 0x1F;
constexpr uint8_t kKindSysKeyUp = 0x1E;
constexpr uint8_t kKindChar = 0x2A;
constexpr uint8_t kKindSysChar = 0x10;

constexpr int kKeyTraceEntries = 8;
constexpr int kKeyTraceTicks = 3;

struct KeyTraceEntry {
  uint8_t kind = 0;  // 0: empty
  uint8_t key = 0;
};

struct KeyTrace {
  enum State : uint8_t { Off = 0, Armed = 1, On = 2 };
  State state = Off;
  std::array<KeyTraceEntry, kKeyTraceEntries> ring{};
  int writePosition = 0;
  int displayTimeout = 0;  // ticks
};

// Offers one keyboard message (kind, low byte of wParam) with the modifiers held before it.
void recordKeyMessage(KeyTrace& trace, uint8_t kind, uint8_t key, uint8_t modifiers);

// Tick: counts the display timeout down; true when it ran out now (the bottom line is redrawn).
bool stepKeyTraceTimeout(KeyTrace& trace);

// The bottom line's text: empty while nothing is stored, else a space and, for each entry from the
// start of the ring up to the first empty one, the kind and key bytes as glyphs, the key as two
// upper-case hex digits and a space.
std::string keyTraceText(const KeyTrace& trace);

}  // namespace ovra::viewer::keys
