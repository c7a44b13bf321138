#pragma once
// The three top rows and the two bottom rows of the cell screen: a frame of box characters around
// the work area with the status fields embedded in it. Each builder rewrites its rows completely
// from the inputs, in a fixed order in which later fields overwrite earlier ones, and never writes
// outside its rows, however narrow the window or long the texts. The caller ORs the redraw bits.

#include "viewer/screen/control_line_inputs.h"
#include "viewer/screen/screen.h"

namespace ovra::viewer::screen {

constexpr char kProductLabel[] = "Ovra";
constexpr char kBuildLabel[] = "v01";
constexpr char kBuildLabelAllModifiers =
    '+';  // follows the build label while Shift, Ctrl and Alt are held

// Rows 0 to 2.
void drawTopLines(Screen& screen, const ControlLineInputs& in);

// The last two rows. With a data entry open the output-file field is left out: the entry's box is
// drawn next, and then drawBottomLinesOverDataEntry.
void drawBottomLines(Screen& screen, const ControlLineInputs& in);

// Over the data entry's box: the character-set tag (or, with an output file name set, the zoom of
// a picture) in red, and the picture's format name.
void drawBottomLinesOverDataEntry(Screen& screen, const ControlLineInputs& in);

}  // namespace ovra::viewer::screen
