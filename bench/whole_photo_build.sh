#!/bin/sh
# Times `tovren build --pdf` of the photo certificate as a clerk waits for it: every graduate with
# a distinct 3-megapixel JPEG photo beside the store and a QR code, then the same template with
# no photo folder, and the built-in certificate for comparison. Prints the median of several runs,
# pages per second, peak memory and the PDF's size.
#
#   bench/whole_photo_build.sh [BUILD_DIR] [RECORDS] [RUNS]
#   (defaults: build, 10000, 3)
#
# The photos are a few camera-sized pictures, each file made distinct by a comment segment
# holding the graduate's number, so every page decodes a file of its own. The first build
# decodes them all (its time is bound by unpacking the JPEGs); a build of the same certificates
# again takes them from the photo cache.
set -eu

build=${1:-build}
records=${2:-10000}
runs=${3:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
tovren=$(cd "$build" && pwd)/app/tovren
template="$root/data/templates/照片二维码证书.qxf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QT_QPA_PLATFORM=offscreen
export LANG=C.UTF-8
export FONTCONFIG_FILE="$root/data/fonts.conf"
cd "$work"
"$tovren" demo-data --count "$records" --seed 1 --database store.db >/dev/null

bases=16
i=0
while [ "$i" -lt "$bases" ]; do
    convert -seed "$i" -size 2048x1536 plasma:fractal -blur 0x1 -quality 92 "base$i.jpg"
    i=$((i + 1))
done
python3 - "$records" "$bases" <<'PY'
import os, sqlite3, sys
records, bases = int(sys.argv[1]), int(sys.argv[2])
photos = [open(f"base{i}.jpg", "rb").read() for i in range(bases)]
os.makedirs("照片", exist_ok=True)
ids = [row[0] for row in sqlite3.connect("store.db").execute("select StudID from info")]
for n, stud in enumerate(ids[:records]):
    comment = f"graduate {stud}".encode()
    segment = b"\xff\xfe" + (len(comment) + 2).to_bytes(2, "big") + comment
    body = photos[n % bases]
    with open(os.path.join("照片", f"{stud}.jpg"), "wb") as out:
        out.write(body[:2] + segment + body[2:])
PY
echo "Photos: $(ls 照片 | wc -l) files, $(du -sm 照片 | cut -f1) MB"

# One command, timed RUNS times: median seconds and the largest peak resident set.
measure() {
    label=$1
    shift
    i=0
    : >times
    while [ "$i" -lt "$runs" ]; do
        /usr/bin/time -f "%e %M" -o one "$@" >/dev/null 2>&1 || true
        cat one >>times
        i=$((i + 1))
    done
    sort -n times | awk -v label="$label" -v pages="$records" '
        { seconds[NR] = $1; if ($2 > peak) peak = $2 }
        END {
            median = seconds[int((NR + 1) / 2)]
            printf "%-30s %6.2f s  %7.0f pages/s  peak %5.1f MB\n",
                   label, median, pages / median, peak / 1024
        }'
}

# Photos read for PDF are kept in the user's cache folder: the first build decodes every camera
# file, a build of the same certificates again copies the small JPEGs it made.
export XDG_CACHE_HOME="$work/cache"
measure "photos + QR, first build" sh -c 'rm -rf "$XDG_CACHE_HOME"; exec "$@"' sh \
    "$tovren" build --database store.db --template "$template" --pdf "$work/photos.pdf"
"$tovren" build --database store.db --template "$template" --pdf "$work/photos.pdf" \
    >/dev/null 2>&1
measure "photos + QR, built again" "$tovren" build --database store.db --template "$template" \
    --pdf "$work/photos.pdf"
echo "PDF size: $(du -m "$work/photos.pdf" | cut -f1) MB, $(pdfinfo "$work/photos.pdf" | awk '/^Pages/ { print $2 }') pages, photo cache $(du -sm "$XDG_CACHE_HOME" | cut -f1) MB"
mv 照片 photos-away
measure "QR only (no photos)" "$tovren" build --database store.db --template "$template" \
    --pdf "$work/qr.pdf"
measure "built-in certificate" "$tovren" build --database store.db --pdf "$work/plain.pdf"
