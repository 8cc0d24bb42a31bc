#!/usr/bin/env bash
# Builds the benchmarks in release mode, runs them and ends with one summary line per figure:
#   NAME VALUE UNIT REFERENCE_VALUE RATIO BAR holds|fails
# Every drawing figure is timed next to its reference in the same run; values are medians of
# the repetitions (CPU time, so that other load on the machine disturbs them less). Figures
# whose only reference is their bar show the bar as reference; figures without a bar end in
# "reported". A figure that cannot be measured here says "pending" and why.
#
#   ./bench.sh                           all figures, 9 repetitions
#   BENCH_REPETITIONS=3 ./bench.sh       fewer repetitions
#   ./bench.sh --benchmark_filter=Paint  any further Google Benchmark options
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$root/build-bench"
repetitions="${BENCH_REPETITIONS:-9}"
summary="$(mktemp)"
trap 'rm -f "$summary"' EXIT
status=0

"$root/scripts/install-deps"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVAN_BENCH=ON >/dev/null
built() {
  cmake --build "$build" --target "$1" -j2 >"$build/build-$1.log" 2>&1 ||
    { echo "note: $1 could not be built (see $build/build-$1.log)"; status=1; return 1; }
}

pending() {  # NAME UNIT BAR REASON
  echo "$1 pending $2 pending pending $3 pending" >>"$summary"
  echo "note: $1 pending: $4"
}

# Runs a program, shows its output and keeps its summary lines for the end.
run_figures() {
  local log
  log="$(mktemp)"
  "$@" | tee "$log" || { echo "note: $1 failed"; status=1; }
  grep -E '^[a-z0-9_x]+ [^ ]+ [^ ]+ [^ ]+ [^ ]+ [^ ]+ (holds|fails|pending|reported)$' "$log" >>"$summary" || true
  rm -f "$log"
}

# 1-3. Frame drawing (also mirrored), the sentence's draw, area recomposition, full repaint,
# each against SDL or memcpy.
if built tolvan_bench && [ -x "$build/bench/tolvan_bench" ]; then
  run_figures "$build/bench/tolvan_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true "$@"
else
  for line in "frame_drawex_vs_sdl ns/px <=1.00x" "frame_drawex_vs_sdl_rle ns/px <=1.00x" \
              "frame_mirrored_vs_sdl ns/px target<=1.00x" "sentence_palette_vs_sdl ns/px target<=1.00x" \
              "area_redraw_vs_copies ns/px <=1.10x" "full_paint_vs_memcpy ms <=1.30x"; do
    read -r name unit bar <<<"$line"
    pending "$name" "$unit" "$bar" "the benchmarks could not be built"
  done
fi

# 4-5. The whole saver headless on the virtual clock (10 virtual minutes per screen size), and
# its start-up to the first frame at 3840 x 2160 in a process of its own.
if built tolvan_saver_bench; then
  run_figures "$build/bench/tolvan_saver_bench" --repetitions="$repetitions"
else
  for line in "saver_cpu_1920x1080 s/vmin none" "saver_pixels_1920x1080 px/vs none" \
              "saver_cpu_3840x2160 s/vmin <=0.30s" "saver_pixels_3840x2160 px/vs none" \
              "startup_first_frame_3840x2160 ms <=60ms" "startup_peak_rss_3840x2160 MB <=95MB" \
              "saver_cpu_3840x2160_s2 s/vmin none" "saver_pixels_3840x2160_s2 px/vs none" \
              "startup_first_frame_3840x2160_s2 ms none" "startup_peak_rss_3840x2160_s2 MB none"; do
    read -r name unit bar <<<"$line"
    pending "$name" "$unit" "$bar" "the saver benchmark could not be built"
  done
fi

