#!/bin/sh
# Starts the desktop host on a virtual display with the dummy sound driver, lets it run for a
# moment and closes it as a window manager would; the host must draw, then end with 0. The
# terminal gets one line (where the saves are); the log lines go to the log file.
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
log="$work/data/tavrolux.log"
cat "$work/out.txt"
if [ "$code" -ne 0 ]; then echo "exit code $code"; exit 1; fi
[ -f "$log" ] || { echo "no log file $log"; exit 1; }
lines=$(wc -l < "$work/out.txt")
[ "$lines" -eq 1 ] || { echo "the terminal got $lines lines, not one"; exit 1; }
grep -q "^Tavrolux is open in its window" "$work/out.txt" || { echo "no line saying where the saves are"; exit 1; }
grep -q "Desktop: window 640 x 480" "$log" || { echo "no window line in the log"; cat "$log"; exit 1; }
if grep -q "No sound" "$log"; then echo "the dummy sound device did not open"; exit 1; fi
if grep -q "cannot be played" "$log"; then echo "a sound file did not decode"; exit 1; fi
# The window's place is remembered for the next start.
grep -q "Desktop_Window_Width" "$work/data/store.plist" || { echo "the window's size was not remembered"; exit 1; }
# A second start without --window comes back at that size, and the first run's log is kept.
SDL_AUDIODRIVER=dummy "$exe" --data-dir "$work/data" >"$work/out2.txt" 2>&1 &
pid=$!
sleep 3
kill -TERM "$pid"
wait "$pid" || { echo "the second start ended with $?"; exit 1; }
grep -q "Desktop: window 640 x 480" "$log" || { echo "the second start forgot the window's size"; cat "$log"; exit 1; }
[ -f "$work/data/tavrolux.log.1" ] || { echo "the first run's log was not kept"; exit 1; }
exit 0
