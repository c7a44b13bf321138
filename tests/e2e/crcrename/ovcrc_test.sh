# Ovcrc.exe under Wine on real files: each case makes a.txt, runs the program with an exact
# command line and checks the exit code and the folder's files afterwards.
source "$(dirname "$0")/../lib.sh"

OVCRC="$OVRA_BIN/Ovcrc.exe"
failures=0

# rename_case WHAT CONTENT COMMANDLINE EXIT FILES-AFTER
#   CONTENT is "text:..." for that text, or "size:N" for N zero bytes.
rename_case() {
  local what=$1 content=$2 line=$3 want=$4 files=$5 dir code=0
  dir=$(new_workdir "$(echo "$what" | tr -c 'a-zA-Z0-9\n' '_')")
  case "$content" in
    text:*) printf '%s' "${content#text:}" > "$dir/a.txt" ;;
    size:*) truncate -s "${content#size:}" "$dir/a.txt" ;;
  esac
  (cd "$dir" && run_cmdline "$OVCRC" "$line") || code=$?
  local got
  got=$(cd "$dir" && ls | tr '\n' ' ' | sed 's/ $//')
  if [ "$code" != "$want" ] || [ "$got" != "$files" ]; then
    echo "FAIL $what: exit $code (want $want), files '$got' (want '$files')"
    failures=$((failures + 1))
  else
    echo "ok   $what"
  fi
}

zeros29999999=$(truncate -s 29999999 /tmp/ovcrc-zeros.$$ && crc32_of /tmp/ovcrc-zeros.$$; rm -f /tmp/ovcrc-zeros.$$)

rename_case "marker gets the check value" text:123456789 'ovcrc a.txt "b-%c.txt"' 0 "b-CBF43926.txt"
rename_case "capital marker" text:123456789 'ovcrc a.txt "b-%C.txt"' 0 "b-CBF43926.txt"
rename_case "second marker gets the CRC" text:123456789 'ovcrc a.txt "%c-%c.txt"' 0 "00000000-CBF43926.txt"
rename_case "quoted program path and names" text:abc '"C:\Program Files\Ovcrc.exe" "a.txt" "new name.txt"' 0 "new name.txt"
rename_case "unquoted new name followed by a space" text:abc 'ovcrc a.txt %c.txt ' 0 "352441C2.txt"
rename_case "unquoted new name at the very end" text:abc 'ovcrc a.txt b.txt' 1 "a.txt"
rename_case "percent d" text:abc 'ovcrc a.txt "b%d.txt"' 1 "a.txt"
rename_case "empty file with a marker" text: 'ovcrc a.txt "%c"' 1 "a.txt"
rename_case "empty file without a marker" text: 'ovcrc a.txt "b.txt"' 0 "b.txt"
rename_case "29,999,999 bytes with a marker" size:29999999 'ovcrc a.txt "%c"' 0 "$zeros29999999"
rename_case "30,000,000 bytes with a marker" size:30000000 'ovcrc a.txt "%c"' 1 "a.txt"
rename_case "30,000,000 bytes without a marker" size:30000000 'ovcrc a.txt "b"' 0 "b"
rename_case "missing file" text:abc 'ovcrc nothere.txt "%c"' 1 "a.txt"
rename_case "renamed to its own name" text:abc 'ovcrc a.txt "a.txt"' 0 "a.txt"

# The system refuses to replace an existing file.
dir=$(new_workdir clash)
printf 'abc' > "$dir/a.txt"
printf 'keep' > "$dir/352441C2.txt"
code=0
(cd "$dir" && run_cmdline "$OVCRC" 'ovcrc a.txt "%c.txt"') || code=$?
if [ "$code" = 1 ] && [ "$(cat "$dir/352441C2.txt")" = keep ] && [ -e "$dir/a.txt" ]; then
  echo "ok   new name exists"
else
  echo "FAIL new name exists: exit $code"
  failures=$((failures + 1))
fi

# Names of 255 characters are the longest: an absolute path of 255 works, one of 256 does not.
dir=$(new_workdir long-names)
prefix="$(winpath "$dir")\\"
for length in 255 256; do
  name=$(printf 'n%.0s' $(seq $((length - ${#prefix}))))
  printf 'x' > "$dir/$name"
  code=0
  (cd "$dir" && run_cmdline "$OVCRC" "ovcrc \"$prefix$name\" \"short$length\"") || code=$?
  want=$([ "$length" = 255 ] && echo 0 || echo 1)
  if [ "$code" != "$want" ]; then
    echo "FAIL old name of $length characters: exit $code (want $want)"
    failures=$((failures + 1))
  else
    echo "ok   old name of $length characters"
  fi
done

# A file that another Windows program holds open without sharing keeps its name; once it is
# released the same command renames it.
dir=$(new_workdir held)
printf '123456789' > "$dir/a.txt"
wine_quiet "$OVRA_E2E_BIN/hold_file.exe" "$(winpath "$dir/a.txt")" "$(winpath "$dir/held.flag")" &
holder=$!
wait_for_file "$dir/held.flag" || fail "the holder did not open the file"
code=0
(cd "$dir" && run_cmdline "$OVCRC" 'ovcrc a.txt "%c.txt"') || code=$?
[ "$code" = 1 ] && [ -e "$dir/a.txt" ] || { echo "FAIL held file: exit $code"; failures=$((failures + 1)); }
rm -f "$dir/held.flag"
wait "$holder"
code=0
(cd "$dir" && run_cmdline "$OVCRC" 'ovcrc a.txt "%c.txt"') || code=$?
[ "$code" = 0 ] && [ -e "$dir/CBF43926.txt" ] && echo "ok   held file keeps its name, released file is renamed" ||
  { echo "FAIL released file: exit $code"; failures=$((failures + 1)); }

[ "$failures" = 0 ] || fail "$failures case(s) failed"
echo "all Ovcrc cases passed"
