// The current record's strings, and the path in the forms the rest of the viewer needs.

#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::ztree {
namespace {

std::string stringAt(const ZbarLink& link, size_t start, size_t next) {
  if (!link.recordValid) return std::string();
  // One separator byte lies before `next` and is left out: start 20 and next 31 give 10 bytes.
  // `next` must be greater than `start`, or the unsigned length wraps.
  return std::string(reinterpret_cast<const char*>(&link.record[start]), next - 1 - start);
}

}  // namespace

std::string path(const ZbarLink& link) {
  return stringAt(link, link.strings.path, link.strings.auxString);
}

std::string auxString(const ZbarLink& link) {
  return stringAt(link, link.strings.auxString, link.strings.commandText);
}

std::string commandText(const ZbarLink& link) {
  return stringAt(link, link.strings.commandText, link.strings.end);
}

const std::u16string& pathWide(ZbarLink& link, platform::CodePages& codePages) {
  // A failed conversion is cached as an empty string, so it is not tried again until the cache is
  // dropped. The returned reference points into the link and ends with that cache.
  if (!link.pathWideCache) {
    std::u16string wide;
    if (!codePages.utf8ToUtf16(path(link), wide) || wide.size() > kMaxDerivedPath) wide.clear();
    link.pathWideCache = wide;
  }
  return *link.pathWideCache;
}

const std::string& pathAnsi(ZbarLink& link, platform::CodePages& codePages) {
  if (!link.pathAnsiCache) {
    std::string ansi;
    if (!codePages.utf16ToAnsi(pathWide(link, codePages), ansi)) ansi.clear();
    // An overlong ANSI form is cut to 404 bytes, whereas an overlong UTF-16 form is emptied.
    if (ansi.size() > kMaxDerivedPath) ansi.resize(kMaxDerivedPath);
    link.pathAnsiCache = ansi;
  }
  return *link.pathAnsiCache;
}

}  // namespace ovra::viewer::ztree