# 6. The real program under Xvfb, medians of 3 runs: CPU of the program and of the X server,
# the program's peak resident memory (bars at 3840 x 2160 and 7680 x 4320), its wake-ups and
# presents per second. At 1920 x 1080 the runs last 60 s and each is followed by the bare
# present loop (bench/present_loop) replaying that run's presents under the same X server: the
# program's CPU is held to 3 x the loop's. The program's CPU has no absolute bar: at these
# sizes it sits at the machine's floor for the scene's wake-ups. The other sizes run 15 s, and
# 3840 x 2160 again at scale 2 (GDK_SCALE=2), reported without bars.
saver="$build/app/tolvan-saver"
loop="$build/bench/tolvan_present_loop"
xvfb_pending() {  # SIZE REASON
  local rss_bar=none
  case "$1" in 3840x2160) rss_bar="<=110MB" ;; 7680x4320) rss_bar="<=380MB" ;; esac
  pending "xvfb_cpu_program_$1" s/s none "$2"
  pending "xvfb_cpu_xserver_$1" s/s none "$2"
  pending "xvfb_peak_rss_$1" MB "$rss_bar" "$2"
  pending "xvfb_wakeups_$1" 1/s none "$2"
  pending "xvfb_presents_$1" 1/s none "$2"
  if [ "$1" = 1920x1080 ]; then
    pending "xvfb_wakeups_loop_$1" 1/s none "$2"
    pending "xvfb_cpu_program_vs_loop_$1" s/s "<=3.0x" "$2"
  fi
}
xvfb_sizes="1920x1080 3840x2160 7680x4320"
if ! command -v Xvfb >/dev/null; then
  for size in $xvfb_sizes; do xvfb_pending "$size" "Xvfb is not installed"; done
elif ! built tolvan-saver || ! ldd "$saver" | grep libSDL2 >/dev/null; then
  for size in $xvfb_sizes; do xvfb_pending "$size" "no tolvan-saver with the SDL backend"; done
else
  built tolvan_present_loop || true
  # Unscaled, whatever this desktop's own factor is; then 4K as most 4K desktops run it.
  for size in $xvfb_sizes; do
    if [ "$size" = 1920x1080 ] && [ -x "$loop" ]; then
      echo "note: the real program and the bare present loop under Xvfb at $size, 3 runs of 60 s each"
      run_figures env -u GDK_SCALE -u QT_SCALE_FACTOR "$root/scripts/xvfb-cpu" "$saver" 60 "$size" 3 "$loop"
    else
      echo "note: the real program under Xvfb at $size, 3 runs of 15 s"
      run_figures env -u GDK_SCALE -u QT_SCALE_FACTOR "$root/scripts/xvfb-cpu" "$saver" 15 "$size" 3
    fi
    grep -q "^xvfb_cpu_program_$size " "$summary" || xvfb_pending "$size" "the Xvfb run failed"
  done
  if ! grep -q "^xvfb_cpu_program_vs_loop_1920x1080 " "$summary"; then
    pending xvfb_wakeups_loop_1920x1080 1/s none "the bare present loop could not be built"
    pending xvfb_cpu_program_vs_loop_1920x1080 s/s "<=3.0x" "the bare present loop could not be built"
  fi
  echo "note: the real program under Xvfb at 3840x2160 with GDK_SCALE=2, 3 runs of 15 s"
  run_figures env GDK_SCALE=2 "$root/scripts/xvfb-cpu" "$saver" 15 3840x2160 3
  grep -q "^xvfb_cpu_program_3840x2160_s2 " "$summary" || xvfb_pending 3840x2160_s2 "the Xvfb run failed"
fi

