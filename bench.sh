#!/usr/bin/env bash
# Builds the benchmarks in release mode, runs them and ends with one summary line per figure:
#   NAME VALUE UNIT REFERENCE_VALUE RATIO BAR holds|fails
# Every figure is timed next to its reference in the same run; values are medians of the
# repetitions (CPU time, so that other load on the machine disturbs them less).
#
#   ./bench.sh                           all figures, 9 repetitions
#   BENCH_REPETITIONS=3 ./bench.sh       fewer repetitions
#   ./bench.sh --benchmark_filter=Paint  any further Google Benchmark options
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$root/build-bench"
repetitions="${BENCH_REPETITIONS:-9}"

"$root/scripts/install-deps"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVAN_BENCH=ON >/dev/null
built=yes
cmake --build "$build" --target tolvan_bench -j2 || built=no

# Figures that need the whole saver; each prints "pending" until its measurement exists.
pending_saver_figures() {
  local pending=(
    # 4. The saver headless on the virtual clock, 10 virtual minutes per screen size.
    "saver_cpu_1920x1080 s/vmin none"
    "saver_cpu_3840x2160 s/vmin <=0.30s"
    "saver_pixels_1920x1080 px/vs none"
    "saver_pixels_3840x2160 px/vs none"
    # 5. Start-up to the first complete frame at 3840 x 2160, and its peak resident memory.
    "startup_first_frame_3840x2160 ms <=150ms"
    "startup_peak_rss_3840x2160 MB <=128MB"
    # 6. The real program under Xvfb at 1920 x 1080 for 30 seconds: CPU per second.
    "xvfb_cpu_program s/s none"
    "xvfb_cpu_xserver s/s none"
    # Resident memory drift of the release build between virtual hours 1 and 24.
    "soak_rss_drift_24h MB <=1MB"
  )
  local line name unit bar
  for line in "${pending[@]}"; do
    read -r name unit bar <<<"$line"
    echo "$name pending $unit pending pending $bar pending"
  done
}

if [ "$built" = yes ] && [ -x "$build/bench/tolvan_bench" ]; then
  "$build/bench/tolvan_bench" \
    --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true \
    "$@"
else
  echo "The benchmarks could not be built; every figure is pending."
  for line in "frame_drawex_vs_sdl ns/px <=1.00x" "frame_drawex_vs_sdl_rle ns/px target<=1.50x" \
              "area_redraw_vs_copies ns/px <=1.35x" "full_paint_vs_memcpy ms <=1.30x"; do
    read -r name unit bar <<<"$line"
    echo "$name pending $unit pending pending $bar pending"
  done
fi
pending_saver_figures
[ "$built" = yes ]
