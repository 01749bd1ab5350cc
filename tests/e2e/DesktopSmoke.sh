#!/bin/sh
# Starts the desktop host on a virtual display with the dummy sound driver, lets it run for a
# moment and closes it as a window manager would; the host must draw, then end with 0.
set -u
exe="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
SDL_AUDIODRIVER=dummy "$exe" --window 640x480 --data-dir "$work/data" >"$work/out.txt" 2>&1 &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the desktop host ended by itself:"; cat "$work/out.txt"; exit 1
fi
kill -TERM "$pid"
wait "$pid"
code=$?
cat "$work/out.txt"
if [ "$code" -ne 0 ]; then echo "exit code $code"; exit 1; fi
grep -q "^Desktop: window 640 x 480" "$work/out.txt" || { echo "no window line"; exit 1; }
if grep -q "No sound" "$work/out.txt"; then echo "the dummy sound device did not open"; exit 1; fi
if grep -q "cannot be played" "$work/out.txt"; then echo "a sound file did not decode"; exit 1; fi
