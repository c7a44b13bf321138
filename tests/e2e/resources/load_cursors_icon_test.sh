# The viewer's icon and 17 cursors, compiled into a program and loaded by Windows (Wine) itself:
# every cursor a monochrome 32 x 32 cursor with its hot spot at 10,10, the icon in both sizes.
source "$(dirname "$0")/../lib.sh"

run_win "$OVRA_E2E_BIN/load_cursors_icon.exe" || fail "the system did not load the resources as expected"
grep -c '^ok' "$WINE_LOG" | { read -r n; expect_eq "$n" 56 "checks passed"; }
echo "ok   icon and 17 cursors load with hot spot 10,10"
