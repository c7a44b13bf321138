# The viewer and the ZTree stand-in under Wine: /zd keeps the viewer away from another folder; the
# claim holds ztr.flg and acknowledges ZTree's record; the link is lost (ztr.flg gone) when the
# stand-in closes; the viewer slides beside ZTree on the mode letter "v" and back on "n", and a
# record marked invalid is ignored; a second instance of the folder takes over when the first
# closes; /qz closes the viewer with ZTree, but not while frozen (and is off after that); in remote
# mode (/rm) a quit record with a bad checksum is ignored and a good one ends the viewer.
# Whatever must not happen is checked after an input that the viewer visibly answers (a claim, a
# key passed by the stand-in that changes the window's size) was answered.
source "$(dirname "$0")/../../lib.sh"
[ -n "${DISPLAY:-}" ] || fail "the viewer and the stand-in need an X display (DISPLAY is not set)"

zdir=$(new_workdir ztree)
odir=$(new_workdir other-ztree)
vdir=$(new_workdir viewer)
trap 'kill_folder_processes "$zdir"; kill_folder_processes "$odir"; kill_folder_processes "$vdir"' EXIT
zwin="$(winpath "$zdir")\\"
standin_exit() {  # FOLDER JOB [FILE]: asks a stand-in to end and waits for it
  stand_in "$1" --file "${3:-ztw.cmd}" exit
  wait_gone "$2" || fail "the stand-in in $1 did not end"
}
# claimed FOLDER: a new stand-in there, placed on top of the others (the search of this Windows
# version tries the first console window), is claimed by the running viewer: the answer that shows
# the viewer is alive and searching. The stand-in is left running, its job in STAND_IN_JOB.
claimed() {
  rm -f "$1/ztw.log"
  start_stand_in "$1" "place 0 0 800 600"
  # The stand-in takes its ZTree title after its first record, so the claim acknowledges that one.
  wait_until 20 grep -q "^seen seq=0000 window=$STAND_IN_WINDOW status=0x82 mode=n command=@" "$1/ztw.log" ||
    fail "the viewer did not claim the stand-in in $1"
  wait_for_file "$1/ztr.flg" 10 || fail "no ztr.flg in $1 after the claim"
}
# ticks_passed: the mouse goes over the claimed stand-in's window (at 0,0, left of the viewer) and
# away again, four times, and each time the viewer writes it into ztr.flg's first byte (step 10 of
# its tick, before the poll of zbar.dat and the foreground check): at least eight ticks ran.
mouse_byte_is() { [ "$(head -c 1 "$zdir/ztr.flg" 2> /dev/null)" = "$1" ]; }
ticks_passed() {
  local i
  for i in 1 2 3 4; do
    xdotool mousemove 100 100
    wait_until 5 mouse_byte_is 1 || fail "the mouse over ZTree's window is not in ztr.flg"
    xdotool mousemove 1270 1010
    wait_until 5 mouse_byte_is 0 || fail "the mouse away from ZTree's window is not in ztr.flg"
  done
}
size() { geometry "$VIEWER_WINDOW" | cut -d' ' -f2; }
size_is_not() { local now; now=$(size); [ -n "$now" ] && [[ " $* " != *" $now "* ]]; }
# wait_new_size LABEL SIZES...: the window takes a size other than SIZES; prints it.
wait_new_size() {
  local label=$1
  shift
  wait_until 10 size_is_not "$@" || fail "$label: the window kept its size $(size)"
  size
}

# /zd names another folder: the stand-in there is never claimed; one started later in the named
# folder is, so the viewer searched beside the first all along.
start_stand_in "$zdir"
a_job=$STAND_IN_JOB
start_viewer "$vdir" "/zd$(winpath "$odir")\\"
claimed "$odir"
[ ! -e "$zdir/ztr.flg" ] || fail "a viewer with /zd for another folder claimed the stand-in"
grep -q '^seen' "$zdir/ztw.log" && fail "a viewer with /zd for another folder wrote zbar.dat"
close_viewer "$vdir"
standin_exit "$odir" "$STAND_IN_JOB"
echo "ok   /zd refuses a ZTree of another folder"

# The claim: ztr.flg held, the record acknowledged with "@" and the sequence one lower.
start_viewer "$vdir"
wait_for_file "$zdir/ztr.flg" 10 || fail "no ztr.flg after the claim"
wait_for_log "$zdir" "seen seq=0000 window=$(sed -n 's/^start window=\([0-9A-F]*\) .*/\1/p' "$zdir/ztw.log") status=0x82 mode=n command=@"
zbar_locked "$zdir" || fail "ztr.flg is not held against a second viewer"
echo "ok   claimed: ztr.flg held, record acknowledged"

# Losing ZTree: the lock file goes; the viewer stays (no /qz) and claims the next stand-in.
standin_exit "$zdir" "$a_job"
wait_until 10 ended_file "$zdir/ztr.flg" || fail "ztr.flg is left after the stand-in closed"
claimed "$zdir"
running "$VIEWER_JOB" || fail "the viewer ended with the stand-in without /qz"
standin_exit "$zdir" "$STAND_IN_JOB"
close_viewer "$vdir"
echo "ok   the link is lost when the stand-in closes"

