# The real Ovra.exe follows the records that the stand-in ztw.exe writes into its zbar.dat (remote
# mode, /rmZZ: no ZTree window is needed) and shows each file: a small text, a binary file as a
# dump, a text larger than the file window paged down and switched to Hex by Sh/Ctrl keys passed by
# the stand-in, the same key pressed in the viewer itself, and a growing log under auto-refresh.
# Each time its window must be, pixel for pixel, the frame ovra_screenshot renders natively from
# the same folder and the same records, and show the file's text (or the Dump view's letters) as
# drawn here from the font file.
source "$(dirname "$0")/../../lib.sh"

needs_renderer
dir=$(new_workdir shows-files)
trap 'kill_folder_processes "$dir"' EXIT
folder="$(winpath "$dir")\\"

printf 'A small text file\r\n\tindented by a tab\r\nthe last line has no end' > "$dir/notes.txt"
head -c 3000 /dev/urandom > "$dir/rand0.bin"
for ((i = 0; i < 40000; i++)); do printf 'line %06d of a text larger than the file window\n' "$i"; done > "$dir/large.txt"
printf 'first entry of the log\n' > "$dir/grow1.log"
# The built-in settings with the Beginners page deactivated ('s' at byte 24): the work area shows
# the whole file.
printf '\xd6\x01\x00\x00\x4b\x00\x28\x00\xd6\x01\x00\x00\x64\x00\x28\x00Vm0512o!s-115200' > "$dir/Ovra.ini"

start_viewer "$dir" /rmZZ
# The stand-in's window must not lie over the viewer's, whose pixels are read from the screen: the
# viewer leaves the top of the Z order when neither it nor ZTree has the focus. The stand-in moves
# its own window, so that Wine's idea of its place is the X window's.
start_stand_in "$dir"
stand_in "$dir" "place 0 600 640 400"
ztw=$(window_of "$dir" ztw.exe) || fail "no window of the stand-in"

# The names have the same length, so every record has the same length: the stand-in writes a record
# and then cuts the file after it, and a poll between the two would see a torn record and drop it
# (as it must: ZTree's next record brings the bar's position again).
records=()
# ztw COMMAND: the stand-in runs it; the record it wrote joins the records the renderer replays.
ztw() {
  stand_in "$dir" "$1"
  cp "$dir/ztw.rec" "$dir/record-${#records[@]}.bin"
  records+=(--record "$dir/record-${#records[@]}.bin")
}

# expect LABEL: the window equals the native rendering of the folder after the records so far.
expect() {
  mkdir -p "$dir/render-$1"
  cp "$dir"/*.txt "$dir"/*.log "$dir/rand0.bin" "$dir/Ovra.ovf" "$dir/Ovra.ini" "$dir/render-$1/"
  "$OVRA_SCREENSHOT" "$dir/render-$1" "$dir/expected-$1.ppm" --at "$folder" --args /rmZZ "${records[@]}" ||
    fail "$1: ovra_screenshot failed"
  expect_window_as "$dir/expected-$1.ppm" "$1"
}

# shows ROW COLUMN COLOR TEXT: the last capture shows TEXT from cell (ROW, COLUMN); work-area text
# is yellow (#FFE150), the lines of the inactive window gray (#828282).
shows() { expect_text "$dir/window.png" "$@"; }

ztw "show ${folder}notes.txt"
expect text
shows 3 0 FFE150 "A small text file"
shows 4 8 FFE150 "indented by a tab"
shows 5 0 FFE150 "the last line has no end"
ztw "show ${folder}rand0.bin"
expect dump
shows 0 12 828282 $'View\xc4DH'
ztw "show ${folder}large.txt"
expect large-text
shows 3 0 FFE150 "line 000000 of a text larger than the file window"
shows 37 0 FFE150 "line 000034 of a text larger than the file window"
# Sh/Ctrl-PgDn twice and Sh/Ctrl-H passed by ZTree: the Hex view keeps the top line's first byte.
ztw "key 0x22"
ztw "key 0x22"
ztw "key H"
expect large-text-hex
# The same kind of command pressed in the viewer itself: Sh/Ctrl-A shows the text again at the
# same place. The renderer replays it as the same key passed by ZTree (both run the same code);
# the stand-in writes that record only after the window was captured, and a second A changes
# nothing in the real viewer. The work areas must agree (the top line tells where a key came from).
cp "$dir/expected-large-text-hex.ppm" "$dir/before-local-key.ppm"
# Typing reaches the window that has the focus: the stand-in has it, as ZTree would, until a click.
# The key is pressed again until the work area changes: it reaches the viewer only once the click
# has given it the focus, and a second Sh/Ctrl-A changes nothing.
work_area=393x420+0+44  # below the three top lines and above the two bottom lines, font 5 x 12
convert "$dir/before-local-key.ppm" -crop "$work_area" "$dir/before-work-area.png"
xdotool mousemove --window "$VIEWER_WINDOW" 200 200 click 1
changed() {
  import -window "$VIEWER_WINDOW" "$dir/local-key.png" 2> /dev/null &&
    convert "$dir/local-key.png" -crop "$work_area" "$dir/local-key-work-area.png" &&
    ! compare -metric AE "$dir/before-work-area.png" "$dir/local-key-work-area.png" /dev/null > /dev/null 2>&1
}
press_until_changed() { xdotool key --window "$VIEWER_WINDOW" shift+ctrl+a && wait_until 1 changed; }
wait_until 15 press_until_changed || fail "Sh/Ctrl-A pressed in the viewer changed nothing"
xdotool mousemove --window "$ztw" 20 20 click 1 mousemove 1000 1000
ztw "key A"
expect large-text-again
convert "$dir/expected-large-text-again.ppm" -crop "$work_area" "$dir/expected-work-area.png"
compare -metric AE "$dir/expected-work-area.png" "$dir/local-key-work-area.png" /dev/null > /dev/null 2>&1 ||
  fail "Sh/Ctrl-A pressed in the viewer did not show what the same key from ZTree shows"
echo "ok   Sh/Ctrl-A pressed in the viewer acts as the key passed by ZTree"

# Auto-refresh (Sh/Ctrl-3) on a log that grows: the viewer shows the new lines by itself.
ztw "show ${folder}grow1.log"
ztw "key 3"
expect log-auto-refresh
shows 3 0 FFE150 "first entry of the log"
for ((i = 2; i <= 12; i++)); do printf 'entry %d, written while the viewer watches\n' "$i"; done >> "$dir/grow1.log"
expect log-grown
shows 14 0 FFE150 "entry 12, written while the viewer watches"

close_viewer "$dir"
