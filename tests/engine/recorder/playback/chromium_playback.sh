#!/usr/bin/env bash
# Plays a fresh recording in real clients: ffprobe must read every frame
# without an error, and headless Chromium must play it in a <video> element
# to its end. Exits 77 (skipped) when chromium is not installed.
# Usage: chromium_playback.sh RECORD_SAMPLE_TOOL
set -euo pipefail
tool=$1
browser=$(command -v chromium || true)
if [[ -z $browser ]]; then
  echo "SKIPPED: chromium is not installed (apt-get install chromium) - playback in a browser not checked"
  exit 77
fi
work=$(mktemp -d)
browser_group=
cleanup() {
  if [[ -n $browser_group ]]; then
    kill -- "-$browser_group" 2>/dev/null || true
    wait "$browser_group" 2>/dev/null || true
  fi
  # The browser's helpers may still be writing their profile for a moment.
  for _ in 1 2 3 4 5; do rm -rf "$work" 2>/dev/null && break; sleep 0.2; done
}
trap cleanup EXIT

"$tool" "$work/clip.mp4"

probe_errors=$(ffprobe -v error -count_frames -show_entries stream=codec_name,nb_read_frames -of csv=p=0 \
  "$work/clip.mp4" 2>&1 >"$work/probe.txt") || { echo "ffprobe failed: $probe_errors"; exit 1; }
if [[ -n $probe_errors ]]; then echo "ffprobe reported errors: $probe_errors"; exit 1; fi
echo "ffprobe: $(tr '\n' ' ' <"$work/probe.txt")"
grep -qx 'h264,60' "$work/probe.txt" || { echo "ffprobe did not read 60 H.264 frames"; exit 1; }

cat >"$work/page.html" <<'HTML'
<!doctype html>
<video id="v" src="clip.mp4"></video>
<script>
const v = document.getElementById('v');
v.addEventListener('ended', () =>
  console.log('PLAYBACK ENDED ' + v.currentTime.toFixed(2) + ' ' + v.videoWidth + 'x' + v.videoHeight));
v.addEventListener('error', () => console.log('PLAYBACK ERROR ' + (v.error && v.error.code)));
v.play().catch(e => console.log('PLAYBACK ERROR ' + e));
</script>
HTML

# Its own process group, so that the browser and its helpers end together.
setsid "$browser" --headless --no-sandbox --disable-gpu --no-first-run \
  --autoplay-policy=no-user-gesture-required --enable-logging=stderr --v=0 \
  --user-data-dir="$work/profile" "file://$work/page.html" >"$work/browser.log" 2>&1 &
browser_group=$!
for _ in $(seq 1 300); do
  grep -q 'PLAYBACK' "$work/browser.log" && break
  sleep 0.1
done
result=$(grep -o 'PLAYBACK [A-Z]*[^"]*' "$work/browser.log" | head -n1 || true)
echo "chromium: ${result:-no result within 30 s}"
[[ $result =~ ^PLAYBACK\ ENDED\ 2\.0[0-9]\ 360x640$ || $result =~ ^PLAYBACK\ ENDED\ 1\.9[0-9]\ 360x640$ ]]
