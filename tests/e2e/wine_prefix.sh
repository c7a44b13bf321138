# The Wine prefix of this build tree: made on first use, kept afterwards; the wine server is kept
# up between the tests ("start") and ended at the end ("stop").
set -euo pipefail
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINE64=${OVRA_WINE64:-/usr/lib/wine/wine64}
WINESERVER=${OVRA_WINESERVER:-/usr/lib/wine/wineserver}

# Wine's servers and services outlive the commands that start them; none may keep ctest's output
# pipe open, so every Wine command here has its own standard streams.
quiet() { "$@" < /dev/null > /dev/null 2>&1; }

case "${1:-start}" in
  start)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "making the Wine prefix $WINEPREFIX"
      quiet "$WINE64" wineboot -i
      quiet "$WINESERVER" -w
      # A crashing program must exit at once with its backtrace, not wait for a dialog.
      quiet "$WINE64" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
      quiet "$WINESERVER" -w
    fi
    # A server left running by an interrupted run is simply used again.
    quiet "$WINESERVER" -p || true
    # Start Wine's services now, detached from ctest, rather than inside the first test.
    quiet "$WINE64" cmd /c exit
    # A program that stays on Wine's desktop until "stop": otherwise Wine closes the desktop about
    # a second after each test's last program, and a program started in that moment can find no
    # desktop to make its window on (the viewer then ends with "wind" in fail.dat). Without a
    # display the desktop is left alone: one begun without it must be able to go.
    # It runs on after this script: its streams are its own, never ctest's.
    if [ -n "${DISPLAY:-}" ]; then
      "$WINE64" "$OVRA_E2E_BIN/keep_desktop.exe" < /dev/null > /dev/null 2>&1 &
    fi
    mkdir -p "$OVRA_E2E_WORK"
    echo "prefix ready"
    ;;
  stop)
    quiet "$WINESERVER" -k || true
    ;;
esac
