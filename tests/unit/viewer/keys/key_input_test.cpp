// Keys pressed in the viewer's window and keys passed by ZTree: the modifier tracker, the code and
// class each key submits, the command the executor hands on, what reaches a data entry, and the key
// trace that stops local keys.

#include <gtest/gtest.h>

#include <vector>

#include "platform/virtual_keys.h"
#include "viewer/keys/key_input.h"

namespace ovra::viewer::keys {
namespace {

using namespace platform;

// The program's side, recorded: every command handed on, and the keys a data entry typed.
struct RecordingHost : CommandHost {
  // Keeps a reference, not a copy, so `keys` must outlive the host and context() sees the
  // modifiers as they stand when a command is decided.
  explicit RecordingHost(const KeyboardState& keys) : keys(keys) {}

  CommandContext context(uint8_t code, uint8_t commandClass) override {
    CommandContext c;
    c.code = code;
    c.commandClass = commandClass;
    c.modifiers = keys.modifiers;
    c.moveResizeMode = keys.moveResizeMode;
    // HandingOver counts as open just like Typing, so a command decided during the handover
    // already sees the entry.
    c.dataEntryOpen = entry != EntryState::Closed;
    return c;
  }
  // Records the action before answering, so Absent and Unchanged commands are listed too. The list
  // therefore shows what reached the host, not what succeeded.
  Performed perform(const Command& command) override {
    performed.push_back(command.action);
    return answer;
  }
  EntryState dataEntry() override { return entry; }
  // Drops the second argument; tests compare the codes alone.
  void dataEntryKey(uint8_t code, uint8_t) override { typed.push_back(code); }

  const KeyboardState& keys;
  Performed answer = Performed::Acted;
  EntryState entry = EntryState::Closed;
  std::vector<Action> performed;
  std::vector<uint8_t> typed;
};

constexpr uint8_t SC = kShift | kCtrl;

// `keys` and `redraw` are declared ahead of the host and executor built from them, since members
// are initialized in declaration order.
struct Keyboard : ::testing::Test {
  KeyboardState keys;
  screen::RedrawFlags redraw = 0;
  RecordingHost host{keys};
  CommandExecutor executor{host, redraw};

