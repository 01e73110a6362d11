#!/bin/sh
# Runs the autoplay bot on the first biome: it must go down at least MIN_FLOORS floors and end with
# its summary line. (That a seed replays the same lines is held by the game-loop test.)
# usage: autoplay_check.sh UNDERVEIN SEED SECONDS MIN_FLOORS
set -u
exe=$1 seed=$2 seconds=$3 min=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
UNDERVEIN_DATA_DIR="$out/data" "$exe" --headless --autoplay --scene Biome_1 --seed "$seed" \
    --seconds "$seconds" >"$out/run1.txt" 2>"$out/err1.txt"
code=$?
if [ "$code" -ne 0 ]; then
    echo "the run exited with $code"; tail -20 "$out/err1.txt"; exit 1
fi
cat "$out/run1.txt"
floors=$(grep -c '^floor [0-9]*: [0-9.]* s, rocks [0-9]*, enemies [0-9]*, health -\?[0-9]*$' "$out/run1.txt")
if [ "$floors" -lt "$min" ]; then
    echo "the bot went down $floors floors, fewer than $min"; exit 1
fi
if ! tail -1 "$out/run1.txt" | grep -q '^the bot '; then
    echo "no summary line at the end"; exit 1
fi
echo "the bot went down $floors floors"
