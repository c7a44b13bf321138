# Shared by the ZTree link's end-to-end scripts: stand-ins (ztw.exe) and viewers (Ovra.exe) in
# folders of their own, driven and watched through their files. Source it after lib.sh.

ztree_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../.." && pwd)

# start_stand_in FOLDER [COMMANDS...]: starts a stand-in in FOLDER (its commands run at start);
# sets stand_in_job and stand_in_window (hex, as the stand-in logs it).
start_stand_in() {
  local folder=$1 before i
  shift
  [ -e "$folder/ztw.exe" ] || cp "$OVRA_E2E_BIN/ztw.exe" "$folder/"
  before=$(grep -c '^start window=' "$folder/ztw.log" 2> /dev/null || true)
  (cd "$folder" && wine_quiet "$folder/ztw.exe" "$@") < /dev/null > /dev/null 2>&1 &
  stand_in_job=$!
  for ((i = 0; i < 400; i++)); do
    [ "$(grep -c '^start window=' "$folder/ztw.log" 2> /dev/null || true)" -gt "${before:-0}" ] && break
    sleep 0.05
  done
  stand_in_window=$(sed -n 's/^start window=\([0-9A-F]*\) .*/\1/p' "$folder/ztw.log" | tail -n 1)
  [ -n "$stand_in_window" ] || fail "the stand-in in $folder did not start"
}

# drive FOLDER [--file NAME] COMMANDS...: hands a stand-in its commands and waits until they ran.
drive() {
  local folder=$1 file=ztw.cmd i
  shift
  if [ "$1" = --file ]; then file=$2; shift 2; fi
  printf '%s\n' "$@" > "$folder/commands.tmp"
  mv "$folder/commands.tmp" "$folder/$file"
  for ((i = 0; i < 400; i++)); do
    [ -e "$folder/$file" ] || return 0
    sleep 0.05
  done
  fail "the stand-in in $folder did not take its commands: $*"
}

# wait_for_log FOLDER TEXT [SECONDS]: a line of the stand-in's log holds TEXT.
wait_for_log() {
  local i
  for ((i = 0; i < ${3:-20} * 20; i++)); do
    grep -qF -- "$2" "$1/ztw.log" 2> /dev/null && return 0
    sleep 0.05
  done
  fail "ztw.log in $1 never showed '$2'"
}

# start_viewer FOLDER [SWITCHES...]: a viewer of its own in FOLDER; sets viewer_job.
start_viewer() {
  local folder=$1
  shift
  mkdir -p "$folder"
  cp "$OVRA_BIN/Ovra.exe" "$ztree_repo/viewer/resources/Ovra.ovf" "$folder/"
  (cd "$folder" && wine_quiet "$folder/Ovra.exe" "$@") < /dev/null > /dev/null 2>&1 &
  viewer_job=$!
  wait_for_file "$folder/Ovra.wdw" || fail "the viewer in $folder did not start"
}

# wait_gone JOB [SECONDS]: the background job ended.
wait_gone() {
  local i
  for ((i = 0; i < ${2:-20} * 10; i++)); do
    kill -0 "$1" 2> /dev/null || return 0
    sleep 0.1
  done
  return 1
}

# close_viewer FOLDER JOB: as when its watchdog is gone, the viewer closes itself.
close_viewer() {
  kill_watchdog_of "$1"
  wait_gone "$2" 30 || fail "the viewer in $1 did not close"
}

# expect_file_within FOLDER/FILE present|absent SECONDS
expect_file_within() {
  local i
  for ((i = 0; i < $3 * 20; i++)); do
    if [ "$2" = present ]; then [ -e "$1" ] && return 0; else [ -e "$1" ] || return 0; fi
    sleep 0.05
  done
  fail "$1 is not $2 after $3 s"
}

# zbar_locked FOLDER: another viewer could not claim FOLDER now (its ztr.flg is held).
zbar_locked() {
  wine_quiet "$OVRA_E2E_BIN/viewer_side.exe" "$(winpath "$1")" 0 locked
}
