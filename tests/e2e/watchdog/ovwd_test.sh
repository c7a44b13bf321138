# Ovwd.exe under Wine, guarding a stand-in viewer (viewer_stand_in.exe copied in as Ovra.exe, as
# the viewer writes Ovwd.exe beside itself): a viewer busy too long is killed, its lock removed,
# its damaged picture renamed and the viewer started again with its stored command line; the
# watchdog ends by itself when the heartbeat goes, and at once without one.
source "$(dirname "$0")/../lib.sh"

# Whatever happens, nothing started from this test's folders keeps running (nor a private Xvfb).
xvfb=
cleanup() {
  local dir
  for dir in "$OVRA_E2E_WORK"/ovwd_test-*/; do kill_folder_processes "$dir"; done
  [ -z "$xvfb" ] || kill "$xvfb" 2> /dev/null || true
}
trap cleanup EXIT

# The watchdog's hidden window needs a display: use the one given, or a private Xvfb.
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  wait_for_file "/tmp/.X11-unix/X$n" 10 || fail "Xvfb did not start on :$n"
  export DISPLAY=":$n"
fi

# The settings record of a first start (32 bytes), before the stored command line.
SETTINGS='\xd6\x01\x00\x00K\x00(\x00\xd6\x01\x00\x00d\x00(\x00VM0512o#--115200'

# A 32-bit value as four little-endian printf escapes.
le32() {
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}

# write_heartbeat FILE STATUS RENAME-MODE PROCESS-ID TICKS PATH: the record the viewer writes.
write_heartbeat() {
  { printf "WN%s%s$(le32 "$4")$(le32 "$5")" "$2" "$3"; printf '%s\0' "$6"; } > "$1"
}

# A test folder holding the watchdog and the stand-in viewer.
new_viewer_folder() {
  local dir
  dir=$(new_workdir "$1")
  cp "$OVRA_BIN/Ovwd.exe" "$dir/Ovwd.exe"
  cp "$OVRA_E2E_BIN/viewer_stand_in.exe" "$dir/Ovra.exe"
  echo "$dir"
}

# Starts a program of FOLDER in the background with FOLDER as its current directory; sets $started.
start_in() {
  local dir=$1
  shift
  (cd "$dir" && exec "$WINE64" "$@" < /dev/null >> "$WINE_LOG" 2>&1) &
  started=$!
}

# Runs Ovwd.exe of FOLDER in the foreground, for at most 20 s; returns its exit code.
run_watchdog_in() {
  (cd "$1" && exec timeout 20 "$WINE64" Ovwd.exe < /dev/null >> "$WINE_LOG" 2>&1)
}

# Waits up to SECONDS (30) for FILE to hold at least N complete lines.
has_lines() { [ -e "$1" ] && [ "$(wc -l < "$1")" -ge "$2" ]; }
wait_for_lines() { wait_until "${3:-30}" has_lines "$1" "$2"; }

# Field N (1: process id, 2: tick count) or the command line (3) of start number LINE.
start_field() {
  sed -n "${2}p" "$1/started.txt" | if [ "$3" = 3 ]; then cut -d' ' -f3-; else cut -d' ' -f"$3"; fi
}

stop_viewers() {
  : > "$1/stop.flag"
}

# window_made PID: the program of host process PID has made a window (an X window, shown or not).
window_made() { [ -n "$(xdotool search --pid "$1" 2> /dev/null | head -n 1)" ]; }
window_made_or_ended() { window_made "$1" || ended "$1"; }

# Wine makes its desktop for the first window of a session; one begun while no display was
# reachable (the prefix fixture runs without one) refuses windows until it has gone. Ovwd with an
# idle heartbeat makes its window and stays up, or ends when it cannot: retry until it can.
wait_for_window_driver() {
  local dir i
  dir=$(new_viewer_folder display-probe)
  for ((i = 0; i < 20; i++)); do
    write_heartbeat "$dir/Ovra.wdw" 0 = 0 0 'C:\'
    start_in "$dir" Ovwd.exe
    wait_until 20 window_made_or_ended "$started" || fail "the display probe neither made a window nor ended"
    if window_made "$started"; then
      rm "$dir/Ovra.wdw"
      wait "$started"
      return 0
    fi
    wait "$started" || true
  done
  fail "no window can be made on display $DISPLAY"
}

