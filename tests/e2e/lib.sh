# Shared by the end-to-end scripts: the Wine environment, a fresh folder per test, Windows paths,
# and checks that stop the test with a clear message. Source it; ctest provides the variables.
set -euo pipefail

: "${OVRA_BIN:?run through ctest in the Windows build tree}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINE64=${OVRA_WINE64:-/usr/lib/wine/wine64}
WINESERVER=${OVRA_WINESERVER:-/usr/lib/wine/wineserver}

# What Wine and the programs print goes to this log, never to ctest's pipe: Wine's services
# started on demand would inherit the pipe and keep ctest waiting after the test has ended.
mkdir -p "$OVRA_E2E_WORK"
WINE_LOG="$OVRA_E2E_WORK/$(basename "$0" .sh).wine.log"
: > "$WINE_LOG"

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$WINE_LOG" ]; then
    echo "--- last lines of $WINE_LOG:" >&2
    tail -n 20 "$WINE_LOG" >&2
  fi
  exit 1
}

# Starts a Wine command with the log as its output; use it for every Windows program.
wine_quiet() {
  "$WINE64" "$@" < /dev/null >> "$WINE_LOG" 2>&1
}

# The checks of a test that compares the real window with ovra_screenshot's native rendering.
needs_renderer() {
  [ -n "${DISPLAY:-}" ] || fail "the viewer needs an X display (DISPLAY is not set)"
  [ -x "${OVRA_SCREENSHOT:-}" ] || fail "no native ovra_screenshot at '${OVRA_SCREENSHOT:-}': build the native tree first"
}

# region_of PICTURE GEOMETRY OUT: the part WxH+X+Y of PICTURE.
region_of() { convert "$1" -crop "$2" +repage "$3"; }

# window_region DIR GEOMETRY OUT: the viewer's window (VIEWER_WINDOW) as it shows now, kept whole in
# DIR/window.png, and its part GEOMETRY in OUT.
window_region() {
  import -window "$VIEWER_WINDOW" "$1/window.png" 2> /dev/null && region_of "$1/window.png" "$2" "$3"
}

# region_matches DIR GEOMETRY REFERENCE OUT: the window's part GEOMETRY, captured into OUT, is exactly
# REFERENCE; region_differs: it is not.
region_matches() { window_region "$1" "$2" "$4" && compare -metric AE "$3" "$4" /dev/null > /dev/null 2>&1; }
region_differs() { window_region "$1" "$2" "$4" && ! compare -metric AE "$3" "$4" /dev/null > /dev/null 2>&1; }

# Reading what the window shows without the viewer's painters, so that a fault shared by the
# viewer and ovra_screenshot (both run the same view code) still shows: the glyphs of a text are
# drawn here straight from the font file and looked for in a capture of the window. Ovra.ovf holds
# eight blocks of 512 glyphs (OEM set, then ANSI set), one little-endian word per pixel row from
# the bottom row up, bit 0 the leftmost pixel; cell (row, column) starts at window pixel
# x = 9 + column x width, y = 8 + row x height. Each font: width, height, block offset.
declare -A e2e_fonts=([0406]="4 6 0" [0512]="5 12 6144" [0609]="6 9 18432" [0711]="7 11 27648"
  [0808]="8 8 38912" [0812]="8 12 47104" [1018]="10 18 59392" [1220]="12 20 77824")

# glyph_rows FONT SET TEXT: TEXT's glyphs (SET oem or ansi) side by side, one line per pixel row
# from the top, '#' for a set pixel and '.' for a clear one.
glyph_rows() {
  local width height offset half=0 code word x y line codes words
  read -r width height offset <<< "${e2e_fonts[$1]}"
  [ "$2" = ansi ] && half=256
  read -r -a codes <<< "$(printf '%s' "$3" | od -An -v -tu1 | tr '\n' ' ')"
  read -r -a words <<< "$(od -An -v -tu2 --endian=little -j "$offset" -N $((512 * height * 2)) \
    "$e2e_repo/viewer/resources/Ovra.ovf" | tr '\n' ' ')"
  for ((y = height - 1; y >= 0; y--)); do
    line=
    for code in "${codes[@]}"; do
      word=${words[(code + half) * height + y]}
      for ((x = 0; x < width; x++)); do
        if ((word >> x & 1)); then line+='#'; else line+='.'; fi
      done
    done
    echo "$line"
  done
}

