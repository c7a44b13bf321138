# Sound from the real viewer under Wine. The ZTree stand-in shows a file (remote mode, /rmZZ), a tap
# of right Ctrl or right Shift in the viewer plays it: the viewer writes a1.dat and starts Ovsd.exe,
# which plays through Wine's ALSA driver into played-RATE.raw (one file per sample rate, so two
# playbacks of different rates keep their own output). A WAV file plays byte for byte; an MP3 file
# made by lame is decoded by the wave mapper into PCM of its frames' length; a tap during a
# playback stops that player before the next one starts; Sh/Ctrl-Del stops a playback.
source "$(dirname "$0")/../../lib.sh"

[ -n "${DISPLAY:-}" ] || fail "the viewer needs an X display (DISPLAY is not set)"
command -v lame > /dev/null || fail "lame is not installed (scripts/packages.txt)"
dir=$(new_workdir)
trap 'kill_folder_processes "$dir"' EXIT
folder="$(winpath "$dir")\\"
"$WINE64" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f > /dev/null 2>&1

# Samples are all odd, so no stereo frame of the data is silent: the silence Wine's ALSA sink
# writes when a buffer comes late is stripped from the output before it is compared.
# write_wave NAME RATE SECONDS: a 16-bit stereo sawtooth, its data alone in NAME.data.
write_wave() {
  perl -e '
    my ($path, $rate, $seconds) = @ARGV;
    my $data = pack("v*", map { (($_ * 389 + 7) & 0xFFFF) | 1 } 0 .. $rate * $seconds * 2 - 1);
    my $fmt = pack("v v V V v v", 1, 2, $rate, $rate * 4, 4, 16);
    my $body = "WAVE" . "fmt " . pack("V", length $fmt) . $fmt . "data" . pack("V", length $data) . $data;
    open(my $w, ">:raw", $path) or die; print $w "RIFF", pack("V", length $body), $body;
    open(my $d, ">:raw", "$path.data") or die; print $d $data;' "$dir/$1" "$2" "$3"
}
# strip_silence FILE: the stereo frames of FILE that are not silent, into FILE.sound.
strip_silence() {
  perl -e '
    local $/; open(my $in, "<:raw", $ARGV[0]) or die; my $all = <$in>;
    open(my $out, ">:raw", "$ARGV[0].sound") or die;
    print $out grep { $_ ne "\0\0\0\0" } unpack("(a4)*", $all);' "$1"
}
size_of() { stat -c %s "$1" 2> /dev/null || echo 0; }

write_wave tone.wav 44100 2
write_wave long.wav 22050 60
write_wave short.wav 11025 1
# Two seconds of two tones, encoded by lame (its defaults: 128 kbit/s joint stereo at 44.1 kHz).
perl -e '
  open(my $w, ">:raw", $ARGV[0]) or die;
  my $data = pack("s<*", map { (int(8000 * sin($_ * 0.0627)) | 1, int(6000 * sin($_ * 0.094)) | 1) } 0 .. 88199);
  my $fmt = pack("v v V V v v", 1, 2, 44100, 176400, 4, 16);
  print $w "RIFF", pack("V", 36 + length $data), "WAVE", "fmt ", pack("V", 16), $fmt, "data", pack("V", length $data), $data;' \
  "$dir/tones.wav"
lame --quiet "$dir/tones.wav" "$dir/tones.mp3" || fail "lame could not encode"
# The frames of the MP3 file, counted from its frame headers (MPEG-1 Layer III).
mp3_frames=$(perl -e '
  local $/; open(my $in, "<:raw", $ARGV[0]) or die; my $d = <$in>;
  my @kbps = (0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320);
  my @rates = (44100, 48000, 32000);
  my ($at, $n) = (0, 0);
  while ($at + 4 <= length $d) {
    my ($a, $b, $c) = unpack("C3", substr($d, $at, 3));
    last unless $a == 0xFF && ($b & 0xFE) == 0xFA;
    $at += int(144000 * $kbps[$c >> 4] / $rates[($c >> 2) & 3]) + (($c >> 1) & 1);
    $n++;
  }
  print $at == length $d ? $n : 0;' "$dir/tones.mp3")
[ "$mp3_frames" -gt 0 ] || fail "tones.mp3 is not a plain sequence of frames"

printf '</usr/share/alsa/alsa.conf>\npcm.!default { type file; slave.pcm "null"; file "%s/played-%%r.raw"; format "raw" }\n' \
  "$dir" > "$dir/asound.conf"
export ALSA_CONFIG_PATH="$dir/asound.conf"  # the viewer passes its environment on to the player
start_viewer "$dir" /rmZZ
# The stand-in's window must not lie over the viewer's, whose pixels tell when it shows a file.
start_stand_in "$dir"
stand_in "$dir" "place 0 600 640 400"
# Typing reaches the window that has the focus: a click gives it to the viewer.
xdotool mousemove --window "$VIEWER_WINDOW" 200 200 click 1 mousemove 1000 1000

# The players started from this folder (Wine shows them by their Windows path).
players() {
  local want pid command
  want="$(winpath "$dir")\\Ovsd.exe"
  for pid in $(pgrep -f 'Ovsd\.exe'); do
    command=$(tr -d '\0' 2> /dev/null < "/proc/$pid/cmdline") || continue  # it may have just ended
    case "$command" in "$want"*) echo "$pid" ;; esac
  done
}
window_sum() { import -window "$VIEWER_WINDOW" rgb:- 2> /dev/null | md5sum; }
# The window as it is once two captures in a row agree.
steady_sum() {
  local last now=""
  until [ -n "$now" ] && [ "$now" = "${last:-}" ]; do
    last=$now
    now=$(window_sum)
  done
  echo "$now"
}
# show NAME: the stand-in shows the file, and the viewer's window, steady before, changes.
show() {
  local before
  before=$(steady_sum)
  stand_in "$dir" "show $folder$1"
  wait_until 20 eval '[ "$(window_sum)" != "$before" ]' || fail "the viewer did not show $1"
}
# tap KEY: a quick tap by hand, held for 50 ms: the viewer sees a right modifier key by polling its
# state once a tick, so a press and release between two ticks would go unseen.
tap() { xdotool keydown --window "$VIEWER_WINDOW" "$1" sleep 0.05 keyup --window "$VIEWER_WINDOW" "$1"; }
# tap_until KEY CONDITION...: taps until CONDITION holds, at most three times (a busy machine can
# hold the viewer past the whole tap).
tap_until() {
  local key=$1 try
  shift
  for try in 1 2 3; do
    tap "$key"
    wait_until 20 "$@" && return 0
  done
  return 1
}
playing() { [ -n "$(players)" ]; }
silent() { [ -z "$(players)" ]; }
# played_more_than RATE BYTES: the players have written more than BYTES of sound at RATE.
played_more_than() { [ "$(size_of "$dir/played-$1.raw")" -gt "$2" ]; }

