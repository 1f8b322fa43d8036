#!/bin/sh
# Measures the game's sound mix as a player hears it: the real program in a real window under
# Xvfb, its mixed output recorded by SDL's disk audio driver (raw S16LE stereo 44.1 kHz).
#
#   tools/measure-mix.sh [CLICK_SECONDS]     (from the top of the tree, after `make build`)
#
# Two sessions, each started from the title with Z:
#   opening  no input for 20 s: when the jingle starts, and the longest silence after it
#   clicks   CLICK_SECONDS (60) of shooting over the jingle and into the music: 25 s of clicks
#            every third frame where the first enemies and the power item come, then the button
#            held in bursts over the field: clipped samples and peak
# Then the levels of the five sounds as the mixer holds them. Needs Xvfb, xdotool, g++, and the
# SDL2 and SDL2_mixer headers (make deps-test installs them all).
set -eu

CLICK_SECONDS=${1:-60}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAME=$ROOT/build/velkorand
OUT=$ROOT/build/measure-mix
mkdir -p "$OUT"

[ -x "$GAME" ] || { echo "measure-mix: build the game first (make build)" >&2; exit 1; }
g++ -O2 -std=c++20 "$ROOT/tools/mixmeter/mixmeter.cpp" -o "$OUT/mixmeter" $(pkg-config --cflags --libs sdl2 SDL2_mixer)

# One X server for both sessions; it writes its display number once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$OUT/display" 2> "$OUT/xvfb.log" &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$OUT/display" ] && break; sleep 0.1; done
[ -s "$OUT/display" ] && kill -0 $XVFB 2>/dev/null || { echo "measure-mix: Xvfb did not start" >&2; cat "$OUT/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$OUT/display")"

# session NAME CLICK_SECONDS: plays one stage opening and leaves with Escape.
session() {
  name=$1
  clicks=$2
  raw=$OUT/$name.raw
  rm -f "$raw"
  (cd "$ROOT/data" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" exec timeout 300 "$GAME") > "$OUT/$name.log" 2>&1 &
  game=$!
  win=$(timeout 30 xdotool search --sync --name '^Velkorand$' | head -n 1)
  xdotool windowfocus --sync "$win" || true
  sleep 2.5  # the title takes Z from its 100th frame on
  xdotool key --window "$win" z
  if [ "$clicks" -gt 0 ]; then
    end=$(( $(date +%s) + clicks ))
    # First 25 s of clicks 45 ms apart on the middle line above the raiders' path, where the
    # first scouts drop and the power item sinks through: three hits on it bring automatic fire
    # and the power-up music.
    xdotool mousemove --window "$win" 256 100 click --repeat 550 --delay 45 1
    # Then the button held for a quarter of a second at a time (automatic fire once powered up),
    # the pointer sweeping the field.
    y=30
    while [ "$(date +%s)" -lt "$end" ]; do
      y=$(( y >= 300 ? 30 : y + 10 ))
      xdotool mousemove --window "$win" $(( 200 + 2 * y % 120 )) "$y" mousedown 1 sleep 0.25 mouseup 1
    done
  else
    sleep 20
  fi
  # The last frame, with the score and hit count, for the record.
  if command -v import > /dev/null; then import -window "$win" "$OUT/$name-end.png" || true; fi
  xdotool keydown Escape
  sleep 0.5
  xdotool keyup Escape
  wait "$game" || { echo "measure-mix: the game ended with an error; see $OUT/$name.log" >&2; return 1; }
  kill -0 $XVFB 2>/dev/null || { echo "measure-mix: the X server went away during the $name session" >&2; return 1; }
}

session opening 0
session clicks "$CLICK_SECONDS"

echo "== opening (no input) =="
"$OUT/mixmeter" capture "$OUT/opening.raw"
echo "== clicks every third frame for $CLICK_SECONDS s =="
"$OUT/mixmeter" capture "$OUT/clicks.raw"
echo "== the sounds as the mixer holds them =="
"$OUT/mixmeter" files "$ROOT/data"