# 7. The real program on Wayland: a headless sway at 1920 x 1080, median of 3 runs of 60 s,
# measured as under Xvfb: CPU of the program and of the compositor, wake-ups and presents per
# second, the program's CPU beside the bare present loop's (bar 3 x); and how long a key takes
# from wtype to the program's exit (bar 50 ms; nine keys, three a run).
sway_pending() {  # REASON
  pending sway_cpu_program_1920x1080 s/s none "$1"
  pending sway_cpu_compositor_1920x1080 s/s none "$1"
  pending sway_wakeups_1920x1080 1/s none "$1"
  pending sway_presents_1920x1080 1/s none "$1"
  pending sway_wakeups_loop_1920x1080 1/s none "$1"
  pending sway_cpu_program_vs_loop_1920x1080 s/s "<=3.0x" "$1"
  pending sway_key_to_exit_ms ms "<=50ms" "$1"
}
if ! command -v sway >/dev/null || ! command -v wtype >/dev/null; then
  sway_pending "sway or wtype is not installed"
elif [ "$(id -u)" -ne 0 ]; then
  sway_pending "sway runs as the user nobody here, which needs root"
elif ! [ -x "$saver" ] || ! ldd "$saver" | grep libwayland-client >/dev/null; then
  sway_pending "no tolvan-saver with the Wayland backend"
elif ! built tolvan_present_loop; then
  sway_pending "the bare present loop could not be built"
else
  echo "note: the real program and the bare present loop on a headless sway at 1920x1080, 3 runs of 60 s each"
  run_figures "$root/scripts/sway-cpu" "$saver" 60 1920x1080 3 "$loop"
  grep -q "^sway_cpu_program_1920x1080 " "$summary" || sway_pending "the sway run failed"
fi

# 8. Program plus display server on sway against the same under Xvfb, from the figures above.
if ratio="$(awk '$2 != "pending" { v[$1] = $2 }
  END {
    # Looked up before they are read: reading a missing entry would make it.
    split("xvfb_cpu_program xvfb_cpu_xserver sway_cpu_program sway_cpu_compositor", names)
    for (i in names) if (!((names[i] "_1920x1080") in v)) exit 1
    x = v["xvfb_cpu_program_1920x1080"] + v["xvfb_cpu_xserver_1920x1080"]
    w = v["sway_cpu_program_1920x1080"] + v["sway_cpu_compositor_1920x1080"]
    if (x <= 0) exit 1
    printf "sway_vs_xvfb_program_plus_server_1920x1080 %.4g s/s %.4g %.3f <=1.5x %s\n", w, x, w / x, w / x <= 1.5 ? "holds" : "fails"
  }' "$summary")"; then
  echo "$ratio" >>"$summary"
else
  pending sway_vs_xvfb_program_plus_server_1920x1080 s/s "<=1.5x" "Xvfb or sway gave no figures at 1920x1080"
fi

# Memory drift of the release build: resident memory after virtual hour 24 against hour 1.
soak="$build/tools/tolvan-soak/tolvan-soak"
if ! [ -f "$root/tools/tolvan-soak/CMakeLists.txt" ]; then
  pending soak_rss_drift_24h MB "<=1MB" "there is no soak program (tools/tolvan-soak) yet"
elif ! built tolvan-soak; then
  pending soak_rss_drift_24h MB "<=1MB" "tolvan-soak could not be built"
else
  echo "note: the saver for 24 virtual hours at 1024x768"
  rss="$("$soak" --hours 24 --size 1024x768 --rss)" || true
  echo "$rss"
  first="$(awk '$1 == "rss_kb_hour_1" { print $2 }' <<<"$rss")"
  last="$(awk '$1 == "rss_kb_hour_24" { print $2 }' <<<"$rss")"
  if [ -z "$first" ] || [ -z "$last" ]; then
    pending soak_rss_drift_24h MB "<=1MB" "tolvan-soak gave no resident memory for hours 1 and 24"
  else
    awk -v first="$first" -v last="$last" 'BEGIN {
      drift = (last - first) / 1024; size = drift < 0 ? -drift : drift
      printf "soak_rss_drift_24h %.3f MB 1 %.3f <=1MB %s\n", drift, size, size <= 1 ? "holds" : "fails"
    }' >>"$summary"
  fi
fi

echo
echo "Summary (NAME VALUE UNIT REFERENCE RATIO BAR):"
cat "$summary"
exit "$status"
