#pragma once
// The program icon of Ovra: a page of text under a magnifying glass whose lens is the "O" of the
// name, drawn at 16 x 16 and 32 x 32.

#include <vector>

#include "tools/cursorgen/canvas.h"
#include "tools/cursorgen/resource_files.h"

namespace ovra::cursorgen {

extern const std::vector<Rgb> kIconPalette;  // colour i of the pictures is entry i - 1

Canvas drawIcon(int size);

}  // namespace ovra::cursorgen
