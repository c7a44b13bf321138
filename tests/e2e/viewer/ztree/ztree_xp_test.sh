# Two ZTree folders and two viewers, the second viewer started once as on Windows XP (Wine's version
# setting for Ovra.exe) and once as on Windows 7. The first viewer holds folder A, whose stand-in's
# window is the first console window on the desktop. XP's walk of the process snapshot (program
# names without folders there, so the module path is asked) skips the held folder and claims B.
# The NT search of later Windows tries the first window's program only and gives up for the tick:
# it claims nothing while A is held, and A as soon as the first viewer lets it go.
source "$(dirname "$0")/../../lib.sh"
[ -n "${DISPLAY:-}" ] || fail "the viewers and the stand-ins need an X display (DISPLAY is not set)"

adir=$(new_workdir a)
bdir=$(new_workdir b)
v1=$(new_workdir viewer1)
v2=$(new_workdir viewer2)
version_key='HKCU\Software\Wine\AppDefaults\Ovra.exe'
cleanup() {
  for folder in "$adir" "$bdir" "$v1" "$v2"; do kill_folder_processes "$folder"; done
  wine_quiet reg delete "$version_key" /f || true
}
trap cleanup EXIT
acknowledged() { wait_for_log "$1" "seen seq=0000 window=$2"; }

start_stand_in "$adir"
a_window=$STAND_IN_WINDOW
start_stand_in "$bdir"
b_window=$STAND_IN_WINDOW
stand_in "$adir" "place 0 0 640 480"  # on top of B's window: the first console window found

start_viewer "$v1" "/zd$(winpath "$adir")\\"
acknowledged "$adir" "$a_window"
zbar_locked "$adir" || fail "the first viewer does not hold folder A"
echo "ok   the first viewer claims folder A"

wine_quiet reg add "$version_key" /v Version /d winxp /f || fail "cannot set the Windows version"
start_viewer "$v2"
acknowledged "$bdir" "$b_window"
zbar_locked "$bdir" || fail "the second viewer does not hold folder B"
expect_eq "$(grep -c '^seen seq=0000' "$adir/ztw.log")" 1 "acknowledgements in folder A"
echo "ok   Windows XP: the second viewer skips the held folder and claims B"
close_viewer "$v2"
wait_until 5 ended_file "$bdir/ztr.flg" || fail "ztr.flg of B is left after its viewer closed"

# As on Windows 7 the second viewer searches on every tick and claims nothing while A is held; when
# the first viewer closes, it claims A (its first acknowledgement there), never having held B.
wine_quiet reg delete "$version_key" /f || fail "cannot reset the Windows version"
start_viewer "$v2"
# Judged after the viewer answered keys of its own: Sh/Ctrl-[ and Sh/Ctrl-] change its font, and
# with it its window's size, each on a tick of its own, and it searches on every tick.
size() { geometry "$VIEWER_WINDOW" | cut -d' ' -f2; }
size_is() { [ "$(size)" = "$1" ]; }
size_is_not() { local now; now=$(size); [ -n "$now" ] && [ "$now" != "$1" ]; }
first_size=$(size)
xdotool mousemove --window "$VIEWER_WINDOW" 200 200 click 1
xdotool key --window "$VIEWER_WINDOW" ctrl+shift+bracketleft
wait_until 10 size_is_not "$first_size" || fail "the second viewer did not answer Sh/Ctrl-["
xdotool key --window "$VIEWER_WINDOW" ctrl+shift+bracketright
wait_until 10 size_is "$first_size" || fail "the second viewer did not answer Sh/Ctrl-]"
xdotool mousemove 1270 1010
acks_in_a_are() { [ "$(grep -c '^seen .*command=@' "$adir/ztw.log")" = "$1" ]; }
acks_in_a_are 1 || fail "the second viewer took folder A while the first held it"
close_viewer "$v1"
wait_until 10 acks_in_a_are 2 || fail "Windows 7: the second viewer did not claim folder A when it was let go"
zbar_locked "$adir" || fail "the second viewer does not hold folder A"
[ ! -e "$bdir/ztr.flg" ] || fail "Windows 7: the search went on past the held folder to B"
expect_eq "$(grep -c '^seen .*command=@' "$bdir/ztw.log")" 1 "acknowledgements in folder B"
echo "ok   Windows 7: the held folder ends the search; the second viewer claims A when it is free"

close_viewer "$v2"
wait_until 5 ended_file "$adir/ztr.flg" || fail "ztr.flg of A is left after its viewer closed"
echo "all XP claim cases passed"
