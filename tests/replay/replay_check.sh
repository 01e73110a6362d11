#!/bin/sh
# A recorded run plays back exactly: 60 s of the autoplay bot's game from the start scene, recorded
# headless with a state digest every 60 frames, then
#   1. replayed headless: every digest equal;
#   2. replayed in a window under Xvfb (when xvfb-run is there): every digest equal;
#   3. replayed with two seconds of the bot's inputs taken out: the digests part (they see a changed run);
#   4. replayed against a copy of the content with one file edited: refused, saying why;
#   5. runs record by default into Data/replays/, keeping the newest five; UNDERVEIN_RECORD=0 and
#      --no-record record nothing.
# usage: replay_check.sh UNDERVEIN CONTENT_DIR
set -u
exe=$1 content=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export UNDERVEIN_CONTENT_DIR="$content"

UNDERVEIN_DATA_DIR="$out/rec" "$exe" --headless --autoplay --seed 3 --seconds 60 --digest-every 60 \
    --record "$out/run.uvreplay" >"$out/recorded.txt" 2>"$out/recorded.err" || { tail "$out/recorded.err"; fail "the recorded run exited with $?"; }
grep '^digest ' "$out/recorded.txt" >"$out/recorded.digests"
[ "$(wc -l <"$out/recorded.digests")" -eq 60 ] || fail "the recorded run printed $(wc -l <"$out/recorded.digests") digests, not 60"
grep -q '^floor 1: ' "$out/recorded.txt" || fail "the bot did not get through a floor: the run shows too little"
echo "recorded: $(wc -l <"$out/run.uvreplay") lines; $(tail -1 "$out/recorded.digests")"

# same NAME: NAME's digests equal the recorded ones
same() {
    grep '^digest ' "$out/$1.txt" >"$out/$1.digests"
    cmp -s "$out/recorded.digests" "$out/$1.digests" || { diff "$out/recorded.digests" "$out/$1.digests" | head -4; fail "$1: the digests differ"; }
    echo "$1: $(wc -l <"$out/$1.digests") digests equal"
}

# 1. Headless.
UNDERVEIN_DATA_DIR="$out/p1" "$exe" --headless --replay "$out/run.uvreplay" --digest-every 60 >"$out/headless.txt" 2>"$out/headless.err" ||
    { tail "$out/headless.err"; fail "the headless replay exited with $?"; }
same headless
[ ! -d "$out/p1/Data" ] || [ -z "$(ls "$out/p1/Data" | grep -v replays)" ] || fail "the replay wrote into the player's data folder"

# 2. In a window.
if command -v xvfb-run >/dev/null 2>&1; then
    UNDERVEIN_DATA_DIR="$out/p2" timeout 300 xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 960x540x24' \
        "$exe" --replay "$out/run.uvreplay" --digest-every 60 >"$out/window.txt" 2>"$out/window.err" ||
        { tail "$out/window.err"; fail "the replay in a window exited with $?"; }
    same window
else
    echo "window: skipped (no xvfb-run)"
fi

# 3. Inputs taken out: the bot's gamepad inputs of two seconds in the middle of the run (one press
#    alone can change nothing: a tap that hurries a dialog line about to end by itself).
cut=$(awk '$2 == "i" && $1 >= 1800 && $1 < 1920' "$out/run.uvreplay" | wc -l)
[ "$cut" -ge 4 ] || fail "the recording holds $cut inputs in frames 1800 to 1919, too few"
awk '!($2 == "i" && $1 >= 1800 && $1 < 1920)' "$out/run.uvreplay" >"$out/cut.uvreplay"
UNDERVEIN_DATA_DIR="$out/p3" "$exe" --headless --replay "$out/cut.uvreplay" --digest-every 60 >"$out/cut.txt" 2>"$out/cut.err" ||
    fail "the cut replay exited with $?"
grep '^digest ' "$out/cut.txt" | cmp -s "$out/recorded.digests" - && fail "a replay without $cut inputs still gave every digest"
echo "cut: the digests part without the $cut inputs of frames 1800 to 1919"

# 4. Other content.
cp -r "$content" "$out/content"
sed -i 's/"BasePlayerHealth": 10,/"BasePlayerHealth": 11,/' "$out/content/templates/player/Player.json"
cmp -s "$content/templates/player/Player.json" "$out/content/templates/player/Player.json" &&
    printf ' ' >>"$out/content/templates/player/Player.json"
UNDERVEIN_DATA_DIR="$out/p4" "$exe" --headless --content-dir "$out/content" --replay "$out/run.uvreplay" >"$out/other.txt" 2>"$out/other.err"
code=$?
[ "$code" -eq 1 ] || fail "a replay with other content exited with $code, not 1"
grep -q 'was made with other content.*it would not play the same run' "$out/other.err" || { cat "$out/other.err"; fail "no clear refusal"; }
[ ! -s "$out/other.txt" ] || fail "the refused replay played"
echo "other content: $(grep -o 'the recording .*' "$out/other.err" | head -1 | cut -c1-240)"

# 5. Recording by default, the newest five kept.
for i in 1 2 3 4 5 6 7; do
    UNDERVEIN_DATA_DIR="$out/def" "$exe" --headless --scene MainMenu --frames 2 --seed "$i" 2>/dev/null || fail "run $i exited with $?"
done
n=$(ls "$out/def/Data/replays" | grep -c '\.uvreplay$')
[ "$n" -eq 5 ] || fail "$n recordings kept, not 5"
newest=$(ls "$out/def/Data/replays" | tail -1)
grep -q '^seed 7$' "$out/def/Data/replays/$newest" || fail "the newest recording is not the last run's"
grep -q '^end 2$' "$out/def/Data/replays/$newest" || fail "the last run's recording has no end"
UNDERVEIN_RECORD=0 UNDERVEIN_DATA_DIR="$out/off" "$exe" --headless --scene MainMenu --frames 2 2>/dev/null
UNDERVEIN_DATA_DIR="$out/off" "$exe" --headless --scene MainMenu --frames 2 --no-record 2>/dev/null
[ ! -d "$out/off/Data/replays" ] || fail "a run that was not to be recorded was"
echo "default recordings: 5 kept, the newest the last run's"
echo "replays held"
