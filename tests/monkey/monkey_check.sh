#!/bin/sh
# Runs the monkey twice with one seed for FRAMES frames (in SCENE, or from the start scene): both
# runs must end without a breach (exit 0, "breaches 0" in the summary line), and the second must
# repeat the first (the same state digests, the same scenes, screens and states reached).
# usage: monkey_check.sh UNDERVEIN SEED FRAMES [SCENE]
set -u
exe=$1 seed=$2 frames=$3 scene=${4:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in 1 2; do
    mkdir -p "$out/data$run"
    if [ -n "$scene" ]; then
        UNDERVEIN_DATA_DIR="$out/data$run" "$exe" --headless --monkey --seed "$seed" --frames "$frames" \
            --scene "$scene" --no-record --digest-every 600 >"$out/run$run.txt" 2>"$out/err$run.txt"
    else
        UNDERVEIN_DATA_DIR="$out/data$run" "$exe" --headless --monkey --seed "$seed" --frames "$frames" \
            --no-record --digest-every 600 >"$out/run$run.txt" 2>"$out/err$run.txt"
    fi
    code=$?
    cat "$out/run$run.txt"
    if [ "$code" -ne 0 ]; then
        echo "run $run exited with $code"; tail -20 "$out/err$run.txt"; exit 1
    fi
    if ! tail -1 "$out/run$run.txt" | grep -q '^monkey: seed .*, breaches 0$'; then
        echo "run $run: no summary line without breaches at the end"; exit 1
    fi
    # The memory figures differ from run to run; the rest must not.
    sed 's/, memory .*, breaches/, breaches/' "$out/run$run.txt" >"$out/cmp$run.txt"
done
if ! cmp -s "$out/cmp1.txt" "$out/cmp2.txt"; then
    echo "the second run did not repeat the first:"; diff "$out/cmp1.txt" "$out/cmp2.txt" | head -20; exit 1
fi
