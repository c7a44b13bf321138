#pragma once
// Qslid: under Ctrl-Y each tagged file is shown for a number of ticks and then released, its tag
// kept ("k") or removed ("u").

#include <cstdint>
#include <string_view>

namespace ovra::viewer::transform {

struct SlideShow {
  bool untag = false;
  int64_t delay = 0;  // ticks still to wait, counted down by one per step
};

// The fields after "Qslid,": option ("u" untags) and delay in ticks (a number field of at most
// nine digits). False for every refusal with Qslid's syntax message: Y instead of Ctrl-Y, no
// comma after the option within 32 characters, a bad delay.
bool acceptSlideCommand(std::string_view fields, bool ctrlY, SlideShow& show);

// One tick: 0 while the delay runs, then the answer letter. A delay of n shows the file for
// n + 1 ticks.
char slideStep(SlideShow& show);

}  // namespace ovra::viewer::transform
