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
    command=$(tr '\0' ' ' < "/proc/$pid/cmdline" 2> /dev/null) || continue
    command=${command#\"}
    case "$command" in "$folder/"* | "$win\\"*) kill "$pid" 2> /dev/null || true ;; esac
  done
}

# The watchdogs started from FOLDER (Wine shows a Windows program by its Windows path), and ending
# them: a viewer closes itself, saving its settings, when its watchdog is gone. Other tests may run
# watchdogs of their own at the same time, so nothing is matched by name alone.
watchdog_pids_of() {
  local want pid command
  want="$(winpath "$1")\\Ovwd.exe"
  for pid in $(pgrep -f 'Ovwd\.exe'); do
    command=$(tr -d '\0' < "/proc/$pid/cmdline" 2> /dev/null) || continue
    case "$command" in "$want"*) echo "$pid" ;; esac
  done
}
kill_watchdog_of() { watchdog_pids_of "$1" | xargs -r kill 2> /dev/null || true; }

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

# Waits up to SECONDS for a file to exist.
wait_for_file() {
  local path=$1 seconds=${2:-30} i
  for ((i = 0; i < seconds * 20; i++)); do
    [ -e "$path" ] && return 0
    sleep 0.05
  done
  return 1
}

expect_eq() {
  [ "$1" == "$2" ] || fail "${3:-value}: expected '$2', got '$1'"
}

# The CRC-32 of a file as eight upper-case hex digits, from gzip's trailer (an independent oracle).
crc32_of() {
  gzip -c < "$1" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' \n' | tr a-f A-F
}

# The viewer's window, for the tests that compare it with the frame ovra_screenshot renders.
# start_viewer DIR [SWITCHES]: starts DIR/Ovra.exe in the background and waits for its window;
# sets VIEWER_JOB (the job's pid) and VIEWER_WINDOW (the X window id).
start_viewer() {
  local dir=$1 i
  (cd "$dir" && wine_quiet "$dir/Ovra.exe" ${2:-}) < /dev/null > /dev/null 2>&1 &
  VIEWER_JOB=$!
  VIEWER_WINDOW=""
  for ((i = 0; i < 300; i++)); do
    VIEWER_WINDOW=$(xdotool search --onlyvisible --name '^Ovra$' 2> /dev/null | tail -n 1) && [ -n "$VIEWER_WINDOW" ] && return 0
    sleep 0.1
  done
  fail "no visible window named Ovra for $dir"
}

# expect_window_as EXPECTED.PPM LABEL: captures the viewer's window until it shows exactly that
# frame (it first shows the desktop color until its background is built), for up to 10 s.
expect_window_as() {
  local expected=$1 label=$2 dir i metric=""
  dir=$(dirname "$expected")
  for ((i = 0; i < 50; i++)); do
    import -window "$VIEWER_WINDOW" "$dir/window.png" 2> /dev/null || true
    metric=$(compare -metric AE "$expected" "$dir/window.png" "$dir/difference.png" 2>&1) && break
    sleep 0.2
  done
  [ "$metric" = 0 ] || fail "$label: $metric pixels differ (window.png, $(basename "$expected") and difference.png in $dir)"
  echo "ok   $label: $(identify -format '%w x %h' "$dir/window.png") pixels as rendered natively"
}

# close_viewer DIR: kills its watchdog; the viewer must then close itself.
close_viewer() {
  local i
  kill_watchdog_of "$1"
  for ((i = 0; i < 300; i++)); do kill -0 "$VIEWER_JOB" 2> /dev/null || return 0; sleep 0.1; done
  fail "the viewer in $1 did not close after its watchdog was killed"
}
