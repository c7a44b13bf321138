# Keyboard commands in the real viewer under Wine, pressed with xdotool on its window: Sh/Ctrl-]
# steps the font (the window grows), Sh/Ctrl-/ with the arrows moves the window by cells and
# Sh/Ctrl-Enter ends that mode, Sh/Ctrl-F4 does nothing and Alt+F4 closes the viewer, which saves
# the new font and position in Ovra.ini. Then the same commands passed by the ZTree stand-in in
# zbar.dat: a "^" Sh/Ctrl-] and a "~" F4.
source "$(dirname "$0")/../../lib.sh"

[ -n "${DISPLAY:-}" ] || fail "the viewer needs an X display (DISPLAY is not set)"
dir=$(new_workdir)
cp "$OVRA_BIN/Ovra.exe" "$(dirname "$0")/../../../../viewer/resources/Ovra.ovf" "$dir/"
trap 'kill_folder_processes "$dir"' EXIT

# launch FOLDER [SWITCHES]: starts the viewer copied there and waits for its window, found through
# the Wine process started from that folder (other tests may show viewers on the same display).
launch() {
  local folder=$1 pid i
  (cd "$folder" && wine_quiet "$folder/Ovra.exe" ${2:-}) < /dev/null > /dev/null 2>&1 &
  viewer_job=$!
  window=
  for ((i = 0; i < 150; i++)); do
    pid=$(pgrep -f "^$folder/Ovra.exe" | head -1 || true)
    [ -n "$pid" ] && window=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | head -1 || true)
    [ -n "$window" ] && return 0
    sleep 0.2
  done
  fail "no viewer window"
}
# Waits up to 10 s for the viewer to end.
expect_closed() {
  for ((i = 0; i < 100; i++)); do
    kill -0 "$viewer_job" 2> /dev/null || return 0
    sleep 0.1
  done
  fail "$1 did not close the viewer"
}
launch "$dir"

geometry() {  # x,y widthxheight
  xdotool getwindowgeometry "$window" |
    sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p; s/.*Geometry: \(.*\)/\1/p' | paste -sd' '
}
# Waits up to 5 s for the window to show GEOMETRY.
expect_geometry() {
  local i now
  for ((i = 0; i < 50; i++)); do
    now=$(geometry)
    [ "$now" == "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: window at '$now', expected '$1'"
}
keys() { xdotool key --window "$window" "$@"; }

# 75 x 40 cells of 5 x 12 pixels plus the margins at first start.
expect_geometry "470,0 393x494" "first start"
keys ctrl+shift+bracketright
expect_geometry "470,0 468x374" "Sh/Ctrl-] (font 6 x 9)"
echo "ok   Sh/Ctrl-] steps the font"

keys ctrl+shift+slash ctrl+shift+Right ctrl+shift+Down ctrl+shift+Down
expect_geometry "476,18 468x374" "Sh/Ctrl-/ and the arrows (one cell each)"
keys ctrl+shift+Return ctrl+shift+Right
sleep 0.5
expect_geometry "476,18 468x374" "an arrow after Sh/Ctrl-Enter left the mode"
echo "ok   Sh/Ctrl-/ moves the window by cells, Sh/Ctrl-Enter ends the mode"

keys ctrl+shift+F4 ctrl+F4 F4
sleep 0.5
kill -0 "$viewer_job" 2> /dev/null || fail "the viewer closed without Alt+F4"
keys alt+F4
expect_closed "Alt+F4"
# x 476 (0x1DC), y 18, 75 x 40, the alternate placement, then font 0609.
expect_eq "$(od -An -tx1 "$dir/Ovra.ini" | tr -d ' \n')" \
  "dc0112004b002800d601000064002800$(printf 'Vm0609o!--000000' | od -An -tx1 | tr -d ' \n')" "Ovra.ini"
echo "ok   Sh/Ctrl-F4 does nothing, Alt+F4 closes the viewer and saves the settings"

# The stand-in in a folder of its own, the viewer following its zbar.dat (remote mode).
ztree="$dir/ztree"
mkdir "$ztree"
cp "$OVRA_BIN/Ovra.exe" "$dir/Ovra.ovf" "$OVRA_E2E_BIN/ztw.exe" "$ztree/"
launch "$ztree" /rmZZ
(cd "$ztree" && wine_quiet "$ztree/ztw.exe") < /dev/null > /dev/null 2>&1 &
wait_for_file "$ztree/ztw.log" || fail "the stand-in did not start"
stand_in() {  # runs one command of the stand-in and waits until it took it
  printf '%s\n' "$1" > "$ztree/ztw.next"
  mv "$ztree/ztw.next" "$ztree/ztw.cmd"
  for ((i = 0; i < 100; i++)); do [ -e "$ztree/ztw.cmd" ] || return 0; sleep 0.1; done
  fail "the stand-in did not take '$1'"
}
expect_geometry "470,0 393x494" "start beside the stand-in"
stand_in "key 0xDD"
expect_geometry "470,0 468x374" "a ^ Sh/Ctrl-] from the stand-in"
stand_in "key 0x73"
sleep 0.5
kill -0 "$viewer_job" 2> /dev/null || fail "the viewer closed on a ^ F4"
stand_in "altkey 0x73"
expect_closed "a ~ F4 from the stand-in"
expect_eq "$(od -An -tx1 -j18 -N4 "$ztree/Ovra.ini" | tr -d ' ')" "$(printf 0609 | od -An -tx1 | tr -d ' ')" "font in Ovra.ini"
echo "ok   the stand-in's ^ Sh/Ctrl-] steps the font, its ~ F4 closes the viewer"
