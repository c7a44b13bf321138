# The viewer and the ZTree stand-in under Wine: /zd keeps the viewer away from another folder; the
# claim holds ztr.flg and acknowledges ZTree's record; the link is lost (ztr.flg gone) when the
# stand-in closes; the viewer slides beside ZTree on the mode letter "v" and back on "n", and not
# for a record marked invalid; a second instance of the folder takes over when the first closes;
# /qz closes the viewer with ZTree, but not while frozen (and is off after that); in remote mode
# (/rm) a quit record with a bad checksum is ignored and a good one ends the viewer.
source "$(dirname "$0")/../../lib.sh"
source "$(dirname "$0")/ztree_lib.sh"
[ -n "${DISPLAY:-}" ] || fail "the viewer and the stand-in need an X display (DISPLAY is not set)"

zdir=$(new_workdir ztree)
vdir=$(new_workdir viewer)
trap 'kill_folder_processes "$zdir"; kill_folder_processes "$vdir"' EXIT
zwin="$(winpath "$zdir")\\"
standin_exit() {  # FOLDER JOB [FILE]: asks a stand-in to end and waits for it
  drive "$1" --file "${3:-ztw.cmd}" exit
  wait_gone "$2" || fail "the stand-in in $1 did not end"
}

# /zd names another folder: the stand-in is never claimed.
start_stand_in "$zdir"
a_job=$stand_in_job
a_window=$stand_in_window
start_viewer "$vdir" "/zd$(winpath "$vdir")\\"
viewer=$viewer_job
sleep 2
[ ! -e "$zdir/ztr.flg" ] || fail "a viewer with /zd for another folder claimed the stand-in"
grep -q '^seen' "$zdir/ztw.log" && fail "a viewer with /zd for another folder wrote zbar.dat"
close_viewer "$vdir" "$viewer"
echo "ok   /zd refuses a ZTree of another folder"

# The claim: ztr.flg held, the record acknowledged with "@" and the sequence one lower.
start_viewer "$vdir"
viewer=$viewer_job
expect_file_within "$zdir/ztr.flg" present 10
wait_for_log "$zdir" "seen seq=0000 window=$a_window status=0x82 mode=n command=@"
zbar_locked "$zdir" || fail "ztr.flg is not held against a second viewer"
echo "ok   claimed: ztr.flg held, record acknowledged"

# Losing ZTree: the lock file goes, the viewer stays (no /qz).
standin_exit "$zdir" "$a_job"
expect_file_within "$zdir/ztr.flg" absent 10
sleep 0.5
kill -0 "$viewer" 2> /dev/null || fail "the viewer ended with the stand-in without /qz"
close_viewer "$vdir" "$viewer"
echo "ok   the link is lost when the stand-in closes"

# Sliding: the stand-in's window under the viewer's right part. The viewer starts at x 470.
viewer_x() {
  local id
  id=$(xdotool search --onlyvisible --name '^Ovra$' 2> /dev/null | tail -n 1)
  [ -n "$id" ] || fail "no X window of the viewer"
  xdotool getwindowgeometry --shell "$id" | sed -n 's/^X=//p'
}
wait_viewer_x() {
  local i x
  for ((i = 0; i < 100; i++)); do
    x=$(viewer_x)
    [ "$x" = "$1" ] && return 0
    sleep 0.05
  done
  fail "$2: the viewer is at x $x, not $1"
}
rm -f "$zdir/ztw.log"
start_stand_in "$zdir" "place 0 0 800 600"
a_job=$stand_in_job
a_window=$stand_in_window
start_viewer "$vdir" /qz
viewer=$viewer_job
wait_for_log "$zdir" "seen seq=0000 window=$a_window"
wait_viewer_x 470 "at the start"
# A record marked invalid ("-") is ignored, its mode letter included.
drive "$zdir" "raw 09 00 $(printf '%02X %02X %02X %02X' $((16#${a_window:6:2})) $((16#${a_window:4:2})) $((16#${a_window:2:2})) $((16#${a_window:0:2}))) 2D 76 40 2D 44 01 00 00 00 00"
sleep 1
wait_viewer_x 470 "after an invalid record in mode v"
drive "$zdir" "mode v"
wait_viewer_x 800 "ZTree viewing"
drive "$zdir" "mode n"
wait_viewer_x 470 "ZTree back in its file list"
echo "ok   slides clear of ZTree on v, back on n, not for an invalid record"

