#!/bin/bash
# The fuzz targets (fuzz/): libFuzzer programs built with clang, ASan and UBSan in build/fuzz.
#   fuzz.sh build               configure and build them (once; later calls only catch up)
#   fuzz.sh check NAME          ctest: the committed corpus plus a few seconds of new inputs
#   fuzz.sh run                 make fuzz: every target for a bounded time; prints the counts
# Findings (a crash, a sanitizer report, a broken read-back) are saved in build/fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$root/build/fuzz
bin=$tree/bin
stored="profile car_records world_records unseen_maps unclicked_items time_span"
design="tracks cars gate_times garage worlds"
all="$stored $design startup"
jobs=${FUZZ_JOBS:-4}
mkdir -p "$tree/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

build() {
    # one build at a time: ctest may start the fixture while another run is building
    exec 9>"$root/build/.fuzz-build.lock"
    flock 9
    (cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$jobs" >/dev/null) ||
        { echo "fuzz: the clang build failed; run 'cmake --build --preset fuzz' to see why" >&2; exit 1; }
}

# one target: corpus dirs after the options; new inputs land in the first (a scratch copy)
fuzz_one() {
    local name=$1; shift
    local work=$tree/corpus/$name
    mkdir -p "$work"
    "$bin/fuzz_$name" -artifact_prefix="$tree/findings/$name-" -timeout=10 -rss_limit_mb=2048 \
        -max_len=8192 -print_final_stats=1 "$@" "$work" "$root/fuzz/corpus/$name"
}

case ${1:-} in
build) build ;;
check)
    name=$2
    [ -x "$bin/fuzz_$name" ] || build
    log=$(mktemp)
    trap 'rm -f "$log"' EXIT
    if ! fuzz_one "$name" -max_total_time="${FUZZ_CHECK_SECONDS:-3}" >"$log" 2>&1; then
        tail -40 "$log"
        exit 1
    fi
    grep -E "stat::number_of_executed_units" "$log" | sed "s/^/$name: /"
    ;;
run)
    build
    seconds=${FUZZ_SECONDS:-60}        # design readers and the start-up
    runs=${FUZZ_RUNS:-1000000}         # at least this many inputs for each stored-data reader
    cap=${FUZZ_MAX_SECONDS:-900}       # and never longer than this
    report=$tree/fuzz-report.md
    pids=()
    for t in $all; do
        case " $stored " in
        *" $t "*) args=(-runs="$runs" -max_total_time="$cap") ;;
        *) args=(-max_total_time="$seconds") ;;
        esac
        (fuzz_one "$t" "${args[@]}" >"$tree/$t.log" 2>&1; echo $? >"$tree/$t.rc") &
        pids+=($!)
        # at most $jobs at once
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.5; done
    done
    wait
    failed=0
    {
        echo "| target | inputs run | seconds | result |"
        echo "|---|---|---|---|"
        for t in $all; do
            n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$tree/$t.log" | tail -1)
            s=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$tree/$t.log" | tail -1)
            rc=$(cat "$tree/$t.rc")
            result="no finding"
            [ "$rc" = 0 ] || { result="FINDING (see build/fuzz/$t.log)"; failed=1; }
            case " $stored " in
            *" $t "*) [ "${n:-0}" -ge "$runs" ] || { result="$result, fewer than $runs inputs"; failed=1; } ;;
            esac
            echo "| $t | ${n:-?} | ${s:-?} | $result |"
        done
    } | tee "$report"
    echo "(also in $report)"
    exit $failed
    ;;
*)
    echo "usage: $0 build | check NAME | run" >&2
    exit 2
    ;;
esac
