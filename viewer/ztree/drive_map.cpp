/*
 * Replaces the letter in place and stops at the first match, so with "CVDWZC" Z becomes C, not V.
 */
#include "viewer/ztree/drive_map.h"

namespace ovra::viewer::ztree {

void remapDrive(const std::string& driveMap, uint8_t& driveLetter) {
  // An unpaired last letter is ignored.
  for (size_t i = 0; i + 1 < driveMap.size(); i += 2) {
    if (uint8_t(driveMap[i]) == driveLetter) {
      driveLetter = uint8_t(driveMap[i + 1]);
      return;
    }
  }
}

}  // namespace ovra::viewer::ztree
