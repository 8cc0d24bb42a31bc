#!/bin/sh
# CPU of the display probe's small animation and of the X server, for each way SDL can put
# a window surface on an X11 display. Usage:
#   measure_present_cpu.sh <display_probe> [seconds] [WIDTHxHEIGHT]
# Starts its own Xvfb, which picks a free display number. SDL_FRAMEBUFFER_ACCELERATION=0 is the
# backend's default (shared-memory image puts of the damaged rectangles); 1 makes SDL go
# through a texture of the whole window.
set -eu
probe=$1
seconds=${2:-30}
size=${3:-1280x1024}
hz=$(getconf CLK_TCK)

# Xvfb picks a free display number itself and writes it once it accepts connections.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 ${size}x24 -nolisten tcp -noreset 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
while [ ! -s "$displayfile" ]; do
  kill -0 $xvfb 2>/dev/null || { echo "measure_present_cpu: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
number=$(tr -d '[:space:]' <"$displayfile")

ticks() { awk '{print $14 + $15}' /proc/$1/stat; }

for acceleration in 0 1; do
  DISPLAY=:$number SDL_FRAMEBUFFER_ACCELERATION=$acceleration \
    "$probe" animate $((seconds + 4)) >/tmp/measure_present_cpu.$$ &
  pid=$!
  sleep 2
  p0=$(ticks $pid); x0=$(ticks $xvfb)
  sleep "$seconds"
  p1=$(ticks $pid); x1=$(ticks $xvfb)
  wait $pid || true
  echo "acceleration=$acceleration size=$size: probe $(( (p1 - p0) * 1000 / (hz * seconds) ))‰ of a core," \
       "Xvfb $(( (x1 - x0) * 1000 / (hz * seconds) ))‰; $(grep animated /tmp/measure_present_cpu.$$)"
done
rm -f /tmp/measure_present_cpu.$$
