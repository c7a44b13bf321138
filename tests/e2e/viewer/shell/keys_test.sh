# Keyboard commands in the real viewer under Wine, pressed with xdotool on its window: Sh/Ctrl-]
# steps the font (the window grows), Sh/Ctrl-/ with the arrows moves the window by cells and
# Sh/Ctrl-Enter ends that mode, Sh/Ctrl-F4 does nothing and Alt+F4 closes the viewer, which saves
# the new font and position in Ovra.ini. Then the same commands passed by the ZTree stand-in in
# zbar.dat: a "^" Sh/Ctrl-] and a "~" F4. Keys that must do nothing are followed by a font step
# and its step back, which the window shows; only then is the rest looked at.
source "$(dirname "$0")/../../lib.sh"

[ -n "${DISPLAY:-}" ] || fail "the viewer needs an X display (DISPLAY is not set)"
dir=$(new_workdir)
trap 'kill_folder_processes "$dir"' EXIT

# Waits up to 10 s for the viewer to end.
expect_closed() { wait_gone "$VIEWER_JOB" 10 || fail "$1 did not close the viewer"; }
keys() { xdotool key --window "$VIEWER_WINDOW" "$@"; }

# 75 x 40 cells of 5 x 12 pixels plus the margins at first start.
start_viewer "$dir"
wait_geometry "$VIEWER_WINDOW" "470,0 393x494" "first start"
keys ctrl+shift+bracketright
wait_geometry "$VIEWER_WINDOW" "470,0 468x374" "Sh/Ctrl-] (font 6 x 9)"
echo "ok   Sh/Ctrl-] steps the font"

keys ctrl+shift+slash ctrl+shift+Right ctrl+shift+Down ctrl+shift+Down
wait_geometry "$VIEWER_WINDOW" "476,18 468x374" "Sh/Ctrl-/ and the arrows (one cell each)"
keys ctrl+shift+Return ctrl+shift+Right ctrl+shift+bracketleft
wait_geometry "$VIEWER_WINDOW" "476,18 393x494" "an arrow after Sh/Ctrl-Enter left the mode, then Sh/Ctrl-["
keys ctrl+shift+bracketright
wait_geometry "$VIEWER_WINDOW" "476,18 468x374" "Sh/Ctrl-] again"
echo "ok   Sh/Ctrl-/ moves the window by cells, Sh/Ctrl-Enter ends the mode"

keys ctrl+shift+F4 ctrl+F4 F4 ctrl+shift+bracketleft
wait_geometry "$VIEWER_WINDOW" "476,18 393x494" "Sh/Ctrl-[ after the F4 keys"
running "$VIEWER_JOB" || fail "the viewer closed without Alt+F4"
keys ctrl+shift+bracketright
wait_geometry "$VIEWER_WINDOW" "476,18 468x374" "Sh/Ctrl-] after the F4 keys"
keys alt+F4
expect_closed "Alt+F4"
# x 476 (0x1DC), y 18, 75 x 40, the alternate placement, then font 0609.
expect_eq "$(od -An -tx1 "$dir/Ovra.ini" | tr -d ' \n')" \
  "dc0112004b002800d601000064002800$(printf 'Vm0609o!--000000' | od -An -tx1 | tr -d ' \n')" "Ovra.ini"
echo "ok   Sh/Ctrl-F4 does nothing, Alt+F4 closes the viewer and saves the settings"

# The stand-in in a folder of its own, the viewer following its zbar.dat (remote mode).
ztree="$dir/ztree"
mkdir "$ztree"
start_viewer "$ztree" /rmZZ
start_stand_in "$ztree"
wait_geometry "$VIEWER_WINDOW" "470,0 393x494" "start beside the stand-in"
stand_in "$ztree" "key 0xDD"
wait_geometry "$VIEWER_WINDOW" "470,0 468x374" "a ^ Sh/Ctrl-] from the stand-in"
stand_in "$ztree" "key 0x73"
stand_in "$ztree" "key 0xDB"
wait_geometry "$VIEWER_WINDOW" "470,0 393x494" "a ^ Sh/Ctrl-[ after a ^ F4"
running "$VIEWER_JOB" || fail "the viewer closed on a ^ F4"
stand_in "$ztree" "key 0xDD"
wait_geometry "$VIEWER_WINDOW" "470,0 468x374" "a ^ Sh/Ctrl-] after a ^ F4"
stand_in "$ztree" "altkey 0x73"
expect_closed "a ~ F4 from the stand-in"
expect_eq "$(od -An -tx1 -j18 -N4 "$ztree/Ovra.ini" | tr -d ' ')" "$(printf 0609 | od -An -tx1 | tr -d ' ')" "font in Ovra.ini"
echo "ok   the stand-in's ^ Sh/Ctrl-] steps the font, its ~ F4 closes the viewer"
