#!/bin/sh
# Runs the autoplay bot twice from the same seed: both runs must print the same lines, and the bot
# must go down at least MIN_FLOORS floors.
# usage: autoplay_check.sh UNDERVEIN SEED SECONDS MIN_FLOORS
set -u
exe=$1 seed=$2 seconds=$3 min=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in 1 2; do
    UNDERVEIN_DATA_DIR="$out/data$run" "$exe" --headless --autoplay --scene Biome_1 --seed "$seed" \
        --seconds "$seconds" >"$out/run$run.txt" 2>"$out/err$run.txt"
    code=$?
    if [ "$code" -ne 0 ]; then
        echo "run $run exited with $code"; tail -20 "$out/err$run.txt"; exit 1
    fi
done
cat "$out/run1.txt"
if ! cmp -s "$out/run1.txt" "$out/run2.txt"; then
    echo "the second run printed other lines:"; diff "$out/run1.txt" "$out/run2.txt"; exit 1
fi
floors=$(grep -c '^floor [0-9]*: [0-9.]* s, rocks [0-9]*, enemies [0-9]*, health -\?[0-9]*$' "$out/run1.txt")
if [ "$floors" -lt "$min" ]; then
    echo "the bot went down $floors floors, fewer than $min"; exit 1
fi
if ! tail -1 "$out/run1.txt" | grep -q '^the bot '; then
    echo "no summary line at the end"; exit 1
fi
echo "the bot went down $floors floors"
