# The real Ovra.exe follows the records that the stand-in ztw.exe writes into its zbar.dat (remote
# mode, /rmZZ: no ZTree window is needed) and shows each file: a small text, a binary file as a
# dump, and a text larger than the file window. Each time its window must be, pixel for pixel, the
# frame ovra_screenshot renders natively from the same folder and the same record.
source "$(dirname "$0")/../../lib.sh"

[ -n "${DISPLAY:-}" ] || fail "the viewer needs an X display (DISPLAY is not set)"
[ -x "${OVRA_SCREENSHOT:-}" ] || fail "no native ovra_screenshot at '${OVRA_SCREENSHOT:-}': build the native tree first"
repo="$(dirname "$0")/../../../.."
dir=$(new_workdir shows-files)
trap 'kill_folder_processes "$dir"' EXIT
folder="$(winpath "$dir")\\"

cp "$OVRA_BIN/Ovra.exe" "$repo/viewer/resources/Ovra.ovf" "$OVRA_E2E_BIN/ztw.exe" "$dir/"
printf 'A small text file\r\n\tindented by a tab\r\nthe last line has no end' > "$dir/notes.txt"
head -c 3000 /dev/urandom > "$dir/random.bin"
for ((i = 0; i < 40000; i++)); do printf 'line %06d of a text larger than the file window\n' "$i"; done > "$dir/large.txt"

start_viewer "$dir" /rmZZ
wine_quiet "$dir/ztw.exe" < /dev/null > /dev/null 2>&1 &
# The stand-in's window must not lie over the viewer's, whose pixels are read from the screen.
for ((i = 0; i < 300; i++)); do
  ztw=$(xdotool search --onlyvisible --name 'ZTreeWin stand-in' 2> /dev/null | tail -n 1) && [ -n "$ztw" ] && break
  sleep 0.1
done
[ -n "$ztw" ] || fail "no window of the stand-in"
xdotool windowmove "$ztw" 0 600

# show NAME LABEL: the stand-in's bar moves onto NAME; the window must show it as rendered natively.
show() {
  local i
  printf 'show %s%s\n' "$folder" "$1" > "$dir/ztw.next"
  mv "$dir/ztw.next" "$dir/ztw.cmd"
  for ((i = 0; i < 100; i++)); do [ -e "$dir/ztw.cmd" ] || break; sleep 0.1; done
  [ ! -e "$dir/ztw.cmd" ] || fail "$2: the stand-in did not take its command"
  cp "$dir/zbar.dat" "$dir/record-$2.bin"
  mkdir -p "$dir/render-$2"
  cp "$dir"/*.txt "$dir"/*.bin "$dir/Ovra.ovf" "$dir/render-$2/"
  "$OVRA_SCREENSHOT" "$dir/render-$2" "$dir/expected-$2.ppm" --at "$folder" --args /rmZZ \
    --record "$dir/record-$2.bin" || fail "$2: ovra_screenshot failed"
  expect_window_as "$dir/expected-$2.ppm" "$2"
}

show notes.txt text
show random.bin dump
show large.txt large-text

close_viewer "$dir"
