# The ZTree stand-in ztw.exe under Wine: driven through its command file it writes well-formed
# zbar.dat records in its own folder (checked byte for byte against records built here with an
# independent checksum), reads the viewer's answers back, logs a posted F3 key, walks its folder
# with the arrow keys and ends on "quit" after writing ZTree's quit record.
source "$(dirname "$0")/../lib.sh"
: "${DISPLAY:?the stand-in has a window: run with an X display (scripts/test starts Xvfb)}"

dir=$(new_workdir)
want=$(new_workdir expected)/want  # outside the stand-in's folder, whose files it lists
folder="$(winpath "$dir")\\"
zbar="$dir/zbar.dat"
log="$dir/ztw.log"

le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '%s%s' "$(le16 $(($1 & 65535)))" "$(le16 $(($1 >> 16 & 65535)))"; }

# expected_record FILE SEQ STATUS-HEX MODE COMMAND ARGUMENT KIND PATH [AUX [TEXT]]: a record as
# ZTree writes it, with ZTree bytes 01 00 00 00 00 00 00 and the window of the stand-in; the
# checksum rotates left by one and adds each byte.
expected_record() {
  local out=$1 seq=$2 status=$3 mode=$4 command=$5 argument=$6 kind=$7 path=$8 aux=${9:-} text=${10:-}
  { printf "$(le16 "$seq")$(le32 "$window")\\x$status"
    printf '%s%s%s%s' "$mode" "$command" "$argument" "$kind"
    printf '\x08\x01\x00\x00\x00\x00\x00\x00'
    printf '%s\0%s\0%s\0' "$path" "$aux" "$text"; } > "$out"
  local sum=0 byte
  for byte in $(od -An -tu1 -v "$out"); do
    sum=$(( (((sum << 1) | (sum >> 15)) + byte) & 65535 ))
  done
  printf "$(le16 $sum)$(le16 "$seq")" >> "$out"
}

# expect_zbar WHAT EXPECTED-FILE: zbar.dat holds exactly those bytes.
expect_zbar() {
  cmp -s "$zbar" "$2" || fail "$1: zbar.dat is $(od -An -c "$zbar" | tr -s ' \n' ' '), want $(od -An -c "$2" | tr -s ' \n' ' ')"
  echo "ok   $1"
}

logged() { wait_for_log "$dir" "$1"; }

viewer_side() {
  wine_quiet "$OVRA_E2E_BIN/viewer_side.exe" "$(winpath "$dir")" "$(printf %X "$window")" "$@" ||
    fail "viewer_side $*"
}

# The stand-in runs in the background, its output in the log and none of ctest's pipe held. It is
# ended when the test ends.
trap 'kill_folder_processes "$dir"' EXIT
start_stand_in "$dir"
ztw=$STAND_IN_JOB
window=$((16#$STAND_IN_WINDOW))
[ "$window" != 0 ] || fail "no window handle in the log"

expected_record "$want" 1 82 n @ - D "$folder"
expect_zbar "the first record names the stand-in's folder" "$want"

stand_in "$dir" 'show C:\data\a.txt'
expected_record "$want" 2 82 n @ - F 'C:\data\a.txt'
expect_zbar "show writes the highlighted file" "$want"

stand_in "$dir" 'key 0x46'
expected_record "$want" 3 82 n '^' F F 'C:\data\a.txt'
expect_zbar "key passes a Sh/Ctrl key" "$want"

stand_in "$dir" 'altkey 0x73' 'dir C:\data'
expected_record "$want" 5 82 n @ - D 'C:\data'
expect_zbar "two commands of one file run in order" "$want"

stand_in "$dir" 'y Qsear,t,y,abc,' 'mode v'
expected_record "$want" 6 82 v Y s D 'C:\data' '' $'Qsear,t,y,abc,\r'
expect_zbar "a Y command, then a new mode under the same sequence" "$want"

# The viewer's answers are read back and logged.
cp "$zbar" "$want"
printf 'k' | dd of="$want" bs=1 seek=6 conv=notrunc status=none
viewer_side result k
expect_zbar "a result byte lands at offset 6" "$want"
logged "seen seq=0006 window=$(printf %08X "$window") status=k mode=v command=Y"
echo "ok   the stand-in reads the result back"

stand_in "$dir" "ctrly Qsort,a,a1,17,8, ; a comment long enough to be longer than the message"
viewer_side failure e "File Error"
expected_record "$want" 7 65 v Y t D 'C:\data' '' 'File Error'
expect_zbar "a failure message replaces a longer command line, and the file ends after it" "$want"
logged 'status=e mode=v command=Y argument=t kind=D path="C:\data" aux="" text="File Error"'
echo "ok   the stand-in reads the failure back"

viewer_side ack
expected_record "$want" 6 65 v @ t D 'C:\data' '' 'File Error'
expect_zbar "the acknowledgement lowers the sequence and sets command @" "$want"
logged "seen seq=0006 window=$(printf %08X "$window") status=e mode=v command=@"

viewer_side f3
logged "key F3 lParam=00000000"
echo "ok   a posted F3 is logged"

# A person's walk: after F3 the list holds zbar.dat, ztw.exe and ztw.log; Down moves the bar from
# the first to the second and names it in a record.
xid=$(window_of "$dir" ztw.exe) || fail "no X window of the stand-in"
xdotool windowfocus "$xid" >> "$WINE_LOG" 2>&1
xdotool key Down >> "$WINE_LOG" 2>&1
logged "path=\"${folder//\\/\\}ztw.exe\""
echo "ok   the arrow keys walk the folder"

stand_in "$dir" 'quit'
logged "command=Q"
wait_gone "$ztw" 10 || fail "the stand-in did not end after quit"
wait "$ztw" || true
grep -q '^end$' "$log" || fail "no end line"
echo "ok   quit writes ZTree's quit record and ends the stand-in"
echo "all stand-in cases passed"