# --- No heartbeat, or one shorter than 16 bytes: the watchdog ends at once. ---
dir=$(new_viewer_folder no-heartbeat)
run_watchdog_in "$dir" || fail "Ovwd without a heartbeat did not end with 0"
printf 'WN0=\0\0\0\0\0\0\0\0\0\0\0' > "$dir/Ovra.wdw"
run_watchdog_in "$dir" || fail "Ovwd with a 15-byte heartbeat did not end with 0"
echo "ok   ends at once without a heartbeat of 16 bytes"

wait_for_window_driver

# --- A viewer that stays busy is killed and restarted. ---
dir=$(new_viewer_folder kill)
start_in "$dir" Ovra.exe /first
first_viewer=$started
wait_for_lines "$dir/started.txt" 1 || fail "the stand-in viewer did not start"
viewer_id=$(start_field "$dir" 1 1)
viewer_ticks=$(start_field "$dir" 1 2)
mkdir "$dir/pics.d"
picture="$dir/pics.d/Grüße ★.jpg"
printf 'not really a picture' > "$picture"
: > "$dir/Ovra.flg"
stored="\"$(winpath "$dir")\\Ovra.exe\" /ir /zdC:\\ztree\\"
{ printf "$SETTINGS"; printf '%s\0' "$stored"; } > "$dir/Ovra.ini"
write_heartbeat "$dir/Ovra.wdw" 1 - "$viewer_id" "$viewer_ticks" "$(winpath "$picture")"
start_in "$dir" Ovwd.exe
watchdog=$started
# Rename mode '-' on NT: 31 checks of 200 ms, then the restart.
wait_for_lines "$dir/started.txt" 2 30 || fail "the viewer was not started again"
wait_gone "$first_viewer" 20 || fail "the busy viewer still runs"
wait_gone "$watchdog" 20 || fail "the watchdog did not end after the restart"
wait "$watchdog" || fail "the watchdog ended with a code other than 0"
[ ! -e "$dir/Ovra.flg" ] || fail "Ovra.flg was not deleted"
[ -e "$dir/pics.d/Grüße ★.º.jpg" ] && [ ! -e "$picture" ] ||
  fail "the picture was not marked as damaged: $(ls "$dir/pics.d")"
expect_eq "$(start_field "$dir" 2 3)" "$stored" "command line of the restarted viewer"
[ "$(start_field "$dir" 2 1)" != "$viewer_id" ] || fail "the restarted viewer has the old process id"
stop_viewers "$dir"
echo "ok   busy viewer killed, lock deleted, picture marked, viewer restarted with its command line"

# --- The watchdog leaves an idle viewer alone, and ends when the heartbeat is deleted. ---
# The idle viewer is judged once a second watchdog, started after the first and guarding a viewer
# busy since its start (same system and rename mode), has killed that one: by then the first
# watchdog too has run its checks past that limit (more than 20 checks and 4 s).
dir=$(new_viewer_folder heartbeat-deleted)
busy_dir=$(new_viewer_folder busy-beside)
start_in "$dir" Ovra.exe
viewer=$started
start_in "$busy_dir" Ovra.exe
busy_viewer=$started
wait_for_lines "$dir/started.txt" 1 || fail "the stand-in viewer did not start"
wait_for_lines "$busy_dir/started.txt" 1 || fail "the busy stand-in viewer did not start"
write_heartbeat "$dir/Ovra.wdw" 0 = "$(start_field "$dir" 1 1)" "$(start_field "$dir" 1 2)" 'C:\'
write_heartbeat "$busy_dir/Ovra.wdw" 1 = "$(start_field "$busy_dir" 1 1)" "$(start_field "$busy_dir" 1 2)" 'C:\'
start_in "$dir" Ovwd.exe
watchdog=$started
wait_until 20 window_made "$watchdog" || fail "the watchdog did not keep running beside an idle viewer"
start_in "$busy_dir" Ovwd.exe
busy_watchdog=$started
wait_gone "$busy_viewer" 30 || fail "the watchdog beside did not kill its busy viewer"
wait_gone "$busy_watchdog" 20 || fail "the watchdog beside did not end after its kill"
running "$watchdog" || fail "the idle viewer's watchdog ended while its heartbeat was there"
running "$viewer" || fail "the idle viewer was ended"
rm "$dir/Ovra.wdw"
wait_gone "$watchdog" 10 || fail "the watchdog still runs 10 s after the heartbeat was deleted"
kill -0 "$viewer" 2> /dev/null || fail "the idle viewer was ended"
expect_eq "$(wc -l < "$dir/started.txt")" 1 "viewer starts"
stop_viewers "$dir"
wait "$viewer"
echo "ok   ends when the heartbeat is deleted, idle viewer untouched"
