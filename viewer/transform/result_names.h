#pragma once
// Names of the files that Y commands write: the name field of a command line, relative names put
// beside the highlighted entry, the length every such name must fit, and the UTF-16 form in which
// the files are opened.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/code_pages.h"

namespace ovra::viewer::transform {

constexpr size_t kMaxResultName = 511;  // bytes of UTF-8, the room of every result name

// The name field starting at `i`: its first character must not be a carriage return, ";", "#",
// space, tab or comma; it ends at a zero byte, carriage return, space, tab, "#", ";" or double
// quote. Empty when the first character is not allowed.
std::string_view readNameField(std::string_view line, size_t i);

// The directory of the highlighted entry with "\" at its end: the entry itself for a directory,
// otherwise the path up to and including its last "\".
std::string entryDirectory(const std::string& highlightedPath, bool entryIsDirectory);

// A name that neither begins with "\" nor has ":" as its second character goes after the entry's
// directory.
std::string placeBesideEntry(std::string_view name, const std::string& highlightedPath, bool entryIsDirectory);

// The UTF-16 path of a UTF-8 name; empty when the name is not well-formed UTF-8.
std::u16string widePath(platform::CodePages& codePages, const std::string& utf8);

}  // namespace ovra::viewer::transform
