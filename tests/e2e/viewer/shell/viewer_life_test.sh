# The real Ovra.exe under Wine, from a clean folder: the files a first start makes, a second viewer
# refused, the settings a close leaves, a short Ovra.ini refused, the viewer closing itself when its
# watchdog is gone, and the watchdog killing a viewer stuck in a risky call and starting it again.
source "$(dirname "$0")/../../lib.sh"

[ -n "${DISPLAY:-}" ] || fail "the viewer needs an X display (DISPLAY is not set)"
dir=$(new_workdir)
trap 'kill_folder_processes "$dir"' EXIT

# The Windows process id stored in the heartbeat record.
heartbeat_pid() { od -An -tu4 -j4 -N4 "$dir/Ovra.wdw" | tr -d ' '; }
size_of_is() { [ "$(stat -c %s "$1" 2> /dev/null)" = "$2" ]; }
has_watchdog() { [ -n "$(watchdog_pids_of "$dir")" ]; }

# First start: the lock, the heartbeat, its own zbar.dat, both companions, nothing else. The window
# is shown after all of them are made.
start_viewer "$dir"
viewer_job=$VIEWER_JOB
wait_until 10 has_watchdog || fail "the watchdog does not run"
expect_eq "$(od -An -tx1 "$dir/Ovra.flg" | tr -d ' ')" "00" "Ovra.flg"
wait_until 10 size_of_is "$dir/Ovra.wdw" 16 || fail "heartbeat size: $(stat -c %s "$dir/Ovra.wdw")"
wait_until 10 size_of_is "$dir/zbar.dat" 29 || fail "the viewer's own zbar.dat: $(stat -c %s "$dir/zbar.dat") bytes"
expect_eq "$(head -c 4 "$dir/Ovra.wdw")" "WN0=" "heartbeat head"
expect_eq "$(tail -c 4 "$dir/Ovra.wdw" | od -An -tx1 | tr -d ' ')" "433a5c00" "heartbeat path C:\\"
cmp -s "$dir/Ovwd.exe" "$OVRA_BIN/Ovwd.exe" || fail "Ovwd.exe is not the watchdog program"
cmp -s "$dir/Ovsd.exe" "$OVRA_BIN/Ovsd.exe" || fail "Ovsd.exe is not the sound player"
[ ! -e "$dir/Ovra.ini" ] && [ ! -e "$dir/fail.dat" ] || fail "unexpected Ovra.ini or fail.dat"
echo "ok   first start"

# A second viewer in the same folder ends at once and leaves the first one's files alone.
before=$(od -An -tx1 "$dir/Ovra.wdw")
second=0
(cd "$dir" && wine_quiet "$dir/Ovra.exe") || second=$?
expect_eq "$(cat "$dir/fail.dat")" $'Qbsy\r' "fail.dat of the second viewer"
expect_eq "$(od -An -tx1 "$dir/Ovra.wdw")" "$before" "heartbeat after the second start"
kill -0 "$viewer_job" 2> /dev/null || fail "the first viewer ended"
echo "ok   second viewer refused"

# Without its watchdog the viewer closes itself and leaves exactly its 32 settings bytes.
kill_watchdog_of "$dir"
wait_gone "$viewer_job" 30 || fail "the viewer did not end without its watchdog"
expect_eq "$(od -An -tx1 "$dir/Ovra.ini" | tr -d ' \n')" \
  "d60100004b002800d601000064002800$(printf 'Vm0512o!--000000' | od -An -tx1 | tr -d ' \n')" "Ovra.ini"
for gone in Ovra.wdw Ovra.flg Ovsd.exe Ovwd.exe; do
  [ ! -e "$dir/$gone" ] || fail "$gone is still there after the close"
done
echo "ok   closes itself without its watchdog, leaving the settings"

# Stuck in a risky call: the watchdog kills the viewer and starts it again from Ovra.ini.
rm -f "$dir/fail.dat"
start_viewer "$dir" /ns
viewer_job=$VIEWER_JOB
stored_line() { stored=$(tail -c +33 "$dir/Ovra.ini" | tr -d '\0'); [ -n "$stored" ]; }
wait_until 10 stored_line || fail "no command line stored in Ovra.ini"
[[ "$stored" == *'Ovra.exe" /ns' || "$stored" == *'Ovra.exe /ns' ]] || fail "stored command line: $stored"
first_pid=$(heartbeat_pid)
printf '1' | dd of="$dir/Ovra.wdw" bs=1 seek=2 conv=notrunc status=none
restarted() { [ -e "$dir/Ovra.wdw" ] && [ "$(heartbeat_pid)" != "$first_pid" ]; }
wait_until 30 restarted || fail "the viewer was not restarted"
wait_gone "$viewer_job" 30 || fail "the killed viewer still runs"  # its Wine process
# The restarted viewer (started by the watchdog, by its Windows path) shows its window.
wait_until 30 window_of "$dir" Ovra.exe > /dev/null || fail "the restarted viewer shows no window"
expect_eq "$(head -c 4 "$dir/Ovra.wdw")" "WN0=" "heartbeat of the restarted viewer"
wait_until 10 has_watchdog || fail "the restarted viewer has no watchdog"
echo "ok   killed when stuck and restarted"
close_viewer "$dir"
[ ! -e "$dir/Ovra.wdw" ] || fail "the restarted viewer did not close"

# A settings file of 31 bytes is refused with "bini" and deleted.
head -c 31 /dev/zero > "$dir/Ovra.ini"
(cd "$dir" && wine_quiet "$dir/Ovra.exe") || true
expect_eq "$(cat "$dir/fail.dat")" $'bini\r' "fail.dat with a short Ovra.ini"
[ ! -e "$dir/Ovra.ini" ] || fail "the short Ovra.ini was not deleted"
echo "ok   short Ovra.ini refused and deleted"
