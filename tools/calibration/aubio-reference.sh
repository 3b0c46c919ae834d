#!/bin/sh
# Writes reference lists of songs for pulsereel-calibrate-beats --reference DIR, made
# with Debian's aubio-tools, one time in seconds a line:
#   DIR/kicks/<song name>.txt  the onsets aubio's onset detector finds in the song's
#                              low band (the song through FFmpeg's 150 Hz low-pass
#                              twice, as the sampler's lowest band hears it)
#   DIR/beats/<song name>.txt  the beats aubio's beat tracker finds in the whole song
#   DIR/onsets/<song name>.txt the onsets aubio's onset detector finds in the whole song,
#                              to check the beats against (--onsets DIR/onsets)
#
#   tools/calibration/aubio-reference.sh DIR SONG...
set -eu
[ $# -ge 2 ] || { echo "usage: $0 DIR SONG..." >&2; exit 2; }
dir=$1
shift
mkdir -p "$dir/kicks" "$dir/beats" "$dir/onsets"
low=$(mktemp --suffix=.wav)
trap 'rm -f "$low"' EXIT
for song in "$@"; do
    name=$(basename "$song")
    name=${name%.*}
    ffmpeg -loglevel error -y -i "$song" -af lowpass=f=150,lowpass=f=150 -ac 1 "$low"
    aubio onset "$low" > "$dir/kicks/$name.txt"
    aubio beat "$song" > "$dir/beats/$name.txt"
    aubio onset "$song" > "$dir/onsets/$name.txt"
done
