# The real Ovra.exe shows the pictures a ZTree stand-in puts under its bar (remote mode, /rmZZ):
# a JPEG, a GIF and a 24-bit BMP through the system's picture loader, a PNG and a TGA through the
# viewer's own decoders, and a PNG whose tRNS chunk makes some pixels transparent. Each is
# centered in the work area at 100 %, and the window's pixels there must be the picture as
# ImageMagick decodes the same file (the transparent pixels on the work area's background). Then
# an EMF whose drawing never ends (a record of length 0): the watchdog kills the viewer and starts
# it again, and the new viewer, with ZTree's bar on that file again, shows it as Dump, exactly as
# the native rendering of the same record does; with /ir the file also gets its damaged-picture
# name.
source "$(dirname "$0")/../../lib.sh"

needs_renderer
repo="$(dirname "$0")/../../../.."
dirs=()
trap 'for d in "${dirs[@]}"; do kill_folder_processes "$d"; done' EXIT

# The first start's window: 75 x 40 cells of 5 x 12 pixels; the work area is rows 3 to 37 below
# an 8-pixel margin (x from 9, y from 44, 375 x 420 pixels). A picture lies centered in it, its
# lowest row on the work area's second-lowest pixel row (y = 462).
picture_box() {  # W H -> "x y" of the picture's top-left pixel in the window
  local w=$1 h=$2
  echo "$((9 + (375 - w) / 2)) $((462 - (420 - h) / 2 - h + 1))"
}

# A picture of 120 x 90 without grays (the system loader's key gray would be left out).
convert -size 120x90 gradient:'#E02000-#0020E0' -fill '#00C832' -draw 'rectangle 10,10 50,40' \
  -fill '#F0F0A0' -draw 'circle 85,55 85,75' -fill '#402010' -draw 'line 0,89 119,0' \
  -depth 8 "$OVRA_E2E_WORK/picture.ppm"

# picture_shown DIR FILE FUZZ KEYED W H X Y: the window shows FILE as expected in the box W x H at
# (X, Y), a keyed picture on the color just left of the box; sets metric to the pixels that differ.
picture_shown() {
  local dir=$1 file=$2 fuzz=$3 keyed=$4 w=$5 h=$6 x=$7 y=$8 background
  import -window "$VIEWER_WINDOW" "$dir/window.png" 2> /dev/null || return 1
  if [ -n "$keyed" ]; then
    background=$(convert "$dir/window.png" -alpha off -format "#%[hex:p{$((x - 1)),$y}]" info:)
    convert "$dir/$file" -background "$background" -flatten "$dir/$file.expected.ppm"
  fi
  convert "$dir/window.png" -crop "${w}x${h}+$x+$y" +repage "$dir/$file.shown.png"
  metric=$(compare -metric AE -fuzz "$fuzz" "$dir/$file.expected.ppm" "$dir/$file.shown.png" /dev/null 2>&1)
}

# start DIR SWITCHES: a folder with the viewer and the stand-in, both running, the stand-in's
# window out of the way.
start() {
  local dir=$1
  cp "$OVRA_BIN/Ovra.exe" "$repo/viewer/resources/Ovra.ovf" "$OVRA_E2E_BIN/ztw.exe" "$dir/"
  start_viewer "$dir" "$2"
  start_stand_in "$dir"
  stand_in "$dir" "place 0 600 640 400"
}

# expect_picture DIR FILE FUZZ [keyed]: the window shows FILE, as ImageMagick decodes it, where the
# work area places it (FUZZ: the color distance allowed, for JPEG's decoders). A keyed picture's
# transparent pixels show the work area's background: the color just left of the picture.
expect_picture() {
  local dir=$1 file=$2 fuzz=$3 keyed=${4:-} w h x y
  convert "$dir/$file" -auto-orient "$dir/$file.expected.ppm"
  read -r w h < <(identify -format '%w %h\n' "$dir/$file.expected.ppm")
  read -r x y < <(picture_box "$w" "$h")
  metric=""
  wait_until 20 picture_shown "$dir" "$file" "$fuzz" "$keyed" "$w" "$h" "$x" "$y" ||
    fail "$file: $metric of $((w * h)) pixels differ ($file.shown.png, $file.expected.ppm in $dir)"
  echo "ok   $file: $w x $h pixels as ImageMagick decodes the file"
}

dir=$(new_workdir formats)
dirs+=("$dir")
folder="$(winpath "$dir")\\"
convert "$OVRA_E2E_WORK/picture.ppm" -quality 90 "$dir/photo.jpg"
convert "$OVRA_E2E_WORK/picture.ppm" -colors 200 "$dir/anim.gif"
convert "$OVRA_E2E_WORK/picture.ppm" BMP3:"$dir/paint.bmp"
convert "$OVRA_E2E_WORK/picture.ppm" -rotate 90 "$dir/shot.png"
# A palette PNG whose tRNS chunk makes one entry transparent, a box inside the picture.
convert "$OVRA_E2E_WORK/picture.ppm" -fill '#FF00FF' -draw 'rectangle 60,5 110,30' -transparent '#FF00FF' \
  PNG8:"$dir/keyed.png"
