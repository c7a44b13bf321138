#include "viewer/screen/scheme_selection.h"

namespace ovra::viewer::screen {

int CycleScheme(Screen& screen) {
  return SelectScheme(screen, (screen.colors.current + 1) % kSchemeCount);
}

int SelectScheme(Screen& screen, int index) {
  if (index < 0 || index >= kSchemeCount) return screen.colors.current;
  screen.colors.current = index;
  // Before the first layout there is no background yet; the layout's own rebuild will paint it.
  if (screen.backgroundBuffer.allocated()) rebuildBackground(screen);
  return index;
}

}  // namespace ovra::viewer::screen
