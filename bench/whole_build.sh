#!/bin/sh
# Times the real `tovren build` commands as a clerk or a script waits for them: start-up, opening
# the store, building, checking for cut-off values and writing, on two stores of generated
# graduates: the demo store, and one as varied as a real province's (almost every name, county,
# school and address its own, so more values wrap and warn and more glyphs are shaped). Prints
# the median of several runs, pages (or files) per second and peak memory, and checks that one
# thread and all of them write the same bytes.
#
#   bench/whole_build.sh [BUILD_DIR] [RECORDS] [RUNS] [STORES]
#   (defaults: build, 10000, 3, "demo varied")
set -eu

build=${1:-build}
records=${2:-10000}
runs=${3:-3}
stores=${4:-demo varied}
tovren=$(cd "$build" && pwd)/app/tovren
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
export LANG=C.UTF-8
# The store is named on every command, and settings of the desk's own are kept out.
export XDG_CONFIG_HOME="$work/config"
store="$work/store.db"
cd "$work"

# One command, timed RUNS times: median seconds and the largest peak resident set.
measure() {
    label=$1
    shift
    i=0
    : >times
    while [ "$i" -lt "$runs" ]; do
        /usr/bin/time -f "%e %M" -o one "$@" >/dev/null 2>&1
        cat one >>times
        i=$((i + 1))
    done
    sort -n times | awk -v label="$label" -v pages="$records" '
        { seconds[NR] = $1; if ($2 > peak) peak = $2 }
        END {
            median = seconds[int((NR + 1) / 2)]
            printf "%-22s %6.2f s  %7.0f pages/s  peak %5.1f MB\n",
                   label, median, pages / median, peak / 1024
        }'
}

for kind in $stores; do
    rm -rf "$store" "$work/each"
    case $kind in
    varied) "$tovren" demo-data --database "$store" --count "$records" --seed 1 --varied >/dev/null ;;
    *) "$tovren" demo-data --database "$store" --count "$records" --seed 1 >/dev/null ;;
    esac
    echo "== $kind store, $records graduates"
    measure "build --qxp" "$tovren" build --database "$store" --qxp "$work/out.qxp"
    measure "build --pdf" "$tovren" build --database "$store" --pdf "$work/out.pdf"
    echo "PDF size: $(du -m "$work/out.pdf" | cut -f1) MB"
    "$tovren" build --database "$store" --pdf "$work/one-thread.pdf" --threads 1 >/dev/null 2>&1
    cmp -s "$work/out.pdf" "$work/one-thread.pdf" && echo "one thread: the same bytes" ||
        echo "one thread: DIFFERENT BYTES"
    # One file per graduate: the figure is files per second. A set written again replaces the
    # last.
    measure "build --pdf-each" "$tovren" build --database "$store" --pdf-each "$work/each"
    echo "Per-record files: $(find "$work/each" -name '*.pdf' | wc -l)," \
        "$(du -sm "$work/each" | cut -f1) MB"
done
