/*
 * Parses the slide show's option and delay, then counts the delay down one tick per call until the
 * letter for the tag is due.
 */
#include "viewer/transform/slide_show.h"

#include "viewer/transform/command_bytes.h"

namespace ovra::viewer::transform {

bool acceptSlideCommand(std::string_view fields, bool ctrlY, SlideShow& show) {
  const CommandBytes line(fields);
  size_t i = 0;
  if (!ctrlY || !line.commaWithin(0, 32, i)) return false;
  show.untag = lowerAscii(line.at(0)) == 'u';
  size_t digits = 0;
  const uint32_t delay = line.number(i, digits);
  if (digits > 9) return false;
  show.delay = delay;
  return true;
}

char slideStep(SlideShow& show) {
  // Delay 2 goes 1, 0, -1: two zeros, then the letter.
  if (--show.delay >= 0) return 0;
  return show.untag ? 'u' : 'k';
}

}  // namespace ovra::viewer::transform
