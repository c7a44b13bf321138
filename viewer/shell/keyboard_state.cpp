/*
 * Formats the last key as a class prefix, blank for any class not listed, and two hex digits:
 * kClassLocalCtrl with code 0x73 gives "^73".
 */
#include "viewer/shell/keyboard_state.h"

#include "viewer/shell/command_decision.h"

namespace ovra::viewer::shell {

std::string lastKeyField(uint8_t commandClass, uint8_t code) {
  char prefix = ' ';
  switch (commandClass) {
    case kClassLocalCtrl: prefix = '^'; break;
    case kClassLocalAlt: case kClassLocalCtrlAlt: prefix = '~'; break;
    case kClassCtrlFromZtree: prefix = '\''; break;
    case kClassAltFromZtree: prefix = '"'; break;
    default: break;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {prefix, kHex[code >> 4], kHex[code & 0xF]};
}

}  // namespace ovra::viewer::shell
