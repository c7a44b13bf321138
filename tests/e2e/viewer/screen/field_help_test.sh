# The mouse on the control lines and the menus of the real viewer under Wine. A menu opened by its
# title closes when the pointer leaves the window; a right click on each field of the control lines
# opens the page that explains it, the work area showing, pixel for pixel, what ovra_screenshot
# renders with that page open, and its title, drawn here from the font file, on the pane's title
# bar; "Bigger Font" chosen by the mouse in the View menu grows the window.
source "$(dirname "$0")/../../lib.sh"

needs_renderer
repo="$(dirname "$0")/../../../.."
dir=$(new_workdir field-help)
trap 'kill_folder_processes "$dir"' EXIT
cp "$OVRA_BIN/Ovra.exe" "$repo/viewer/resources/Ovra.ovf" "$dir/"
# Settings without the Beginners page: 75 x 40 cells of 5 x 12, an empty work area.
printf '\xd6\x01\x00\x00\x4b\x00\x28\x00\xd6\x01\x00\x00\x64\x00\x28\x00Vm0512o!s-115200' > "$dir/Ovra.ini"
mkdir "$dir/render"
cp "$dir/Ovra.ini" "$dir/Ovra.ovf" "$dir/render/"

work_area=393x420+0+44  # below the three top lines and above the two bottom lines
# The window pixel in the middle of cell (row, column).
x_of() { echo $((9 + $1 * 5 + 2)); }
y_of() { echo $((8 + $1 * 12 + 6)); }
work_area_is() {
  window_region "$dir" "$work_area" "$dir/work-area.png" &&
    compare -metric AE "$1" "$dir/work-area.png" /dev/null > /dev/null 2>&1
}
work_area_is_not() { ! work_area_is "$1"; }
# expected NAME [PAGE TITLE...]: the work area rendered with those pages open, as NAME.png.
expected() {
  local name=$1 page options=()
  shift
  for page in "$@"; do options+=(--page "$page"); done
  "$OVRA_SCREENSHOT" "$dir/render" "$dir/$name.ppm" "${options[@]}" || fail "$name: ovra_screenshot failed"
  convert "$dir/$name.ppm" -crop "$work_area" +repage "$dir/$name.png"
}

start_viewer "$dir"
expected plain
wait_until 10 work_area_is "$dir/plain.png" || fail "the empty work area is not as rendered (window.png, plain.ppm in $dir)"

# The Help menu opens on the press on its title and stays open over the window; the pointer
# leaving the window closes it.
xdotool mousemove --window "$VIEWER_WINDOW" "$(x_of 21)" "$(y_of 2)" click 1
wait_until 10 work_area_is_not "$dir/plain.png" || fail "a click on \"Help\" opened no menu"
xdotool mousemove 1270 1010
wait_until 10 work_area_is "$dir/plain.png" || fail "the menu stayed open with the pointer outside the window"
echo "ok   the open menu closes when the pointer leaves the window"

# Right clicks: the field's cell (row, column; 75 x 40 cells) or a window pixel ("@x,y") and the
# page it opens. Neighbours open different pages, so each click must change the work area.
fields=(
  "0 2|About Ovra:"
  "0 6|Sync Status:"
  "0 8|Focus Redirection:"
  "0 13|Display Mode:"
  "0 17|File Nature:"
  "0 18|View type:"
  "0 22|Dimensions:"
  "0 50|Drag, Minimize & Close:"
  "0 59|Auxiliary Counter:"
  "0 66|New Version:"
  "1 5|Selected File:"
  "1 70|File Format information:"
  "0 70|Drag, Minimize & Close:"
  "2 3|The Program Menus:"
  "2 60|Mouse coordinates:"
  "2 66|Keyboard Locks:"
  "2 69|Keyboard Status:"
  "2 73|Last key pressed:"
  "@389,134|Page Scroll:"
  "38 2|Zoom/CharSet:"
  "38 7|Graphic format:"
  "38 15|Output Filename:"
  "38 65|Cyclic Redundancy Check:"
  "39 67|Search Hits:"
  "@385,484|Window Resize:"
)
for field in "${fields[@]}"; do
  place=${field%%|*} page=${field#*|}
  if [ "${place:0:1}" = @ ]; then
    x=${place:1} && x=${x%,*} y=${place#*,}
  else
    x=$(x_of "${place#* }") y=$(y_of "${place% *}")
  fi
  name=page-${page//[^A-Za-z0-9]/_}
  expected "$name" "$page"
  xdotool mousemove --window "$VIEWER_WINDOW" "$x" "$y" click 3
  wait_until 10 work_area_is "$dir/$name.png" ||
    fail "a right click at $x,$y did not open \"$page\" ($name.png against work-area.png in $dir)"
  expect_text "$dir/window.png" any "" 000000 "$page" 0512 ansi  # help text: black
done
echo "ok   a right click on each of ${#fields[@]} fields opens its page"
# The note cell's page is a Warn page: it opens under the help page of the last field.
expected note "Window Resize:" "Writing Ovra:"
xdotool mousemove --window "$VIEWER_WINDOW" "$(x_of 72)" "$(y_of 39)" click 3
wait_until 10 work_area_is "$dir/note.png" || fail "a right click on the note cell did not open \"Writing Ovra:\""
echo "ok   a right click on the note cell opens \"Writing Ovra:\" under the help page"

# "Bigger Font" of the View menu (item 13, screen row 15), chosen by the mouse: the release over
# it runs it, and the window grows to the 6 x 9 font.
geometry_before=$(geometry "$VIEWER_WINDOW")
xdotool mousemove --window "$VIEWER_WINDOW" "$(x_of 9)" "$(y_of 2)" click 1
wait_until 10 work_area_is_not "$dir/note.png" || fail "a click on \"View\" opened no menu"
xdotool mousemove --window "$VIEWER_WINDOW" "$(x_of 10)" "$(y_of 15)" click 1
wait_geometry "$VIEWER_WINDOW" "${geometry_before% *} 468x374" "\"Bigger Font\" chosen by the mouse"
echo "ok   a menu item chosen by the mouse acts"
close_viewer "$dir"
