#!/bin/sh
# CPU of the display probe's small animation and of the X server, for each way SDL can put
# a window surface on an X11 display. Usage:
#   measure_present_cpu.sh <display_probe> [seconds] [WIDTHxHEIGHT]
# Starts its own Xvfb on a free display number. SDL_FRAMEBUFFER_ACCELERATION=0 is the
# backend's default (shared-memory image puts of the damaged rectangles); 1 makes SDL go
# through a texture of the whole window.
set -eu
probe=$1
seconds=${2:-30}
size=${3:-1280x1024}
hz=$(getconf CLK_TCK)

number=90
while [ -e /tmp/.X11-unix/X$number ] || [ -e /tmp/.X$number-lock ]; do number=$((number + 1)); done
Xvfb :$number -screen 0 ${size}x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
while [ ! -e /tmp/.X11-unix/X$number ]; do sleep 0.1; done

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
