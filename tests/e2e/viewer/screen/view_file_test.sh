# A path typed into the View File entry under Wine: Sh/Ctrl-\ opens the line on the bottom rows,
# the typed path replaces "C:\", Enter shows that file as if ZTree had highlighted it: the work
# area is, pixel for pixel, what ovra_screenshot renders natively for the record the viewer wrote,
# and shows the file's lines as drawn here from the font file.
source "$(dirname "$0")/../../lib.sh"

needs_renderer
repo="$(dirname "$0")/../../../.."
dir=$(new_workdir view-file)
trap 'kill_folder_processes "$dir"' EXIT
folder="$(winpath "$dir")\\"
cp "$OVRA_BIN/Ovra.exe" "$repo/viewer/resources/Ovra.ovf" "$dir/"
printf 'Shown by the path typed into View File\r\nits second line\r\n' > "$dir/typed.txt"
# Settings without the Beginners page: ending the entry closes the help pane (the renderer types
# nothing), so no help page may be open before it.
printf '\xd6\x01\x00\x00\x4b\x00\x28\x00\xd6\x01\x00\x00\x64\x00\x28\x00Vm0512o!s-115200' > "$dir/Ovra.ini"

# The bottom two rows and the work area of the first-start window (75 x 40 cells of 5 x 12), as
# rendered for the active window (the click that gives the viewer the keys activates it).
bottom=393x24+0+464
work_area=393x420+0+44
# region_of IMAGE GEOMETRY OUT

mkdir "$dir/render-start"
cp "$dir/Ovra.ini" "$dir/Ovra.ovf" "$dir/typed.txt" "$dir/render-start/"
"$OVRA_SCREENSHOT" "$dir/render-start" "$dir/start.ppm" --active --at "$folder" --args /rmZZ || fail "ovra_screenshot failed"
region_of "$dir/start.ppm" "$bottom" "$dir/start-bottom.png"

start_viewer "$dir" /rmZZ
xdotool mousemove --window "$VIEWER_WINDOW" 200 200 click 1
# The window shows its bottom lines as rendered, then the entry line over them.
wait_until 20 region_matches "$dir" "$bottom" "$dir/start-bottom.png" "$dir/bottom.png" ||
  fail "the bottom lines never showed as rendered"
xdotool key --window "$VIEWER_WINDOW" ctrl+shift+backslash
wait_until 20 region_differs "$dir" "$bottom" "$dir/start-bottom.png" "$dir/bottom.png" ||
  fail "Sh/Ctrl-\\ opened no entry line"
echo "ok   Sh/Ctrl-\\ opens the View File entry"

# Home and Ctrl-Tab clear "C:\" (the cells of ":\" empty out).
text_cells=10x12+19+476
region_of "$dir/window.png" "$text_cells" "$dir/prefilled.png"
wait_until 10 entry_cleared "$dir" "$text_cells" "$dir/prefilled.png" || fail "Home and Ctrl-Tab did not clear the entry"
# The path as keys pressed on the window, with Shift pressed as a key of its own where needed.
path="${folder}typed.txt" keys=()
for ((i = 0; i < ${#path}; i++)); do
  c=${path:i:1}
  case "$c" in
    [a-z0-9]) keys+=("$c") ;;
    [A-Z]) keys+=("shift+${c,,}") ;;
    '\') keys+=(backslash) ;;
    :) keys+=(shift+semicolon) ;;
    .) keys+=(period) ;;
    _) keys+=(shift+minus) ;;
    -) keys+=(minus) ;;
    *) fail "no key for '$c' in $path" ;;
  esac
done
xdotool key --window "$VIEWER_WINDOW" --delay 20 "${keys[@]}" Return
wait_until 10 grep -q 'typed\.txt' "$dir/zbar.dat" || fail "the typed path did not reach zbar.dat"

mkdir "$dir/render-typed"
cp "$dir/Ovra.ini" "$dir/Ovra.ovf" "$dir/typed.txt" "$dir/render-typed/"
cp "$dir/zbar.dat" "$dir/typed-record.bin"
"$OVRA_SCREENSHOT" "$dir/render-typed" "$dir/typed.ppm" --active --at "$folder" --args /rmZZ --record "$dir/typed-record.bin" ||
  fail "ovra_screenshot failed"
region_of "$dir/typed.ppm" "$work_area" "$dir/typed-work-area.png"
wait_until 20 region_matches "$dir" "$work_area" "$dir/typed-work-area.png" "$dir/work-area.png" ||
  fail "the typed file is not shown (work-area.png against typed-work-area.png in $dir)"
expect_text "$dir/window.png" 3 0 FFE150 "Shown by the path typed into View File"
expect_text "$dir/window.png" 4 0 FFE150 "its second line"
echo "ok   the typed path is shown as ZTree's selection would be"
close_viewer "$dir"