# color_rows PICTURE COLOR [GEOMETRY]: PICTURE (or its part WxH+X+Y) one line per pixel row, '#'
# where the pixel has COLOR (RRGGBB) and '.' elsewhere.
color_rows() {
  convert "$1" ${3:+-crop "$3" +repage} -alpha off -depth 8 txt:- |
    awk -v color="#${2^^}" 'NR > 1 {
      split($1, at, /[,:]/)
      if (at[1] == 0 && at[2] > 0) print line
      if (at[1] == 0) line = ""
      line = line (toupper($3) == color ? "#" : ".")
    } END { print line }'
}

# text_at PICTURE ROW COLUMN COLOR TEXT [FONT [SET]]: PICTURE, a capture of the whole window, shows
# TEXT in COLOR from cell (ROW, COLUMN): over TEXT's cells, exactly the pixels set in its glyphs
# have that color. FONT is 0512 and SET oem unless given.
text_at() {
  local font=${6:-0512} width height offset
  read -r width height offset <<< "${e2e_fonts[$font]}"
  local geometry="$(($(printf '%s' "$5" | wc -c) * width))x$height+$((9 + $3 * width))+$((8 + $2 * height))"
  [ "$(color_rows "$1" "$4" "$geometry")" = "$(glyph_rows "$font" "${7:-oem}" "$5")" ]
}

# text_places PICTURE COLOR TEXT [FONT [SET]]: "ROW COLUMN" of every cell from which PICTURE shows
# TEXT in COLOR, as text_at sees it.
text_places() {
  local font=${4:-0512} width height offset
  read -r width height offset <<< "${e2e_fonts[$font]}"
  color_rows "$1" "$2" | awk -v w="$width" -v h="$height" -v glyphs="$(glyph_rows "$font" "${5:-oem}" "$3" | paste -sd' ')" '
    { mask[NR - 1] = $0 }
    END {
      n = split(glyphs, pattern, " ")
      cells = length(pattern[1]) / w; rows = int((NR - 14) / h); cols = int((length(mask[0]) - 18) / w)
      for (r = 0; r < rows; r++)
        for (c = 0; c + cells <= cols; c++) {
          found = 1
          for (k = 1; k <= n && found; k++)
            if (substr(mask[8 + r * h + k - 1], 10 + c * w, cells * w) != pattern[k]) found = 0
          if (found) print r, c
        }
    }'
}

# expect_text PICTURE ROW COLUMN COLOR TEXT [FONT [SET]]: PICTURE shows TEXT in COLOR from cell
# (ROW, COLUMN), or, with ROW "any" and COLUMN "", from some cell.
expect_text() {
  local picture=$1 row=$2 column=$3
  shift 3
  if [ "$row" = any ]; then
    [ -n "$(text_places "$picture" "$@")" ] && return 0
  else
    text_at "$picture" "$row" "$column" "$@" && return 0
  fi
  glyph_rows "${3:-0512}" "${4:-oem}" "$2" > "$picture.text.txt"
  fail "$(basename "$picture") does not show \"$2\" in #$1 at cell $row ${column:-(anywhere)} (it shows it at: $(text_places "$picture" "$@" | paste -sd,)); the glyphs are in $picture.text.txt"
}

# entry_cleared DIR CELLS BEFORE: presses Home and Ctrl-Tab (they clear an entry line's text), then
# the entry's CELLS, captured into DIR/cleared.png, differ from BEFORE. An entry takes keys only once
# its focus handover, a few ticks after it opened, is done: wait until it is cleared.
entry_cleared() {
  xdotool key --window "$VIEWER_WINDOW" Home ctrl+Tab
  region_differs "$1" "$2" "$3" "$1/cleared.png"
}

# A new empty folder for this test, named after the script and the given label.
new_workdir() {
  local dir="$OVRA_E2E_WORK/$(basename "${BASH_SOURCE[1]}" .sh)${1:+-$1}"
  rm -rf "$dir"
  mkdir -p "$dir"
  echo "$dir"
}

# Ends every process started from FOLDER (by its host or its Windows path), so that a failed test
# leaves nothing running that could hold ctest's output pipe or disturb the next test.
kill_folder_processes() {
  local folder win pid command
  folder=$(realpath -m "$1")
  win=$(winpath "$folder")
  for pid in $(pgrep -f '\.exe'); do
    command=$(tr '\0' ' ' 2> /dev/null < "/proc/$pid/cmdline") || continue
    command=${command#\"}
    case "$command" in "$folder/"* | "$win\\"*) kill "$pid" 2> /dev/null || true ;; esac
  done
}

