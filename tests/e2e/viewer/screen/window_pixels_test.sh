# The real Ovra.exe's window, captured from the X display, is pixel for pixel the frame that
# ovra_screenshot renders natively from the same folder: the first start (75 x 40, font 0512) and
# a stored Ovra.ini with font 1018 at 60 x 20 and the Beige scheme. Both open the Beginners page:
# its title, drawn here from the font file in the help pane's black, must be on the window.
source "$(dirname "$0")/../../lib.sh"

needs_renderer
dirs=()
trap 'for d in "${dirs[@]}"; do kill_folder_processes "$d"; done' EXIT

# check_window LABEL FONT [OVRA.INI BYTES]: renders the folder natively (as the active window: the
# system activates the viewer's window when it is shown), starts the viewer in it, waits for its
# window to show exactly that frame and the page's title in FONT, then closes the viewer.
check_window() {
  local label=$1 font=$2 dir
  dir=$(new_workdir "$label")
  dirs+=("$dir")
  cp "$OVRA_BIN/Ovra.exe" "$e2e_repo/viewer/resources/Ovra.ovf" "$dir/"
  [ $# -lt 3 ] || printf "$3" > "$dir/Ovra.ini"
  "$OVRA_SCREENSHOT" "$dir" "$dir/expected.ppm" --active || fail "$label: ovra_screenshot failed"

  start_viewer "$dir"
  expect_window_as "$dir/expected.ppm" "$label"
  expect_text "$dir/window.png" any "" 000000 "Beginners, Please read carefully:" "$font" ansi
  close_viewer "$dir"
}

check_window first-start 0512
# Ovra.ini: x 470, y 0, 60 columns, 20 rows, the alternate placement, then View mode, font 1018
# and the Beige scheme (byte 23), whose colors, unlike the grays of the first, would show a swapped
# color channel.
check_window font1018 1018 '\326\001\000\000\074\000\024\000\326\001\000\000\144\000\050\000Vm1018o"--000000'
