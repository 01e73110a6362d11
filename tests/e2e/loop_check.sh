#!/bin/sh
# The whole game loop as the autoplay bot plays it from the start scene, through the main menu,
# the base and the lift into the first biome, and back at the base after its run:
#   1. a new game in an empty data folder, twice from the same seed: the runs print the same lines,
#      go down at least two floors, end back at the base, and leave a save with the six keys and
#      no resumable run;
#   2. a second start in the same folder continues the saved game (its coins grow from the saved
#      ones);
#   3. a run left in the middle of a floor (the end of a headless run, then SIGTERM) is offered for
#      resume on the next start and restored as the save file says.
# usage: loop_check.sh UNDERVEIN SAVETOOL SEED
set -u
exe=$1 savetool=$2 seed=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# play NAME DATA [ARGS...]: one headless autoplay run, its lines in $out/NAME.txt, its log in .err
play() {
    name=$1 data=$2
    shift 2
    UNDERVEIN_DATA_DIR="$data" "$exe" --headless --autoplay --verbose --seed "$seed" "$@" >"$out/$name.txt" 2>"$out/$name.err"
    code=$?
    [ "$code" -eq 0 ] || { tail -20 "$out/$name.err"; fail "$name exited with $code"; }
}
save() { "$savetool" show "$1/Data/Undervein.savefile"; }
# field DATA RECORD NAME: the number saved under RECORD's field NAME
field() { save "$1" | sed -n "/^$2 =/,/^[A-Za-z]* =/p" | sed -n "s/^ *\"$3\": *\([-0-9.a-z]*\),\{0,1\}$/\1/p" | head -1; }

# 1. A new game, twice.
play new1 "$out/a" --seconds 600
play new2 "$out/b" --seconds 600
cat "$out/new1.txt"
cmp -s "$out/new1.txt" "$out/new2.txt" || { diff "$out/new1.txt" "$out/new2.txt"; fail "the second run printed other lines"; }
floors=$(grep -c '^floor [0-9]*: ' "$out/new1.txt")
[ "$floors" -ge 2 ] || fail "the bot went down $floors floors, fewer than 2"
grep -q '^the bot \(died\|reached the bottom\)' "$out/new1.txt" || fail "the run did not end by a death or at the bottom"
tail -1 "$out/new1.txt" | grep -q '^the bot is back at the base' || fail "the bot is not back at the base"
keys=$(save "$out/a" | sed -n 's/^\([A-Za-z]*\) =$/\1/p' | tr '\n' ' ')
[ "$keys" = "SessionData LevelProgress PlayerInventory Unlocked MineState Secrets " ] || fail "the save holds the keys: $keys"
[ "$(field "$out/a" MineState UseMineProgress)" = false ] || fail "the finished run is still marked resumable"
gold1=$(field "$out/a" SessionData GoldCoins)
grep -q "back at the base with $gold1 gold" "$out/new1.txt" || fail "the save's gold $gold1 is not what the bot came back with"

# 2. Continue from that save.
play again "$out/a" --seconds 600
grep -q '^Game data loaded' "$out/again.err" || fail "the second start did not load the save"
tail -1 "$out/again.txt" | grep -q '^the bot is back at the base' || fail "the continued game did not end at the base"
gold2=$(field "$out/a" SessionData GoldCoins)
[ "$gold2" -ge "$gold1" ] || fail "the continued game lost coins: $gold1 then $gold2"
echo "continued: $(tail -1 "$out/again.txt")"

# resumed NAME DATA: the next start resumes the run exactly as the save file holds it.
resumed() {
    [ "$(field "$2" MineState UseMineProgress)" = true ] || fail "$1: the interrupted run is not marked resumable"
    want=$(printf 'Resumed the run on floor %s at (%.2f, %.2f): health %s, gold %s, galactic %s, ammunition %s' \
        "$(field "$2" MineState Floor)" "$(field "$2" MineState x)" "$(field "$2" MineState y)" \
        "$(field "$2" MineState PlayerHealth)" "$(field "$2" MineState PlayerCoins)" \
        "$(field "$2" MineState PlayerGalactics)" "$(field "$2" MineState PlayerMunition)")
    play "$1" "$2" --seconds 20
    grep -qF "$want" "$out/$1.err" || { grep Resumed "$out/$1.err"; fail "$1: expected '$want'"; }
    echo "$1: $want"
}

# 3a. A headless run that ends in the middle of a floor.
play cut "$out/c" --seconds 100
resumed cut-resume "$out/c"

# 3b. SIGTERM once the run is under way, whenever that is on this machine.
UNDERVEIN_DATA_DIR="$out/d" "$exe" --headless --autoplay --seed "$seed" --seconds 900 >"$out/term.txt" 2>"$out/term.err" &
pid=$!
tries=0
until [ -f "$out/d/Data/Undervein.savefile" ] && [ "$(field "$out/d" MineState UseMineProgress)" = true ]; do
    tries=$((tries + 1))
    [ "$tries" -le 1200 ] || { kill "$pid"; fail "the run never reached the mine"; }
    kill -0 "$pid" 2>/dev/null || fail "the run ended before it reached the mine"
    sleep 0.5
done
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "the game stopped by SIGTERM exited with $code"
resumed term-resume "$out/d"
echo "the game loop held"