# Sliding: the stand-in's window under the viewer's right part. The viewer starts at x 470.
viewer_x() { geometry "$VIEWER_WINDOW" | sed 's/,.*//'; }
x_is() { [ "$(viewer_x)" = "$1" ]; }
wait_viewer_x() { wait_until 5 x_is "$1" || fail "$2: the viewer is at x $(viewer_x), not $1"; }
rm -f "$zdir/ztw.log"
start_stand_in "$zdir" "place 0 0 800 600"
a_job=$STAND_IN_JOB
a_window=$STAND_IN_WINDOW
start_viewer "$vdir" /qz
viewer=$VIEWER_JOB
wait_for_log "$zdir" "seen seq=0000 window=$a_window"
wait_viewer_x 470 "at the start"
# A record marked invalid ("-") is ignored, its mode letter "v" included: it stays in zbar.dat while
# the viewer shows it ran more ticks, each with its poll, than a slide takes.
window_bytes=$(printf '%02X %02X %02X %02X' $((16#${a_window:6:2})) $((16#${a_window:4:2})) $((16#${a_window:2:2})) $((16#${a_window:0:2})))
stand_in "$zdir" "raw 09 00 $window_bytes 2D 76 40 2D 44 01 00 00 00 00"
ticks_passed
wait_viewer_x 470 "after an invalid record in mode v"
stand_in "$zdir" "mode v"
wait_viewer_x 800 "ZTree viewing"
stand_in "$zdir" "mode n"
wait_viewer_x 470 "ZTree back in its file list"
echo "ok   slides clear of ZTree on v, back on n; an invalid record is ignored"

# A second instance of the folder: its records make it current (its Sh/Ctrl-[ is answered); when
# the first instance closes, the second takes over without a new claim (no acknowledgement, and
# /qz does not close the viewer: its next Sh/Ctrl-] is answered); when it closes too, the viewer
# closes with ZTree.
before=$(size)
start_stand_in "$zdir" "commands b.cmd" ";" "place 0 0 800 600"
b_job=$STAND_IN_JOB
stand_in "$zdir" --file b.cmd "key 0xDB"
smaller=$(wait_new_size "Sh/Ctrl-[ from the second instance" "$before")
seen_before=$(grep -c 'command=@' "$zdir/ztw.log")
standin_exit "$zdir" "$a_job"
ticks_passed
stand_in "$zdir" --file b.cmd "key 0xDD"
wait_new_size "Sh/Ctrl-] from the second instance after the first closed" "$smaller" > /dev/null
running "$viewer" || fail "the viewer closed although another instance of ZTree runs"
[ -e "$zdir/ztr.flg" ] || fail "ztr.flg went away although another instance of ZTree runs"
expect_eq "$(grep -c 'command=@' "$zdir/ztw.log")" "$seen_before" "acknowledgements after the first instance closed"
echo "ok   another instance of the folder takes over"
standin_exit "$zdir" "$b_job" b.cmd
wait_gone "$viewer" 10 || fail "/qz: the viewer did not close with ZTree"
[ ! -e "$zdir/ztr.flg" ] || fail "ztr.flg is left after the viewer closed"
echo "ok   /qz closes the viewer with ZTree"

# Frozen by Sh/Ctrl-F (passed by the stand-in and left in zbar.dat while ticks pass): the quit with
# ZTree is not honoured, and is off afterwards (the next ZTree's end leaves the viewer running
# too); each time the viewer shows it is still there by claiming the next stand-in.
rm -f "$zdir/ztw.log"
start_stand_in "$zdir" "place 0 0 800 600"
a_job=$STAND_IN_JOB
start_viewer "$vdir" /qz
wait_for_log "$zdir" "seen seq=0000 window=$STAND_IN_WINDOW"
stand_in "$zdir" "key F"
ticks_passed
standin_exit "$zdir" "$a_job"
wait_until 10 ended_file "$zdir/ztr.flg" || fail "ztr.flg is left after the stand-in closed"
claimed "$zdir"
running "$VIEWER_JOB" || fail "frozen: the viewer closed with ZTree"
standin_exit "$zdir" "$STAND_IN_JOB"
wait_until 10 ended_file "$zdir/ztr.flg" || fail "ztr.flg is left after the second stand-in closed"
claimed "$zdir"
running "$VIEWER_JOB" || fail "after a frozen quit: the viewer closed with the next ZTree"
standin_exit "$zdir" "$STAND_IN_JOB"
close_viewer "$vdir"
echo "ok   frozen: /qz does not close the viewer, and is off afterwards"

# Remote mode: zbar.dat of the /zd folder without any ZTree window; records are checked whole. A
# quit record whose checksum is wrong (sequence 0x7777) is not taken: the Sh/Ctrl-] after it is.
rm -f "$zdir/ztw.log" "$zdir/zbar.dat"
start_stand_in "$zdir" 'show C:\a.txt'
a_job=$STAND_IN_JOB
start_viewer "$vdir" /rmCC "/zd$zwin"
viewer=$VIEWER_JOB
before=$(size)
bad=$(printf '\x77\x77\x00\x00\x00\x00\x82nQ-F\x08\x01\x00\x00\x00\x00\x00\x00C:\\a.txt\x00\x00\x00\x12\x34\x77\x77' | od -An -tx1 | tr -d '\n')
stand_in "$zdir" "raw $bad"
stand_in "$zdir" "key 0xDD"
wait_new_size "remote mode: Sh/Ctrl-] after a bad quit record" "$before" > /dev/null
running "$viewer" || fail "remote mode: a quit record with a bad checksum ended the viewer"
stand_in "$zdir" quit
wait_gone "$viewer" 10 || fail "remote mode: the quit record did not end the viewer"
wait_gone "$a_job" || true
echo "ok   remote mode: a bad record is ignored, ZTree's quit ends the viewer"
echo "all ZTree link cases passed"
