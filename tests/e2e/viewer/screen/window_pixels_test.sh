# The real Ovra.exe's window, captured from the X display, is pixel for pixel the frame that
# ovra_screenshot renders natively from the same folder: the first start (75 x 40, font 0512) and
# a stored Ovra.ini with font 1018 at 60 x 20 and the Beige scheme.
source "$(dirname "$0")/../../lib.sh"

[ -n "${DISPLAY:-}" ] || fail "the viewer needs an X display (DISPLAY is not set)"
[ -x "${OVRA_SCREENSHOT:-}" ] || fail "no native ovra_screenshot at '${OVRA_SCREENSHOT:-}': build the native tree first"
repo="$(dirname "$0")/../../../.."
dirs=()
trap 'for d in "${dirs[@]}"; do kill_folder_processes "$d"; done' EXIT

# check_window LABEL [OVRA.INI BYTES]: renders the folder natively, starts the viewer in it, waits
# for its window to show exactly that frame, then closes the viewer.
check_window() {
  local label=$1 dir id i metric="" job
  dir=$(new_workdir "$label")
  dirs+=("$dir")
  cp "$OVRA_BIN/Ovra.exe" "$repo/viewer/resources/Ovra.ovf" "$dir/"
  [ $# -lt 2 ] || printf "$2" > "$dir/Ovra.ini"
  "$OVRA_SCREENSHOT" "$dir" "$dir/expected.ppm" || fail "$label: ovra_screenshot failed"

  (cd "$dir" && wine_quiet "$dir/Ovra.exe") < /dev/null > /dev/null 2>&1 &
  job=$!
  for ((i = 0; i < 300; i++)); do
    id=$(xdotool search --onlyvisible --name '^Ovra$' 2> /dev/null | tail -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "$label: no visible window named Ovra"
  # The window first shows the desktop color until the background is rebuilt: wait for the frame.
  for ((i = 0; i < 50; i++)); do
    import -window "$id" "$dir/window.png" 2> /dev/null || true
    metric=$(compare -metric AE "$dir/expected.ppm" "$dir/window.png" "$dir/difference.png" 2>&1) && break
    sleep 0.2
  done
  [ "$metric" = 0 ] || fail "$label: $metric pixels differ (window.png, expected.ppm and difference.png in $dir)"
  echo "ok   $label: $(identify -format '%w x %h' "$dir/window.png") pixels as rendered natively"

  kill_watchdog_of "$dir"
  for ((i = 0; i < 300; i++)); do kill -0 "$job" 2> /dev/null || return 0; sleep 0.1; done
  fail "$label: the viewer did not close after its watchdog was killed"
}

check_window first-start
# Ovra.ini: x 470, y 0, 60 columns, 20 rows, the alternate placement, then View mode, font 1018
# and the Beige scheme (byte 23), whose colors, unlike the grays of the first, would show a swapped
# color channel.
check_window font1018 '\326\001\000\000\074\000\024\000\326\001\000\000\144\000\050\000Vm1018o"--000000'