# A second instance of the folder: its records make it current; when the first instance closes
# after writing again, the second takes over without a new claim (no acknowledgement, and /qz
# does not close the viewer); when it closes too, the viewer closes with ZTree.
start_stand_in "$zdir" "commands b.cmd"
b_job=$stand_in_job
drive "$zdir" 'show C:\first.txt'
sleep 0.5
seen_before=$(grep -c 'command=@' "$zdir/ztw.log")
standin_exit "$zdir" "$a_job"
sleep 1.5
kill -0 "$viewer" 2> /dev/null || fail "the viewer closed although another instance of ZTree runs"
[ -e "$zdir/ztr.flg" ] || fail "ztr.flg went away although another instance of ZTree runs"
expect_eq "$(grep -c 'command=@' "$zdir/ztw.log")" "$seen_before" "acknowledgements after the first instance closed"
echo "ok   another instance of the folder takes over"
standin_exit "$zdir" "$b_job" b.cmd
wait_gone "$viewer" 10 || fail "/qz: the viewer did not close with ZTree"
[ ! -e "$zdir/ztr.flg" ] || fail "ztr.flg is left after the viewer closed"
echo "ok   /qz closes the viewer with ZTree"

# Frozen by Sh/Ctrl-F in the viewer: the quit with ZTree is not honoured, and is off afterwards
# (the next ZTree's end leaves the viewer running too).
rm -f "$zdir/ztw.log"
start_stand_in "$zdir"
a_job=$stand_in_job
start_viewer "$vdir" /qz
viewer=$viewer_job
wait_for_log "$zdir" "seen seq=0000 window=$stand_in_window"
xid=$(xdotool search --onlyvisible --name '^Ovra$' 2> /dev/null | tail -n 1)
[ -n "$xid" ] || fail "no X window of the viewer"
xdotool key --window "$xid" ctrl+shift+f
sleep 0.5
standin_exit "$zdir" "$a_job"
expect_file_within "$zdir/ztr.flg" absent 10
sleep 1
kill -0 "$viewer" 2> /dev/null || fail "frozen: the viewer closed with ZTree"
start_stand_in "$zdir"
a_job=$stand_in_job
expect_file_within "$zdir/ztr.flg" present 10
standin_exit "$zdir" "$a_job"
expect_file_within "$zdir/ztr.flg" absent 10
sleep 1
kill -0 "$viewer" 2> /dev/null || fail "after a frozen quit: the viewer closed with the next ZTree"
close_viewer "$vdir" "$viewer"
echo "ok   frozen: /qz does not close the viewer, and is off afterwards"

# Remote mode: zbar.dat of the /zd folder without any ZTree window; records are checked whole.
rm -f "$zdir/ztw.log" "$zdir/zbar.dat"
start_stand_in "$zdir" 'show C:\a.txt'
a_job=$stand_in_job
start_viewer "$vdir" /rmCC "/zd$zwin"
viewer=$viewer_job
sleep 1
# A quit record whose checksum is wrong (sequence 0x7777): not taken.
bad=$(printf '\x77\x77\x00\x00\x00\x00\x82nQ-F\x08\x01\x00\x00\x00\x00\x00\x00C:\\a.txt\x00\x00\x00\x12\x34\x77\x77' | od -An -tx1 | tr -d '\n')
drive "$zdir" "raw $bad"
sleep 1
kill -0 "$viewer" 2> /dev/null || fail "remote mode: a quit record with a bad checksum ended the viewer"
drive "$zdir" quit
wait_gone "$viewer" 10 || fail "remote mode: the quit record did not end the viewer"
wait_gone "$a_job" || true
echo "ok   remote mode: a bad record is ignored, ZTree's quit ends the viewer"
echo "all ZTree link cases passed"
