/*
 * Formats the last command code for the top line as a prefix for its class and two hex digits:
 * code 0x3C of class kClassLocalAlt gives "~3C".
 */
#include "viewer/keys/keyboard_state.h"

#include "viewer/keys/command_decision.h"

namespace ovra::viewer::keys {

char lastKeyPrefix(uint8_t commandClass) {
  switch (commandClass) {
    case kClassLocalCtrl: return '^';
    case kClassLocalAlt: case kClassLocalCtrlAlt: return '~';
    case kClassCtrlFromZtree: return '\'';
    case kClassAltFromZtree: return '"';
    default: return ' ';
  }
}

std::string lastKeyField(uint8_t commandClass, uint8_t code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {lastKeyPrefix(commandClass), kHex[code >> 4], kHex[code & 0xF]};
}

}  // namespace ovra::viewer::keys
