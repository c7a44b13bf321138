# Two ZTree folders and two viewers, the second viewer started once as on Windows 7 and once as on
# Windows XP (Wine's version setting for Ovra.exe). The first viewer holds folder A, whose
# stand-in's window is the first console window on the desktop. The NT search of later Windows
# tries that window's program only and gives up for the tick; XP's walk of the process snapshot
# (program names without folders there, so the module path is asked) skips the held folder and
# claims B.
source "$(dirname "$0")/../../lib.sh"
source "$(dirname "$0")/ztree_lib.sh"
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

start_stand_in "$adir"
a_window=$stand_in_window
start_stand_in "$bdir"
b_window=$stand_in_window
drive "$adir" "place 0 0 640 480"  # on top of B's window: the first console window found

start_viewer "$v1" "/zd$(winpath "$adir")\\"
first=$viewer_job
wait_for_log "$adir" "seen seq=0000 window=$a_window"
zbar_locked "$adir" || fail "the first viewer does not hold folder A"
echo "ok   the first viewer claims folder A"

start_viewer "$v2"
second=$viewer_job
sleep 2
[ ! -e "$bdir/ztr.flg" ] || fail "NtOther: the search went on past the held folder"
close_viewer "$v2" "$second"
echo "ok   Windows 7: the held folder ends the search"

wine_quiet reg add "$version_key" /v Version /d winxp /f || fail "cannot set the Windows version"
start_viewer "$v2"
second=$viewer_job
wait_for_log "$bdir" "seen seq=0000 window=$b_window"
zbar_locked "$bdir" || fail "the second viewer does not hold folder B"
expect_eq "$(grep -c '^seen seq=0000' "$adir/ztw.log")" 1 "acknowledgements in folder A"
echo "ok   Windows XP: the second viewer skips the held folder and claims B"

close_viewer "$v2" "$second"
expect_file_within "$bdir/ztr.flg" absent 5
close_viewer "$v1" "$first"
expect_file_within "$adir/ztr.flg" absent 5
echo "all XP claim cases passed"