# ImageMagick writes TGA rows top first: marked as a top-left origin, the file is standard.
convert "$OVRA_E2E_WORK/picture.ppm" -flop -orient TopLeft -compress RLE "$dir/scan.tga"
start "$dir" /rmZZ
for file in photo.jpg anim.gif paint.bmp shot.png scan.tga; do
  stand_in "$dir" "show ${folder}$file"
  fuzz=0
  [ "$file" != photo.jpg ] || fuzz=3%
  expect_picture "$dir" "$file" "$fuzz"
done
stand_in "$dir" "show ${folder}keyed.png"
expect_picture "$dir" keyed.png 0 keyed
close_viewer "$dir"
# The watchdog restarts a viewer with the command line stored in Ovra.ini, which a viewer stores
# only into an Ovra.ini it finds at its start: the one this closed viewer saved.
settings="$dir/Ovra.ini"
[ -e "$settings" ] || fail "the closed viewer saved no Ovra.ini"

# A metafile whose record of length 0 keeps the system's drawing in an endless loop.
hanging_emf() {
  /usr/bin/env printf '\x01\0\0\0\x58\0\0\0\0\0\0\0\0\0\0\0\x63\0\0\0\x63\0\0\0\0\0\0\0\0\0\0\0'
  /usr/bin/env printf '\x56\x0a\0\0\x56\x0a\0\0\x20\x45\x4d\x46\0\0\x01\0\x74\0\0\0\x03\0\0\0'
  /usr/bin/env printf '\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x04\0\0\0\x03\0\0\x40\x01\0\0\xf0\0\0\0'
  /usr/bin/env printf '\x12\0\0\0\0\0\0\0\x0e\0\0\0\x14\0\0\0\0\0\0\0\x10\0\0\0\x14\0\0\0'
}

# The process id the viewer running in DIR wrote into its heartbeat record.
heartbeat_pid() { od -An -tu4 -j4 -N4 "$1/Ovra.wdw" 2> /dev/null | tr -d ' '; }

restarted() {  # DIR OLD_PID
  local new
  new=$(heartbeat_pid "$1")
  [ -n "$new" ] && [ "$new" != "$2" ]
}

# hang DIR: shows the hanging metafile and waits for the watchdog's restart: the hung viewer's
# process ends, a new one writes its heartbeat and shows its window (VIEWER_WINDOW; X may give it
# the old window's id).
hang() {
  local dir=$1 old hung pid
  old=$(heartbeat_pid "$dir")
  hung=$(pids_of "$dir" Ovra.exe)
  hanging_emf > "$dir/hang.emf"
  stand_in "$dir" "show $(winpath "$dir")\\hang.emf"
  wait_until 30 restarted "$dir" "$old" || fail "$dir: the watchdog did not restart the viewer"
  for pid in $hung; do wait_gone "$pid" 30 || fail "$dir: the hung viewer still runs"; done
  wait_until 30 viewer_window_shown "$dir" || fail "$dir: no window of the restarted viewer"
  echo "ok   the viewer hanging in the picture loader was restarted by its watchdog"
}

dir=$(new_workdir hang)
dirs+=("$dir")
cp "$settings" "$dir/"
start "$dir" /rmZZ
hang "$dir"
# The new viewer starts from a neutral record; ZTree's bar on the file again brings it back.
stand_in "$dir" "show $(winpath "$dir")\\hang.emf"
cp "$dir/ztw.rec" "$dir/record.bin"
mkdir -p "$dir/render"
cp "$dir/hang.emf" "$dir/Ovra.ovf" "$dir/render/"
"$OVRA_SCREENSHOT" "$dir/render" "$dir/expected-dump.ppm" --at "$(winpath "$dir")\\" --args /rmZZ \
  --record "$dir/record.bin" --active || fail "ovra_screenshot failed"
expect_window_as "$dir/expected-dump.ppm" "the picture the viewer hung in, shown as Dump after the restart"
# Read from the font file: the top line says "View", the nature Dump and the view Hex (the view
# every dump starts in).
expect_text "$dir/window.png" 0 12 F5F5C8 $'View\xc4DH'
kill_folder_processes "$dir"

dir=$(new_workdir rename)
dirs+=("$dir")
cp "$settings" "$dir/"
start "$dir" "/rmZZ /ir"
hang "$dir"
wait_for_file "$dir/hang.º.emf" 10 && [ ! -e "$dir/hang.emf" ] || fail "with /ir the picture did not get its damaged name: $(ls "$dir")"
echo "ok   with /ir the picture is renamed hang.º.emf"
kill_folder_processes "$dir"