# The Windows form of a host path: Wine's drive Z: is the host's root.
winpath() {
  local p
  p=$(realpath -m "$1")
  echo "Z:${p//\//\\}"
}

# Runs a Windows program in the foreground and prints nothing of Wine's own; returns its exit code.
run_win() {
  wine_quiet "$@"
}

# Runs PROGRAM with exactly COMMANDLINE as its Windows command line (no re-quoting by Wine),
# in the current folder, and returns its exit code.
run_cmdline() {
  local program=$1 commandline=$2 file
  file=$(mktemp "$OVRA_E2E_WORK/cmdline.XXXXXX")
  printf '%s' "$commandline" > "$file"
  local code=0
  wine_quiet "$OVRA_E2E_BIN/spawn.exe" "$(winpath "$program")" "$(winpath "$file")" || code=$?
  rm -f "$file"
  return $code
}

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; false when SECONDS
# passed first. Every wait of the tests goes through here: they wait for what they expect to see,
# never for a fixed time. Time is read from the system's uptime, which only moves forward: the wall
# clock can be stepped by seconds on a virtual machine, which once ended a 30 s wait after 2 s.
wait_until() {
  local deadline=$(($(uptime_centiseconds) + $1 * 100))
  shift
  until "$@"; do
    (($(uptime_centiseconds) < deadline)) || return 1
    sleep 0.05
  done
}
uptime_centiseconds() {
  local seconds rest
  read -r seconds rest < /proc/uptime
  echo $((10#${seconds/./}))
}

# Waits up to SECONDS (30) for a file to exist.
wait_for_file() { wait_until "${2:-30}" test -e "$1"; }

# wait_gone PID [SECONDS]: the host process (or background job) PID ended within SECONDS (20).
running() { kill -0 "$1" 2> /dev/null; }
ended() { ! running "$1"; }
wait_gone() { wait_until "${2:-20}" ended "$1"; }

expect_eq() {
  [ "$1" == "$2" ] || fail "${3:-value}: expected '$2', got '$1'"
}

# The CRC-32 of a file as eight upper-case hex digits, from gzip's trailer (an independent oracle).
crc32_of() {
  gzip -c < "$1" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' \n' | tr a-f A-F
}

# pids_of FOLDER PROGRAM: the host processes of the Windows program FOLDER/PROGRAM, whether it was
# started by its host path or (by another Windows program) by its Windows path. Other tests run
# the same programs at the same time, so nothing is matched by the program's name alone.
pids_of() {
  local host win pid command
  host="$(realpath -m "$1")/$2"
  win="$(winpath "$1")\\$2"
  for pid in $(pgrep -f "$2" || true); do
    command=$(tr '\0' ' ' 2> /dev/null < "/proc/$pid/cmdline") || continue
    command=${command#\"}
    case "$command" in "$host"* | "$win"*) echo "$pid" ;; esac
  done
}

# The watchdogs started from FOLDER, and ending them: a viewer closes itself, saving its settings,
# when its watchdog is gone.
watchdog_pids_of() { pids_of "$1" Ovwd.exe; }
kill_watchdog_of() { watchdog_pids_of "$1" | xargs -r kill 2> /dev/null || true; }

# window_of FOLDER PROGRAM: the first visible X window of the program's process (without a window
# manager, the X window of a frameless popup is exactly the program's window).
window_of() {
  local pid window
  for pid in $(pids_of "$1" "$2"); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | head -n 1 || true)
    [ -n "$window" ] && echo "$window" && return 0
  done
  return 1
}

# start_viewer FOLDER [SWITCHES...]: starts FOLDER/Ovra.exe (copied there with its font file when
# missing) in the background with its own streams, and waits for its window. Sets VIEWER_JOB (the
# job's pid) and VIEWER_WINDOW (its X window id).
e2e_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
start_viewer() {
  local folder=$1
  shift
  mkdir -p "$folder"
  [ -e "$folder/Ovra.exe" ] || cp "$OVRA_BIN/Ovra.exe" "$folder/"
  [ -e "$folder/Ovra.ovf" ] || cp "$e2e_repo/viewer/resources/Ovra.ovf" "$folder/"
  local switch switches=()
  for switch in "$@"; do [ -z "$switch" ] || switches+=("$switch"); done  # an empty one is none
  # The top line shows the pointer's coordinates while it is over the window, and the native
  # rendering has no pointer: a pointer left by an earlier test goes to the screen's far corner.
  xdotool mousemove 1279 1023 2> /dev/null || true
  (cd "$folder" && wine_quiet "$folder/Ovra.exe" "${switches[@]}") < /dev/null > /dev/null 2>&1 &
  VIEWER_JOB=$!
  VIEWER_WINDOW=
  wait_until 30 viewer_window_shown "$folder" || fail "no window of the viewer in $folder"
}
viewer_window_shown() { VIEWER_WINDOW=$(window_of "$1" Ovra.exe); }

# close_viewer FOLDER: kills its watchdog; every viewer of FOLDER must then close itself.
no_viewer_in() { [ -z "$(pids_of "$1" Ovra.exe)" ]; }
close_viewer() {
  kill_watchdog_of "$1"
  wait_until 30 no_viewer_in "$1" || fail "the viewer in $1 did not close after its watchdog was killed"
}

# geometry WINDOW: "X,Y WIDTHxHEIGHT" of an X window; wait_geometry WINDOW GEOMETRY LABEL waits
# up to 10 s for it.
geometry() {
  xdotool getwindowgeometry "$1" 2> /dev/null |
    sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p; s/.*Geometry: \(.*\)/\1/p' | paste -sd' '
}
geometry_is() { [ "$(geometry "$1")" == "$2" ]; }
wait_geometry() {
  wait_until 10 geometry_is "$1" "$2" || fail "$3: the window is at '$(geometry "$1")', not '$2'"
}

# expect_window_as EXPECTED.PPM LABEL: the viewer's window shows exactly that frame within 10 s (it
# first shows the desktop color until its background is built).
window_shows() {
  import -window "$VIEWER_WINDOW" "$2/window.png" 2> /dev/null &&
    compare -metric AE "$1" "$2/window.png" "$2/difference.png" > /dev/null 2>&1
}
expect_window_as() {
  local expected=$1 label=$2 dir
  dir=$(dirname "$expected")
  wait_until 10 window_shows "$expected" "$dir" ||
    fail "$label: $(compare -metric AE "$expected" "$dir/window.png" /dev/null 2>&1) pixels differ (window.png, $(basename "$expected") and difference.png in $dir)"
  echo "ok   $label: $(identify -format '%w x %h' "$dir/window.png") pixels as rendered natively"
}

# The ZTree stand-in (tools/ztw). start_stand_in FOLDER [COMMANDS...]: starts one in FOLDER (its
# commands run at start) and waits for its start line; sets STAND_IN_JOB and STAND_IN_WINDOW (its
# window handle in hex, as the records carry it).
start_stand_in() {
  local folder=$1 before
  shift
  [ -e "$folder/ztw.exe" ] || cp "$OVRA_E2E_BIN/ztw.exe" "$folder/"
  before=$(start_lines "$folder")
  (cd "$folder" && wine_quiet "$folder/ztw.exe" "$@") < /dev/null > /dev/null 2>&1 &
  STAND_IN_JOB=$!
  wait_until 20 stand_in_started "$folder" "$before" || fail "the stand-in in $folder did not start"
  STAND_IN_WINDOW=$(sed -n 's/^start window=\([0-9A-F]*\) .*/\1/p' "$folder/ztw.log" | tail -n 1)
}
start_lines() { cat "$1/ztw.log" 2> /dev/null | grep -c '^start window=' || true; }
stand_in_started() { [ "$(start_lines "$1")" -gt "$2" ]; }

# stand_in FOLDER [--file NAME] COMMANDS...: hands the stand-in of FOLDER its commands through its
# command file (ztw.cmd, or NAME) and waits until it ran them: it removes the file then.
stand_in() {
  local folder=$1 file=ztw.cmd
  shift
  if [ "$1" = --file ]; then file=$2; shift 2; fi
  printf '%s\n' "$@" > "$folder/commands.tmp"
  mv "$folder/commands.tmp" "$folder/$file"
  wait_until 20 ended_file "$folder/$file" || fail "the stand-in in $folder did not take its commands: $*"
}
ended_file() { [ ! -e "$1" ]; }

# wait_for_log FOLDER TEXT [SECONDS]: a line of the stand-in's log holds TEXT within SECONDS (20).
wait_for_log() {
  wait_until "${3:-20}" grep -qF -- "$2" "$1/ztw.log" 2> /dev/null || fail "ztw.log in $1 never showed '$2'"
}

# zbar_locked FOLDER: another viewer could not claim the ZTree folder FOLDER now (ztr.flg is held).
zbar_locked() {
  wine_quiet "$OVRA_E2E_BIN/viewer_side.exe" "$(winpath "$1")" 0 locked
}
