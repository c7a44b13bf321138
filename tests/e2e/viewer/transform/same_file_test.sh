# A piece of a split, or the output file of a join, that is the highlighted file under another name
# (".\", "..\", another case, its 8.3 short name) is refused with the command's syntax message, and
# the file keeps every byte: the viewer judges names by the file they reach, not by their spelling.
# A file that another program has open for writing is not joined.
source "$(dirname "$0")/../../lib.sh"

dir=$(new_workdir)
trap 'kill_folder_processes "$dir"' EXIT
folder="$(winpath "$dir")\\"
mkdir -p "$dir/sub"
content=$'one\r\ntwo\r\nthree\r\n'
for name in x1.txt x2.txt x3.txt g.txt; do printf '%s' "$content" > "$dir/$name"; done

# The 8.3 name Wine gives a long name has a hash of three characters; a split needs a counter of
# digits in the piece name, so the first long name whose short name holds a digit is used.
short_name() { "$WINE64" winepath -s "$(winpath "$dir/$1")" 2> /dev/null | tr -d '\r' | sed 's/.*\\//'; }
long= short= counter=
for candidate in anotherlongname.txt longsourcename.txt thirdlongfilename.txt fourthlongfilename.txt; do
  printf '%s' "$content" > "$dir/$candidate"
  name=$(short_name "$candidate")
  base=${name%%.*}
  if [[ "$name" == *"~"* && "$base" =~ ^(.*[^0-9])([0-9]{1,4})([^0-9]*)$ ]]; then
    long=$candidate short=$name
    counter="${BASH_REMATCH[1]}:${BASH_REMATCH[2]}:${BASH_REMATCH[3]}${name#"$base"}"
    break
  fi
done
[ -n "$long" ] || echo "note: no short name with a digit; the split's short-name case is left out"

printf '\xd6\x01\x00\x00\x4b\x00\x28\x00\xd6\x01\x00\x00\x64\x00\x28\x00Vm0512o!s-115200' > "$dir/Ovra.ini"
start_viewer "$dir" /rmZZ
start_stand_in "$dir"

# answers TEXT: how many answers the stand-in saw holding TEXT.
answers() { grep '^seen' "$dir/ztw.log" 2> /dev/null | grep -cF -- "$1" || true; }
more_answers() { [ "$(answers "$1")" -gt "$2" ]; }
# command FILE KEY LINE ANSWER: the stand-in shows FILE, passes LINE with KEY (y or ctrly), and the
# viewer answers with a record holding ANSWER.
command() {
  local before
  before=$(answers "$4")
  stand_in "$dir" "show ${folder}$1"
  stand_in "$dir" "$2 $3"
  wait_until 20 more_answers "$4" "$before" ||
    fail "'$3' on $1 was not answered with '$4' (ztw.log: $(grep '^seen' "$dir/ztw.log" | tail -n 1))"
}
# unchanged FILE: FILE holds the content it was given, byte for byte.
unchanged() { cmp -s "$dir/$1" <(printf '%s' "$content") || fail "$1 changed: $(od -c < "$dir/$1" | head -n 3)"; }

split_refused='status=s mode=n command=Y argument=s kind=F path="'
split_message='text="Qspli syntax, Ex: Qspli,a,1370,out:00:.txt (y only)"'
pieces=(".\\x:1:.txt" "sub\\..\\X:1:.TXT" "${folder^^}x:1:.txt")
listing=$(ls "$dir" | grep -v '^ztw\.' | tr '\n' ' ')
for piece in "${pieces[@]}"; do
  command x1.txt y "Qspli,a,1,$piece" "${split_refused}${folder}x1.txt\" aux=\"\" $split_message"
  unchanged x1.txt
done
expect_eq "$(ls "$dir" | grep -v '^ztw\.' | tr '\n' ' ')" "$listing" "the folder after the refused splits"
if [ -n "$long" ]; then
  command "$long" y "Qspli,a,1,$counter" "${split_refused}${folder}${long}\" aux=\"\" $split_message"
  unchanged "$long"
fi
echo "ok   a split whose piece is the file under another name is refused (${#pieces[@]} spellings${long:+ and $short})"

# The output file named ".\x2.txt" (Qoutp empties it; its content is written again), then a join of
# x2.txt with Y and with Ctrl-Y; the same through the long file's short name.
join_message='text="Qjoin syntax, Ex: Qjoin, (Ctrl-y only)"'
outputs=("x2.txt:.\\x2.txt")
[ -z "$long" ] || outputs+=("$long:$short")
for pair in "${outputs[@]}"; do
  file=${pair%%:*} output=${pair#*:}
  command g.txt y "Qoutp,$output" "status=k mode=n command=Y argument=s kind=F path=\"${folder}g.txt\""
  printf '%s' "$content" > "$dir/$file"
  command "$file" y "Qjoin," "status=s mode=n command=Y argument=s kind=F path=\"${folder}${file}\" aux=\"\" $join_message"
  command "$file" ctrly "Qjoin," "status=s mode=n command=Y argument=t kind=F path=\"${folder}${file}\" aux=\"\" $join_message"
  unchanged "$file"
done
echo "ok   a join whose output file is the file under another name is refused"

# x3.txt open for writing by another program (sharing reading and writing): the join fails with
# "File Error" and the output file stays empty.
wine_quiet "$OVRA_E2E_BIN/hold_file.exe" "$(winpath "$dir/x3.txt")" "$(winpath "$dir/held.flag")" write &
holder=$!
wait_for_file "$dir/held.flag" 20 || fail "hold_file did not open x3.txt"
command g.txt y "Qoutp,out.txt" "status=k mode=n command=Y argument=s kind=F path=\"${folder}g.txt\" aux=\"\" text=\"Qoutp,out.txt"
command x3.txt y "Qjoin," "status=e mode=n command=Y argument=s kind=F path=\"${folder}x3.txt\" aux=\"\" text=\"File Error\""
rm -f "$dir/held.flag"
wait_gone "$holder" || fail "hold_file did not end"
[ ! -s "$dir/out.txt" ] || fail "a file open for writing was joined: $(od -c < "$dir/out.txt" | head -n 2)"
unchanged x3.txt
echo "ok   a file open for writing elsewhere is not joined"
