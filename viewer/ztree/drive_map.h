#pragma once
// Remote mode (/rm): paths from another computer's ZTree name drives by that computer's letters.
// The map is a list of letter pairs, "CVDWZC": the first pair whose first letter is the path's
// drive letter gives the letter to use here; a letter in no pair stays.

#include <cstdint>
#include <string>

namespace ovra::viewer::ztree {

void remapDrive(const std::string& driveMap, uint8_t& driveLetter);

}  // namespace ovra::viewer::ztree
