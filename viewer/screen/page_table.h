#pragma once
// The table of the 61 pages, indexed by PageId, built once from the page texts.

#include <vector>

#include "viewer/screen/pages.h"

namespace ovra::viewer::screen {

const std::vector<PageRecord>& pageTable();

}  // namespace ovra::viewer::screen
