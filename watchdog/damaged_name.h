#pragma once
// The name that marks a picture file as damaged after it hung the viewer: ".\u00BA" goes in front
// of the extension (photo.jpg becomes photo.\u00BA.jpg), or at the end of a name without one. Only
// a period in the file-name part starts an extension, never one in a folder name. Working on the
// UTF-16 path lets any file name be renamed, whatever the ANSI code page can spell.

#include <string>

namespace ovra::watchdog {

constexpr char16_t kDamagedMark[] = u".\u00BA";

std::u16string damagedName(const std::u16string& path);

}  // namespace ovra::watchdog