# A WAV file plays byte for byte; a1.dat is the file (but for the 64 bytes the player clears).
show tone.wav
tap_until Control_R playing || fail "no player started after a tap of right Ctrl"
wait_until 120 silent || fail "the player of tone.wav did not end"
cmp -s -i 64 "$dir/a1.dat" "$dir/tone.wav" || fail "a1.dat is not tone.wav"
strip_silence "$dir/played-44100.raw"
cmp "$dir/played-44100.raw.sound" "$dir/tone.wav.data" || fail "the played sound is not tone.wav's data"
echo "ok   a WAV file tapped in the viewer plays byte for byte"

# An MP3 file plays through the wave mapper: every frame is decoded into 1,152 stereo samples of
# 16 bits; only the decoder's lead-in (under two frames) is silent.
rm -f "$dir/played-44100.raw"
show tones.mp3
tap_until Shift_R playing || fail "no player started after a tap of right Shift"
wait_until 120 silent || fail "the player of tones.mp3 did not end"
[ "$(size_of "$dir/a1.dat")" -eq $(($(size_of "$dir/tones.mp3") + 58)) ] || fail "a1.dat is not 58 bytes longer than tones.mp3"
strip_silence "$dir/played-44100.raw"
frames=$(($(size_of "$dir/played-44100.raw.sound") / 4))
expected=$((mp3_frames * 1152))
[ "$frames" -le "$expected" ] && [ "$frames" -gt $((expected - 2 * 1152)) ] ||
  fail "tones.mp3 ($mp3_frames frames) gave $frames sounding stereo samples, expected up to $expected"
echo "ok   an MP3 file made by lame plays: $frames of $expected samples sound"

# A tap during a playback stops the player; the next one starts only after it has ended, and plays
# the file shown at the second tap.
show long.wav
tap_until Control_R playing || fail "long.wav did not start playing"
wait_until 60 played_more_than 22050 400000 || fail "long.wav did not start playing"
show short.wav
# The first player's output must not grow once the second player's output has begun.
tap_until Control_R test -e "$dir/played-11025.raw" || fail "no second player started"
at_second=$(size_of "$dir/played-22050.raw")
wait_until 60 silent || fail "the player of short.wav did not end"
strip_silence "$dir/played-11025.raw"
cmp "$dir/played-11025.raw.sound" "$dir/short.wav.data" || fail "the second tap did not play short.wav"
strip_silence "$dir/played-22050.raw"
played=$(size_of "$dir/played-22050.raw.sound")
[ "$(size_of "$dir/played-22050.raw")" = "$at_second" ] || fail "the first player still played when the second began"
[ "$played" -lt "$(size_of "$dir/long.wav.data")" ] || fail "long.wav played to its end"
cmp -n "$played" "$dir/played-22050.raw.sound" "$dir/long.wav.data" || fail "long.wav was not played in order"
echo "ok   a second tap stops the first player ($played bytes played) before the second starts"

# Sh/Ctrl-Del stops the playback: after the key the player plays at most the two buffers of two
# seconds it has queued, and ends.
rm -f "$dir/played-22050.raw"
show long.wav
tap_until Control_R playing || fail "long.wav did not start playing again"
wait_until 60 played_more_than 22050 400000 || fail "long.wav did not start playing again"
at_key=$(size_of "$dir/played-22050.raw")
start=$(date +%s%N)
tap ctrl+shift+Delete
wait_until 30 silent || fail "the player did not end after Sh/Ctrl-Del"
took=$((($(date +%s%N) - start) / 1000000))
after=$(($(size_of "$dir/played-22050.raw") - at_key))
[ "$after" -le $((2 * 2 * 88200)) ] || fail "the player played $after bytes after Sh/Ctrl-Del, more than two buffers"
echo "ok   Sh/Ctrl-Del stops the player: $after bytes ($((after * 1000 / 88200)) ms of sound) and $took ms after the key"

close_viewer "$dir"
