# The focus field, the mouse-over byte and the stored character set in the real viewer under Wine.
# Beside the stand-in (remote mode, /rmZZ): Sh/Ctrl-F9 passed by ZTree turns the focus field "<OK>"
# into "<FR>" and back; a click activates the viewer, whose focus field then turns red, and the same
# key pressed in the viewer toggles it again; the top line is, pixel for pixel, what ovra_screenshot
# renders for the same records, and shows the focus field's text as drawn here from the font file.
# Sh/Ctrl-X swaps to the ANSI set, which Ovra.ini keeps: after a
# restart the bottom line shows "ANSI" as rendered from the saved settings. Then a viewer that
# claimed the stand-in (local mode) writes '0' into ztr.flg with the pointer over it, and '1' once
# Sh/Ctrl-Backspace minimized it; the same key passed by ZTree restores it ('0' again).
source "$(dirname "$0")/../../lib.sh"

needs_renderer
repo="$(dirname "$0")/../../../.."
dir=$(new_workdir remote)
trap 'kill_folder_processes "$dir"' EXIT
folder="$(winpath "$dir")\\"
cp "$OVRA_BIN/Ovra.exe" "$repo/viewer/resources/Ovra.ovf" "$dir/"
# settings FOCUS CHARSET: settings without the Beginners page over the work area (75 x 40 cells of
# 5 x 12), focus redirection 'M' on or 'm' off, character set 'o' OEM or 'a' ANSI.
settings() {
  printf '\xd6\x01\x00\x00\x4b\x00\x28\x00\xd6\x01\x00\x00\x64\x00\x28\x00V%s0512%s!s-115200' "$1" "$2"
}
settings m o > "$dir/Ovra.ini"
cp "$dir/Ovra.ini" "$dir/Ovra.ini.first"
settings M o > "$dir/Ovra.ini.redirected"

