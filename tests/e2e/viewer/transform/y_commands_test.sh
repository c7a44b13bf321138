# The real Ovra.exe answers the Y commands that the stand-in ztw.exe writes into its zbar.dat
# (remote mode, /rmZZ): a Ctrl-Y search over three files answers "t", "u" and "t"; a refused command
# leaves its message in zbar.dat; a replace writes the expected .sar beside the file; a display-mode
# search shows its hits when ZTree shows the file again, exactly as the native rendering of the same
# records does, and unlike the rendering of the file without the search. Then the file commands: a
# Ctrl-Y sort over two files, a split joined back through the output file, Qcode running the CRC
# rename tool with every placeholder, a slide show over tagged files, and a search typed on the
# viewer's own entry line.
source "$(dirname "$0")/../../lib.sh"

needs_renderer
repo="$(dirname "$0")/../../../.."
dir=$(new_workdir y-commands)
trap 'kill_folder_processes "$dir"' EXIT
folder="$(winpath "$dir")\\"

cp "$OVRA_BIN/Ovra.exe" "$OVRA_BIN/Ovcrc.exe" "$repo/viewer/resources/Ovra.ovf" "$OVRA_E2E_BIN/ztw.exe" "$dir/"
printf 'one needle here\r\nand a second needle\r\n' > "$dir/a.txt"
printf 'nothing to find\r\n' > "$dir/b.txt"
printf 'the needle is at the end: needle' > "$dir/c.txt"
printf 'alpha beta\r\ngamma beta delta\r\nbeta\r\n' > "$dir/d.txt"

# The built-in settings with the Beginners page deactivated ('s' at byte 24), so that the work area
# shows the file from the start.
printf '\xd6\x01\x00\x00\x4b\x00\x28\x00\xd6\x01\x00\x00\x64\x00\x28\x00Vm0512o!s-115200' > "$dir/Ovra.ini"
cp "$dir/Ovra.ini" "$dir/settings.ini"
start_viewer "$dir" /rmZZ
start_stand_in "$dir"
# The stand-in's window must not lie over the viewer's, whose pixels are read from the screen.
stand_in "$dir" "place 0 600 640 400"

records=()
# ztw COMMAND: the stand-in runs it; the record it wrote joins the records the renderer replays.
ztw() {
  stand_in "$dir" "$1"
  local copy="$dir/record-$((${#records[@]} / 2)).bin"
  cp "$dir/ztw.rec" "$copy"
  records+=(--record "$copy")
}
# answered TEXT: the stand-in saw the viewer's answer (a "seen" line holding TEXT).
seen() { grep '^seen' "$dir/ztw.log" 2> /dev/null | grep -qF -- "$1"; }
answered() {
  wait_until 20 seen "$1" ||
    fail "the viewer never answered with '$1' (ztw.log: $(grep '^seen' "$dir/ztw.log" | tail -n 1))"
}

# Ctrl-Y over three tagged files: the file with the needle is tagged, the one without untagged.
for pair in a:t b:u c:t; do
  name=${pair%%:*}
  ztw "show ${folder}${name}.txt"
  ztw "ctrly Qsear,t,y,needle,"
  answered "status=${pair#*:} mode=n command=Y argument=t kind=F path=\"${folder}${name}.txt\""
done
echo "ok   Ctrl-Y search answered t, u, t"

# A refused command: its message replaces the command line, the record stays sealed.
ztw "show ${folder}b.txt"
ztw "y Qsear,s,q,needle,"
answered 'status=s mode=n command=Y argument=s kind=F path="'"${folder}"'b.txt" aux="" text="Qsear syntax, Ex: Qsear,t,y,argument,"'
grep '^seen' "$dir/ztw.log" | tail -n 1 | grep -q unsealed && fail "the refused record is not sealed"
echo "ok   a refused command's message read back from zbar.dat"

# A replace: the .sar beside the file, the file itself untouched.
ztw "show ${folder}a.txt"
ztw "y Qrepl,y,needle,pin,"
answered "status=t mode=n command=Y argument=s kind=F path=\"${folder}a.txt\""
expect_eq "$(cat "$dir/a.txt.sar")" "$(sed 's/needle/pin/g' "$dir/a.txt")" "a.txt.sar"
expect_eq "$(cat "$dir/a.txt")" "$(printf 'one needle here\r\nand a second needle\r\n')" "a.txt after the replace"
echo "ok   Qrepl wrote the expected .sar"

