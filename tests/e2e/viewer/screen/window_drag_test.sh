# The window dragged with the mouse under Wine: by its edge it moves and keeps the pointer's place
# in it; by its resize corner it grows and shrinks a cell per mouse message, never past 200 x 124
# cells nor below 50 x 12, however far the pointer goes. The settings saved at the close keep the
# last place and size.
source "$(dirname "$0")/../../lib.sh"

[ -n "${DISPLAY:-}" ] || fail "the viewer needs an X display (DISPLAY is not set)"
repo="$(dirname "$0")/../../../.."
dir=$(new_workdir window-drag)
cp "$OVRA_BIN/Ovra.exe" "$repo/viewer/resources/Ovra.ovf" "$dir/"
trap 'kill_folder_processes "$dir"' EXIT
start_viewer "$dir"
window=$VIEWER_WINDOW

geometry() {  # x,y widthxheight
  xdotool getwindowgeometry "$window" |
    sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p; s/.*Geometry: \(.*\)/\1/p' | paste -sd' '
}
# wiggle_until GEOMETRY LABEL X Y: moves the held pointer to a neighbour pixel of (X, Y) and back,
# each move one mouse message, until the window, with the pointer resting on (X, Y), shows
# GEOMETRY (at most 30 s).
wiggle_until() {
  local i now
  for ((i = 0; i < 300; i++)); do
    xdotool mousemove "$(($3 > 0 ? $3 - 1 : 1))" "$(($4 > 0 ? $4 - 1 : 1))" sleep 0.02 mousemove "$3" "$4" sleep 0.05
    now=$(geometry)
    [ "$now" == "$1" ] && return 0
  done
  fail "$2: window at '$now', expected '$1'"
}
expect_geometry() {
  local i now
  for ((i = 0; i < 50; i++)); do
    now=$(geometry)
    [ "$now" == "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: window at '$now', expected '$1'"
}

# The 4 x 6 font, so that the largest window fits the 1280 x 1024 display.
xdotool mousemove --window "$window" 200 200 click 1
xdotool key --window "$window" ctrl+shift+bracketleft
expect_geometry "470,0 318x254" "Sh/Ctrl-[ (font 4 x 6)"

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
for ((i = 0; i < 100; i++)); do kill -0 "$VIEWER_JOB" 2> /dev/null || break; sleep 0.1; done
kill -0 "$VIEWER_JOB" 2> /dev/null && fail "Alt+F4 did not close the viewer"
# x 400 (0x190), y 30, 50 x 12 cells.
expect_eq "$(od -An -tx1 -N8 "$dir/Ovra.ini" | tr -d ' \n')" "90011e0032000c00" "place and size in Ovra.ini"
echo "ok   Ovra.ini keeps the dragged place and size"