top_line=393x12+0+8       # row 0: labels, sync status, focus field, display mode, buttons
bottom_lines=393x24+0+464  # the two bottom rows
# region_of IMAGE GEOMETRY OUT
# region_shows EXPECTED.png GEOMETRY: the window's region equals the picture now.
region_shows() {
  window_region "$dir" "$2" "$dir/region.png" &&
    compare -metric AE "$1" "$dir/region.png" /dev/null > /dev/null 2>&1
}
# render LABEL INI [OPTIONS...]: ovra_screenshot of this folder's files with INI as Ovra.ini,
# into $dir/LABEL.ppm.
render() {
  local label=$1 ini=$2
  shift 2
  rm -rf "$dir/render-$label"
  mkdir "$dir/render-$label"
  cp "$dir/Ovra.ovf" "$dir/render-$label/"
  cp "$ini" "$dir/render-$label/Ovra.ini"
  "$OVRA_SCREENSHOT" "$dir/render-$label" "$dir/$label.ppm" --at "$folder" --args /rmZZ "$@" ||
    fail "$label: ovra_screenshot failed"
}
# expect_region LABEL GEOMETRY INI [OPTIONS...]: within 10 s the window's region shows what
# ovra_screenshot renders for INI and OPTIONS. shows ROW COLUMN COLOR TEXT: that capture (the whole
# window) shows TEXT from cell (ROW, COLUMN): the lines are gray (#828282) while the window is
# inactive, light (#F5F5C8) while it is active, the focus field red (#E65028) after a click.
# The files are named after the label, letters and digits only: $dir/NAME.ppm, NAME-expected.png.
expect_region() {
  local label=$1 geometry=$2 ini=$3 name=${1//[^A-Za-z0-9]/_}
  shift 3
  render "$name" "$ini" "$@"
  region_of "$dir/$name.ppm" "$geometry" "$dir/$name-expected.png"
  wait_until 10 region_shows "$dir/$name-expected.png" "$geometry" ||
    fail "$label: region $geometry differs from the rendering (window.png and $name.ppm in $dir)"
  echo "ok   $label"
}
shows() { expect_text "$dir/window.png" "$@"; }

start_viewer "$dir" /rmZZ
# The stand-in's window must not lie over the viewer's, whose pixels are read from the screen.
start_stand_in "$dir"
stand_in "$dir" "place 0 600 640 400"
records=(--record "$dir/record-0.bin")
cp "$dir/ztw.rec" "$dir/record-0.bin"
# ztw COMMAND: the stand-in runs it; the record it wrote joins the records the renderer replays.
ztw() {
  local n=${#records[@]}
  stand_in "$dir" "$1"
  cp "$dir/ztw.rec" "$dir/record-$n.bin"
  records+=(--record "$dir/record-$n.bin")
}

# The stand-in has the focus: the viewer's lines are drawn inactive.
expect_region "ztree linked: <OK>" "$top_line" "$dir/Ovra.ini.first" "${records[@]}"
shows 0 7 828282 "<OK>"
ztw "key 0x78"
expect_region "Sh/Ctrl-F9 from ZTree: <FR>" "$top_line" "$dir/Ovra.ini.first" "${records[@]}"
shows 0 7 828282 "<FR>"
ztw "key 0x78"
expect_region "Sh/Ctrl-F9 from ZTree again: <OK>" "$top_line" "$dir/Ovra.ini.first" "${records[@]}"
shows 0 7 828282 "<OK>"

# A click activates the viewer: active lines, the focus field red. Redirection is off, so the
# viewer keeps the focus and takes the keys.
xdotool mousemove --window "$VIEWER_WINDOW" 200 200 click 1
expect_region "a click activation: red <OK>" "$top_line" "$dir/Ovra.ini.first" --clicked "${records[@]}"
shows 0 7 E65028 "<OK>"
shows 0 12 F5F5C8 "View"
# The renderer starts with redirection on for "<FR>" (a record it has seen cannot be replayed
# again: the same sequence is no news), on the stand-in's first record.
xdotool key --window "$VIEWER_WINDOW" ctrl+shift+F9
expect_region "Sh/Ctrl-F9 in the viewer: red <FR>" "$top_line" "$dir/Ovra.ini.redirected" --clicked "${records[@]:0:2}"
shows 0 7 E65028 "<FR>"
xdotool key --window "$VIEWER_WINDOW" ctrl+shift+F9
expect_region "Sh/Ctrl-F9 in the viewer again: red <OK>" "$top_line" "$dir/Ovra.ini.first" --clicked "${records[@]:0:2}"

# Sh/Ctrl-X: the ANSI set, kept in Ovra.ini at the close. The last record names the folder again,
# so that the next viewer starts on it and not on a key.
settings m a > "$dir/Ovra.ini.ansi"
expect_region "OEM before Sh/Ctrl-X" "$bottom_lines" "$dir/Ovra.ini.first" --clicked "${records[@]}"
shows 38 1 F5F5C8 $'OEM\xc4'
xdotool key --window "$VIEWER_WINDOW" ctrl+shift+x
bottom_changed() { ! region_shows "$dir/OEM_before_Sh_Ctrl_X-expected.png" "$bottom_lines"; }
wait_until 10 bottom_changed || fail "Sh/Ctrl-X changed nothing on the bottom line"
ztw "dir $folder"
close_viewer "$dir"
expect_eq "$(head -c 23 "$dir/Ovra.ini" | tail -c 1)" "a" "the character set kept in Ovra.ini"
start_viewer "$dir" /rmZZ
expect_region "ANSI after a restart" "$bottom_lines" "$dir/Ovra.ini.ansi" --active "${records[-2]}" "${records[-1]}"
shows 38 1 F5F5C8 "ANSI"
# The region tells the two sets apart.
render oem-restart "$dir/Ovra.ini.first" --active "${records[-2]}" "${records[-1]}"
region_of "$dir/oem-restart.ppm" "$bottom_lines" "$dir/oem-restart-bottom.png"
! compare -metric AE "$dir/oem-restart-bottom.png" "$dir/ANSI_after_a_restart-expected.png" /dev/null > /dev/null 2>&1 ||
  fail "the OEM and the ANSI bottom lines render alike"
close_viewer "$dir"
stand_in "$dir" exit

# Local mode: the viewer claims the stand-in, whose window lies under the viewer's.
zdir="$dir/ztree" vdir="$dir/viewer"
mkdir "$zdir" "$vdir"
start_stand_in "$zdir" "place 0 0 800 600"
settings m o > "$vdir/Ovra.ini"
start_viewer "$vdir"
wait_for_file "$zdir/ztr.flg" 10 || fail "no ztr.flg after the claim"
mouse_byte_is() { [ "$(head -c 1 "$zdir/ztr.flg" 2> /dev/null)" = "$1" ]; }
xdotool mousemove --window "$VIEWER_WINDOW" 200 200 click 1
wait_until 10 mouse_byte_is 0 || fail "ztr.flg does not hold '0' with the pointer over the viewer"
echo "ok   the pointer over the viewer: ztr.flg holds '0'"
# Minimized, the viewer no longer tracks the pointer: only the minimizing writes the '1'.
xdotool key --window "$VIEWER_WINDOW" ctrl+shift+BackSpace
wait_until 10 mouse_byte_is 1 || fail "ztr.flg does not hold '1' after Sh/Ctrl-Backspace"
echo "ok   Sh/Ctrl-Backspace minimizes: ztr.flg holds '1'"
stand_in "$zdir" "key 0x08"
wait_until 10 mouse_byte_is 0 || fail "ztr.flg does not hold '0' after the restore by ZTree's Sh/Ctrl-Backspace"
echo "ok   Sh/Ctrl-Backspace from ZTree restores: ztr.flg holds '0'"
close_viewer "$vdir"
