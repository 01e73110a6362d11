#!/bin/sh
# The whole game loop as the autoplay bot plays it from the start scene, through the main menu,
# the base, the store and the lift into the first biome, and back at the base after each run:
#   1. a new game in an empty data folder, twice from the same seed, two runs each: the games print
#      the same lines, go down at least two floors, end a run by a death, at the bottom or given up,
#      come back to the base after both runs (ore sold at the store after one) and stop there,
#      leaving a save with the six keys, no resumable run and the gold the bot stopped with; the bot
#      uses its ability at least once when enemies crowd it;
#   2. a second start in the same folder continues the saved game (its first store visit starts
#      from the saved coins);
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
play new1 "$out/a" --seconds 900 --bot-stop runs=2
play new2 "$out/b" --seconds 900 --bot-stop runs=2
cat "$out/new1.txt"
cmp -s "$out/new1.txt" "$out/new2.txt" || { diff "$out/new1.txt" "$out/new2.txt"; fail "the second game printed other lines"; }
floors=$(grep -c '^floor [0-9]*: ' "$out/new1.txt")
[ "$floors" -ge 2 ] || fail "the bot went down $floors floors, fewer than 2"
grep -q '^the bot \(died\|reached the bottom\|gave up the run\)' "$out/new1.txt" ||
    fail "no run ended by a death, at the bottom or given up"
[ "$(grep -c '^the bot is back at the base' "$out/new1.txt")" -eq 2 ] || fail "the bot did not come back to the base after both runs"
grep -q '^store: sold [1-9][0-9]* ore for [0-9]* gold' "$out/new1.txt" || fail "no ore was sold after a run"
grep -q '^ability: Ulti_[A-Za-z]*_Name on floor [0-9]*$' "$out/new1.txt" || fail "the bot never used its ability among enemies"
tail -1 "$out/new1.txt" | grep -q '^the bot stops at the base' || fail "the bot did not stop at the base"
keys=$(save "$out/a" | sed -n 's/^\([A-Za-z]*\) =$/\1/p' | tr '\n' ' ')
[ "$keys" = "SessionData LevelProgress PlayerInventory Unlocked MineState Secrets " ] || fail "the save holds the keys: $keys"
[ "$(field "$out/a" MineState UseMineProgress)" = false ] || fail "the finished run is still marked resumable"
gold1=$(field "$out/a" SessionData GoldCoins)
tail -1 "$out/new1.txt" | grep -q "stops at the base with $gold1 gold" || fail "the save's gold $gold1 is not what the bot stopped with"

# 2. Continue from that save: the first store visit starts from the saved gold.
play again "$out/a" --seconds 600 --bot-stop runs=1
grep -q '^Game data loaded' "$out/again.err" || fail "the second start did not load the save"
grep -m1 '^store: ' "$out/again.txt" | grep -q "(gold $gold1 -> " ||
    fail "the continued game's first store visit did not start from the saved $gold1 gold: $(grep -m1 '^store: ' "$out/again.txt")"
tail -1 "$out/again.txt" | grep -q '^the bot stops at the base' || fail "the continued game did not end at the base"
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