  // Presses `vk` with the modifiers held down around it, as the window's messages bring them.
  void press(uint8_t vk, uint8_t modifiers) {
    const bool alt = modifiers & kAlt;
    // Modifiers go down before the key because its code and class depend on the state tracked so
    // far. For 'F' with SC the order is Shift, Ctrl, F down, then F, Ctrl, Shift up, leaving no
    // modifier behind for the next press.
    if (modifiers & kShift) keyDown(keys, redraw, executor, kVkShift, alt);
    if (modifiers & kCtrl) keyDown(keys, redraw, executor, kVkControl, alt);
    if (alt) keyDown(keys, redraw, executor, kVkMenu, true);
    keyDown(keys, redraw, executor, vk, alt);
    keyUp(keys, redraw, vk, alt);
    if (alt) keyUp(keys, redraw, kVkMenu, true);
    if (modifiers & kCtrl) keyUp(keys, redraw, kVkControl, false);
    if (modifiers & kShift) keyUp(keys, redraw, kVkShift, false);
  }
  void fromZtree(uint8_t code, uint8_t commandClass) {
    // PendingKey takes the class before the code, the reverse of this helper's parameters. Both
    // are uint8_t, so a swap would compile.
    submitZtreeKey(keys, redraw, executor, ztree::PendingKey{true, commandClass, code});
  }
  std::string lastKey() const { return lastKeyField(keys.lastClass, keys.lastCode); }
};

TEST_F(Keyboard, OnlyShCtrlFRunsTheFreeze) {
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (uint8_t modifiers : {uint8_t(0), kShift, kCtrl, uint8_t(SC | kAlt)}) press('F', modifiers);
  EXPECT_TRUE(host.performed.empty());
  press('F', SC);
  EXPECT_EQ(host.performed, std::vector<Action>{Action::Freeze});
  // '^' marks local Ctrl, and 46 is the hex code of 'F'.
  EXPECT_EQ(lastKey(), "^46");
  EXPECT_EQ(redraw, screen::kRedrawEverything);
}

TEST_F(Keyboard, ModifierKeysAreTrackedAndCapsLockChangesNothing) {
  keyDown(keys, redraw, executor, kVkShift, false);
  keyDown(keys, redraw, executor, kVkCapital, false);
  EXPECT_EQ(keys.modifiers, kShift);
  keyDown(keys, redraw, executor, kVkControl, false);
  keyDown(keys, redraw, executor, kVkMenu, true);
  EXPECT_EQ(keys.modifiers, kShift | kCtrl | kAlt);
  // Shift and Alt are released while Ctrl stays down, which shows that a key-up clears its own bit
  // and leaves the others.
  keyUp(keys, redraw, kVkShift, true);
  keyUp(keys, redraw, kVkMenu, true);
  EXPECT_EQ(keys.modifiers, kCtrl);
  EXPECT_EQ(keys.lastCode, 0) << "modifier keys are no command codes";
  EXPECT_TRUE(host.performed.empty());
}

TEST_F(Keyboard, LockKeysNeverChangeTheColumn) {
  keys.locks = kCapsLock | kNumLock | kScrollLock;
  press(kVkMultiply, SC);  // numeric-pad * is Sh/Ctrl-8
  // With all three locks set the code is still '8', so the column follows the modifiers and not
  // the lock byte.
  EXPECT_EQ(keys.lastCode, '8');
  press('F', SC);
  EXPECT_EQ(host.performed, (std::vector<Action>{Action::ToggleNoSlide, Action::Freeze}));
}

TEST_F(Keyboard, ShCtrl2YieldsCodeZeroWhichRunsNothing) {
  press('2', SC);
  EXPECT_EQ(lastKey(), "^00");
  EXPECT_TRUE(host.performed.empty());
  // Tests a single bit, because other parts of the screen may be marked by the key press itself.
  EXPECT_EQ(redraw & screen::kRedrawWorkArea, 0);
}

TEST_F(Keyboard, AltF4ExitsShCtrlF4DoesNothing) {
  press(kVkF4, SC);
  EXPECT_TRUE(host.performed.empty());
  press(kVkF4, kAlt);
  EXPECT_EQ(host.performed, std::vector<Action>{Action::Exit});
  // The key table gives F4 with Alt a code of its own, E3, unlike the 73 that arrives from ZTree.
  EXPECT_EQ(lastKey(), "~E3");
}

TEST_F(Keyboard, KeysFromZtreeCarryTheirClass) {
  fromZtree('F', kClassCtrlFromZtree);
  EXPECT_EQ(lastKey(), "'46");
  // Runs nothing, which is why the final list holds two actions for three keys.
  fromZtree('F', kClassAltFromZtree);
  fromZtree(kVkF4, kClassAltFromZtree);
  EXPECT_EQ(lastKey(), "\"73");
  EXPECT_EQ(host.performed, (std::vector<Action>{Action::Freeze, Action::Exit}));
}

TEST_F(Keyboard, AnAbsentOrUnchangedCommandIsNotRedrawn) {
  for (Performed answer : {Performed::Absent, Performed::Unchanged}) {
    host.answer = answer;
    redraw = 0;
    // Calls the executor directly, so no key handling can add redraw marks of its own.
    EXPECT_EQ(executor.execute(kVkF1, kClassCtrlFromZtree), answer);
    EXPECT_EQ(redraw, 0);
  }
  EXPECT_EQ(executor.execute('2', kClassCtrlFromZtree), Performed::Unchanged) << "no command for the code";
  // One F1 per loop pass makes two; the '2' was turned away before reaching the host.
  EXPECT_EQ(host.performed.size(), 2u);
}

TEST_F(Keyboard, ADataEntryTakesTheKeysWhileTyping) {
  host.entry = EntryState::HandingOver;
  press('F', 0);  // still in its focus handover: dropped
  EXPECT_TRUE(host.typed.empty());
  host.entry = EntryState::Typing;
  press('F', 0);
  press('F', SC);
  // The entry receives characters by modifier: 'f' for the bare key and 'F' with Shift and Ctrl, a
  // combination that would freeze the view if no entry were open.
  EXPECT_EQ(host.typed, (std::vector<uint8_t>{'f', 'F'}));
  EXPECT_TRUE(host.performed.empty());
  // From ZTree only Enter and a '~' F4 reach it.
  fromZtree('F', kClassCtrlFromZtree);
  fromZtree(kVkF4, kClassCtrlFromZtree);
  fromZtree(kVkReturn, kClassCtrlFromZtree);
  fromZtree(kVkF4, kClassAltFromZtree);
  EXPECT_EQ(host.typed, (std::vector<uint8_t>{'f', 'F', kVkReturn, kVkF4}));
}

TEST_F(Keyboard, WhileTheKeyTraceIsOnLocalKeysRunNothing) {
  press(kVkSubtract, kShift | kAlt);  // arms (the Sh/Alt code of numeric minus runs nothing)
  character(keys, redraw, '-', true);
  // Alt alone on numeric minus completes the sequence. The '-' character in between must not
  // disarm it.
  press(kVkSubtract, kAlt);
  ASSERT_EQ(keys.trace.state, KeyTrace::On);
  press(kVkF1, SC);
  EXPECT_TRUE(host.performed.empty());
  // The key is still noted as the last one, although its command is held back.
  EXPECT_EQ(keys.lastCode, kVkF1);
  // Six characters are the leading space plus one five-character entry: an arrow code, 'm', the
  // two hex digits 6D and a space.
  EXPECT_EQ(keyTraceText(keys.trace).substr(0, 6), std::string(" \x1F" "m6D "));
  EXPECT_NE(keyTraceText(keys.trace).find(std::string("\x19" "p70 ")), std::string::npos);
  // The trace blocks local keys alone, so the same F1 from ZTree opens its help page.
  fromZtree(kVkF1, kClassCtrlFromZtree);
  EXPECT_EQ(host.performed, std::vector<Action>{Action::HelpPage});
}

TEST(LastKeyField, PrefixByClass) {
  const struct { uint8_t cls; const char* text; } cases[] = {
      {kClassLocal, " 1B"}, {kClassLocalCtrl, "^1B"}, {kClassLocalAlt, "~1B"}, {kClassLocalCtrlAlt, "~1B"},
      {kClassCtrlFromZtree, "'1B"}, {kClassAltFromZtree, "\"1B"},
  };
  for (const auto& c : cases) EXPECT_EQ(lastKeyField(c.cls, 0x1B), c.text);
  // The prefix depends on the class, not the code: E3 gets a space here but '~' after a local
  // Alt+F4.
  EXPECT_EQ(lastKeyField(kClassLocal, 0xE3), " E3");
}

}  // namespace
}  // namespace ovra::viewer::keys
