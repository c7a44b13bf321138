# Records of the ZTree stand-in that the viewer answers on its own screen, under Wine: "y" (ZTree's
# list of the Y commands) opens the "Transformations:" page, whose cells show exactly what
# ovra_screenshot renders for that page; a "~" F4 (ZTree's Alt-F4) closes the viewer while its
# data entry line, opened by a "^" Sh/Ctrl-\ from the stand-in, is open and taking keys.
source "$(dirname "$0")/../../lib.sh"

needs_renderer
repo="$(dirname "$0")/../../../.."
dir=$(new_workdir)
trap 'kill_folder_processes "$dir"' EXIT
cp "$OVRA_BIN/Ovra.exe" "$repo/viewer/resources/Ovra.ovf" "$dir/"
# Settings without the Beginners page: 75 x 40 cells of 5 x 12, the work area empty.
printf '\xd6\x01\x00\x00\x4b\x00\x28\x00\xd6\x01\x00\x00\x64\x00\x28\x00Vm0512o!s-115200' > "$dir/Ovra.ini"
mkdir "$dir/render"
cp "$dir/Ovra.ini" "$dir/Ovra.ovf" "$dir/render/"

# The cells of "Transformations:": 46 x 9 from column 2 and row 3 (a cell's left edge is at pixel
# 9 + 5 x column, its top at 8 + 12 x row).
page=230x108+19+44
"$OVRA_SCREENSHOT" "$dir/render" "$dir/transformations.ppm" --page "Transformations:" || fail "ovra_screenshot failed"
region_of "$dir/transformations.ppm" "$page" "$dir/transformations.png"
# The two bottom rows, and the cells of the entry's text.
bottom=393x24+0+464
text_cells=10x12+19+476

# The viewer follows the stand-in's zbar.dat in their folder (remote mode); the stand-in's window
# lies below the viewer's, so that the captures see only the viewer.
start_viewer "$dir" /rmZZ
start_stand_in "$dir" "place 0 520 400 300"
stand_in "$dir" ylist
wait_until 10 region_matches "$dir" "$page" "$dir/transformations.png" "$dir/page.png" ||
  fail "ZTree's \"y\" did not open \"Transformations:\" (page.png against transformations.png in $dir)"
echo "ok   ZTree's \"y\" opens the \"Transformations:\" page"

# A click below the page gives the viewer the keys; the stand-in's Sh/Ctrl-\ opens the View File
# entry over the bottom rows; once Home and Ctrl-Tab clear it, it takes keys.
xdotool mousemove --window "$VIEWER_WINDOW" 200 400 click 1
window_region "$dir" "$bottom" "$dir/bottom-before.png"
stand_in "$dir" "key 0xDC"
wait_until 10 region_differs "$dir" "$bottom" "$dir/bottom-before.png" "$dir/bottom.png" ||
  fail "the stand-in's Sh/Ctrl-\\ opened no entry line"
region_of "$dir/window.png" "$text_cells" "$dir/prefilled.png"
wait_until 10 entry_cleared "$dir" "$text_cells" "$dir/prefilled.png" || fail "the entry line took no keys"
stand_in "$dir" "altkey 0x73"
wait_gone "$VIEWER_JOB" 10 || fail "a \"~\" F4 from the stand-in did not close the viewer while its entry was open"
echo "ok   a \"~\" F4 from ZTree closes the viewer while a data entry is open"
stand_in "$dir" exit
wait_gone "$STAND_IN_JOB" || fail "the stand-in did not end"
