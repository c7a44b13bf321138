/*
 * Cuts a result file's name out of a command line, puts a relative one beside the highlighted
 * entry and converts names for opening. The functions share no state; an empty string reports a
 * refused field or a failed conversion.
 */
#include "viewer/transform/result_names.h"

namespace ovra::viewer::transform {
std::string_view readNameField(std::string_view line, size_t i) {
  if (i >= line.size()) return {};
  const char first = line[i];
  if (first == '\r' || first == ';' || first == '#' || first == ' ' || first == '\t' || first == ',' ||
      first == '\0') {
    return {};
  }
  size_t end = i;
  while (end < line.size()) {
    const char c = line[end];
    // A comma is refused only as the first character: "a,b.txt ;x" gives "a,b.txt". A leading
    // double quote stops the loop at once, so the name is empty.
    if (c == '\0' || c == '\r' || c == ' ' || c == '\t' || c == '#' || c == ';' || c == '"') break;
    ++end;
  }
  return line.substr(i, end - i);
}

std::string entryDirectory(const std::string& highlightedPath, bool entryIsDirectory) {
  if (entryIsDirectory) {
    return highlightedPath.empty() || highlightedPath.back() == '\\' ? highlightedPath : highlightedPath + "\\";
  }
  const size_t slash = highlightedPath.rfind('\\');
  return slash == std::string::npos ? std::string() : highlightedPath.substr(0, slash + 1);
}

std::string placeBesideEntry(std::string_view name, const std::string& highlightedPath, bool entryIsDirectory) {
  // A drive without a backslash, as in "C:x", counts as absolute too and stays as typed.
  const bool absolute = (!name.empty() && name[0] == '\\') || (name.size() >= 2 && name[1] == ':');
  if (absolute) return std::string(name);
  return entryDirectory(highlightedPath, entryIsDirectory) + std::string(name);
}

std::u16string widePath(platform::CodePages& codePages, const std::string& utf8) {
  std::u16string wide;
  if (!codePages.utf8ToUtf16(utf8, wide)) wide.clear();
  return wide;
}

}  // namespace ovra::viewer::transform
