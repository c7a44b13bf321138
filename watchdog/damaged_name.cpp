/*
 * Finds the insertion point by string position alone, without consulting the disk.
 */
#include "watchdog/damaged_name.h"

namespace ovra::watchdog {

std::u16string damagedName(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  const size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
  size_t period = path.rfind(u'.');
  // In C:\a.b\photo the period at 4 lies before nameStart 7, so the mark goes last.
  if (period == std::u16string::npos || period < nameStart) period = path.size();
  std::u16string marked = path;
  marked.insert(period, kDamagedMark);
  return marked;
}

}  // namespace ovra::watchdog
