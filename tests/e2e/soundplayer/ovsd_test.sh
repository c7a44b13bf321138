# Ovsd.exe under Wine on a real wave output: Wine's ALSA driver plays into a file sink, so the
# bytes the program played can be compared with the data of the WAVE file it was given.
source "$(dirname "$0")/../lib.sh"

OVSD="$OVRA_BIN/Ovsd.exe"

# The prefix plays through ALSA; each test folder's ALSA configuration makes the default device
# write raw PCM to played.raw and discard it (the null sink has no clock: playing runs faster than
# real time). When a buffer comes late, as on a busy machine, Wine fills the gap with silence, so
# the checks compare the played sound without its silent frames against data that has none.
"$WINE64" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f > /dev/null

# new_sound_folder LABEL CONTROL-BYTE: a test folder with Ovra.flg holding the control byte (hex)
# and the ALSA configuration.
new_sound_folder() {
  local dir
  dir=$(new_workdir "$1")
  printf "\\x$2" > "$dir/Ovra.flg"
  printf '</usr/share/alsa/alsa.conf>\npcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' \
    "$dir/played.raw" > "$dir/asound.conf"
  echo "$dir"
}

# write_pcm DIR DATA-BYTES: a1.dat holding DATA-BYTES of a 16-bit stereo sawtooth at 44,100 Hz
# (176,400 bytes per second, so each of the player's buffers holds 352,800 bytes) whose samples
# are all odd, hence never silent, and the data alone in data.raw.
write_pcm() {
  perl -e '
    my ($dir, $size) = @ARGV;
    my $data = pack("v*", map { (($_ * 389 + 7) & 0xFFFF) | 1 } 0 .. $size / 2 - 1);
    my $fmt = pack("v v V V v v", 1, 2, 44100, 176400, 4, 16);
    my $body = "WAVE" . "fmt " . pack("V", length $fmt) . $fmt . "data" . pack("V", $size) . $data;
    open(my $w, ">:raw", "$dir/a1.dat") or die; print $w "RIFF", pack("V", length $body), $body;
    open(my $d, ">:raw", "$dir/data.raw") or die; print $d $data;' "$1" "$2"
}

# write_mp3 DIR FRAMES: a1.dat as the viewer makes it for MP3 data (the 30-byte MPEG Layer III
# format block), holding FRAMES silent MPEG-1 Layer III frames of 417 bytes (128 kbit/s, 44.1 kHz,
# stereo, 1,152 samples each).
write_mp3() {
  perl -e '
    my ($dir, $frames) = @ARGV;
    my $data = ("\xFF\xFB\x90\x00" . ("\0" x 413)) x $frames;
    my $fmt = pack("v v V V v v v v V v v v", 0x55, 2, 44100, 16000, 1, 0, 12, 1, 2, 417, 1, 1393);
    my $body = "WAVE" . "fmt " . pack("V", length $fmt) . $fmt . "data" . pack("V", length $data) . $data;
    open(my $w, ">:raw", "$dir/a1.dat") or die; print $w "RIFF", pack("V", length $body), $body;' "$1" "$2"
}

# play DIR: runs Ovsd.exe in DIR (its current folder) and fails unless it ends by itself with 0.
play() {
  local dir=$1 code=0
  (cd "$dir" && ALSA_CONFIG_PATH="$dir/asound.conf" timeout 60 "$WINE64" "$OVSD") || code=$?
  expect_eq "$code" 0 "exit code of Ovsd.exe"
}

played_size() {
  stat -c %s "$1/played.raw" 2> /dev/null || echo 0
}

# The sound played in DIR without its silent stereo frames, into sound.raw.
strip_silence() {
  perl -e '
    local $/; open(my $in, "<:raw", "$ARGV[0]/played.raw") or die; my $all = <$in>;
    open(my $out, ">:raw", "$ARGV[0]/sound.raw") or die;
    print $out grep { $_ ne "\0\0\0\0" } unpack("(a4)*", $all);' "$1"
}

# Two and a half buffers and a bit: both buffers are refilled, the last piece is short; every
# byte of the data arrives at the device in order, and the player ends by itself.
dir=$(new_sound_folder play 01)
write_pcm "$dir" 882012
play "$dir"
strip_silence "$dir"
cmp "$dir/sound.raw" "$dir/data.raw" || fail "the played bytes differ from the WAVE data"
echo "ok   882,012 bytes played byte for byte"

# A sound of a few thousand bytes fits in the first buffer.
dir=$(new_sound_folder short 01)
write_pcm "$dir" 6000
play "$dir"
strip_silence "$dir"
cmp "$dir/sound.raw" "$dir/data.raw" || fail "the short sound was not played byte for byte"
echo "ok   6,000 bytes played byte for byte"

# MP3 data behind the viewer's format block is decoded by the system: 40 silent frames give
# at least 40 x 1,152 stereo samples of 16 bits, all silence but for the decoder's few steps of
# noise (raw MP3 bytes taken for PCM would be short and loud).
dir=$(new_sound_folder mp3 01)
write_mp3 "$dir" 40
play "$dir"
[ "$(played_size "$dir")" -ge $((40 * 1152 * 4)) ] || fail "40 MP3 frames gave $(played_size "$dir") bytes"
loud=$(od -An -v -td2 "$dir/played.raw" |
  awk '{ for (i = 1; i <= NF; i++) if ($i > 16 || $i < -16) n++ } END { print n + 0 }')
expect_eq "$loud" 0 "samples louder than silence"
echo "ok   40 MP3 frames decoded and played"

# With bit 0 of the control byte clear the viewer wants silence: the two buffers queued at the
# start may play, nothing is refilled, and the player leaves at its first poll.
dir=$(new_sound_folder stopped fe)
write_pcm "$dir" 882012
play "$dir"
strip_silence "$dir"
played=$(stat -c %s "$dir/sound.raw")
[ "$played" -le 705600 ] || fail "a stopped player played $played bytes, more than its two buffers"
cmp -n "$played" "$dir/sound.raw" "$dir/data.raw" || fail "a stopped player played other bytes"
echo "ok   a clear control byte stops the player after $played bytes"

echo "all Ovsd cases passed"
