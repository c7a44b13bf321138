# The window dragged with the mouse under Wine: by its edge it moves and keeps the pointer's place
# in it; by its resize corner it grows and shrinks a cell per mouse message, never past 200 x 124
# cells nor below 50 x 12, however far the pointer goes. The settings saved at the close keep the
# last place and size.
source "$(dirname "$0")/../../lib.sh"

[ -n "${DISPLAY:-}" ] || fail "the viewer needs an X display (DISPLAY is not set)"
dir=$(new_workdir window-drag)
trap 'kill_folder_processes "$dir"' EXIT
start_viewer "$dir"
window=$VIEWER_WINDOW

# wiggle_until GEOMETRY LABEL X Y: moves the held pointer to a neighbour pixel of (X, Y) and back,
# each move one mouse message, until the window, with the pointer resting on (X, Y), shows
# GEOMETRY (at most 30 s). wiggled_to GEOMETRY X Y: one such wiggle, then the window shows GEOMETRY.
wiggled_to() {
  xdotool mousemove "$(($2 > 0 ? $2 - 1 : 1))" "$(($3 > 0 ? $3 - 1 : 1))" sleep 0.02 mousemove "$2" "$3" sleep 0.05
  geometry_is "$window" "$1"
}
wiggle_until() {
  wait_until 30 wiggled_to "$1" "$3" "$4" || fail "$2: window at '$(geometry "$window")', expected '$1'"
}

# The 4 x 6 font, so that the largest window fits the 1280 x 1024 display.
xdotool mousemove --window "$window" 200 200 click 1
xdotool key --window "$window" ctrl+shift+bracketleft
wait_geometry "$window" "470,0 318x254" "Sh/Ctrl-[ (font 4 x 6)"

# The left edge moves the window: the pointer keeps its place in it.
xdotool mousemove --window "$window" 1 100 mousedown 1
wiggle_until "400,30 318x254" "dragged by the edge" 401 130
xdotool mouseup 1
echo "ok   the window's edge drags it"

# The resize corner: far right and down, then far left and up.
xdotool mousemove --window "$window" 315 251 mousedown 1
wiggle_until "400,30 818x758" "the corner dragged past 200 x 124 cells" 1279 1023
wiggle_until "400,30 218x86" "the corner dragged past 50 x 12 cells" 0 0
xdotool mouseup 1
echo "ok   the resize corner stays within 50..200 x 12..124 cells"

xdotool key --window "$window" alt+F4
wait_gone "$VIEWER_JOB" 10 || fail "Alt+F4 did not close the viewer"
# x 400 (0x190), y 30, 50 x 12 cells.
expect_eq "$(od -An -tx1 -N8 "$dir/Ovra.ini" | tr -d ' \n')" "90011e0032000c00" "place and size in Ovra.ini"
echo "ok   Ovra.ini keeps the dragged place and size"