# A display-mode search, then ZTree shows the file again ("w"): the hits are drawn and counted.
records=()
ztw "show ${folder}d.txt"
ztw "y Qsear,s,y,beta,"
answered "status=t mode=n command=Y argument=s kind=F path=\"${folder}d.txt\""
ztw "wait"
mkdir -p "$dir/render"
cp "$dir"/*.txt "$dir/Ovra.ovf" "$dir/render/"
cp "$dir/settings.ini" "$dir/render/Ovra.ini"
"$OVRA_SCREENSHOT" "$dir/render" "$dir/expected-hits.ppm" --at "$folder" --args /rmZZ "${records[@]}" ||
  fail "ovra_screenshot failed"
"$OVRA_SCREENSHOT" "$dir/render" "$dir/without-hits.ppm" --at "$folder" --args /rmZZ --record "$dir/record-0.bin" ||
  fail "ovra_screenshot failed"
cmp -s "$dir/expected-hits.ppm" "$dir/without-hits.ppm" && fail "the native rendering shows no hits"
expect_window_as "$dir/expected-hits.ppm" "display-mode hits"
# Read from the font file: each "beta" black on green (the hit highlight), the rest yellow.
expect_text "$dir/window.png" 3 0 FFE150 "alpha "
for cell in "3 6" "4 6" "5 0"; do expect_text "$dir/window.png" $cell 000000 beta; done
expect_text "$dir/window.png" 4 0 FFE150 "gamma"
expect_text "$dir/window.png" 4 10 FFE150 " delta"
echo "ok   display-mode hits shown and counted"

# Ctrl-Y sort over two files: each answered "u", each .srt in byte order beside its file.
printf 'pear\r\napple\r\nfig\r\n' > "$dir/e.txt"
printf 'delta\r\nalpha\r\ncharlie\r\nbravo\r\n' > "$dir/f.txt"
for name in e f; do
  ztw "show ${folder}${name}.txt"
  ztw "ctrly Qsort,a,a1,1,"
  answered "status=u mode=n command=Y argument=t kind=F path=\"${folder}${name}.txt\""
  expect_eq "$(od -c < "$dir/$name.txt.srt")" "$(tr -d '\r' < "$dir/$name.txt" | LC_ALL=C sort | sed 's/$/\r/' | od -c)" "$name.txt.srt"
done
echo "ok   Ctrl-Y sort answered u and sorted both files"

# A split into pieces of two lines, joined back through the output file: Y then Ctrl-Y.
printf 'one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n' > "$dir/g.txt"
ztw "show ${folder}g.txt"
ztw "y Qspli,a,2,part:1:.txt"
answered "status=k mode=n command=Y argument=s kind=F path=\"${folder}g.txt\""
expect_eq "$(cat "$dir/part1.txt" "$dir/part2.txt" "$dir/part3.txt" | od -c)" "$(od -c < "$dir/g.txt")" "the pieces"
ztw "y Qoutp,joined.txt"
answered "status=k mode=n command=Y argument=s kind=F path=\"${folder}g.txt\""
ztw "show ${folder}part1.txt"
ztw "y Qjoin,"
answered "status=t mode=n command=Y argument=s kind=F path=\"${folder}part1.txt\""
for piece in part2 part3; do
  ztw "show ${folder}${piece}.txt"
  ztw "ctrly Qjoin,"
  answered "status=k mode=n command=Y argument=t kind=F path=\"${folder}${piece}.txt\""
done
cmp -s "$dir/joined.txt" "$dir/g.txt" || fail "the joined file differs from the split one"
echo "ok   split and joined back byte for byte"

# Qcode runs the CRC rename tool: %1 the full name, %9 its folder with the backslash, %4 the name,
# %5 the extension, %2 the drive, %3 the folder; %c goes through to the tool, which puts the CRC
# there. The tool ends with 0, so the answer is "u".
# crc_of FILE: its CRC-32, read from the trailer of gzip's output (little-endian, as od reads it here).
crc_of() { printf '%08X' "0x$(gzip -c < "$1" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' ')"; }
printf 'first file for the rename tool\r\n' > "$dir/h.txt"
printf 'second file for the rename tool\r\n' > "$dir/i.txt"
h_crc=$(crc_of "$dir/h.txt") i_crc=$(crc_of "$dir/i.txt")
ztw "show ${folder}h.txt"
ztw 'y Qcode,e,Ovcrc.exe %1 "%9%4-%c%5"'
answered "status=u mode=n command=Y argument=s kind=F path=\"${folder}h.txt\""
ztw "show ${folder}i.txt"
ztw 'y Qcode,e,Ovcrc.exe %1 "%2:%3\%4.%c%5"'
answered "status=u mode=n command=Y argument=s kind=F path=\"${folder}i.txt\""
[ -e "$dir/h-$h_crc.txt" ] || [ -e "$dir/h-${h_crc,,}.txt" ] || fail "h.txt was not renamed with its CRC $h_crc ($(ls "$dir" | tr '\n' ' '))"
[ -e "$dir/i.$i_crc.txt" ] || [ -e "$dir/i.${i_crc,,}.txt" ] || fail "i.txt was not renamed with its CRC $i_crc"
echo "ok   Qcode ran the CRC rename tool with every placeholder"

# A slide show over two tagged files: each is shown, then released untagged.
for name in a c; do
  ztw "show ${folder}${name}.txt"
  ztw "ctrly Qslid,u,5"
  answered "status=u mode=n command=Y argument=t kind=F path=\"${folder}${name}.txt\""
done
echo "ok   slide show released each tagged file"

# A search typed on the viewer's own entry line (Sh/Ctrl-S): answered into zbar.dat like ZTree's.
ztw "show ${folder}d.txt"
xdotool mousemove --window "$VIEWER_WINDOW" 200 200 click 1
text_cells=10x12+19+476
wait_until 10 window_region "$dir" "$text_cells" "$dir/closed.png" || fail "the window could not be captured"
xdotool key --window "$VIEWER_WINDOW" ctrl+shift+s
wait_until 10 region_differs "$dir" "$text_cells" "$dir/closed.png" "$dir/template.png" ||
  fail "Sh/Ctrl-S opened no entry line"
# Home and Ctrl-Tab clear the template.
wait_until 10 entry_cleared "$dir" "$text_cells" "$dir/template.png" || fail "Home and Ctrl-Tab did not clear the Search entry"
xdotool key --window "$VIEWER_WINDOW" --delay 20 shift+q s e a r comma s comma y comma b e t a comma Return
search_answered() { [ "$(head -c 7 "$dir/zbar.dat" | tail -c 1)" = t ]; }
wait_until 10 search_answered || fail "the local search was not answered in zbar.dat"
echo "ok   a search typed on the entry line was answered"
