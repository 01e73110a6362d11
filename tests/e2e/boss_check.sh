#!/bin/sh
# The bot against the Lode Warden, started in the boss's arena with the new game's equipment (the
# stone pickaxe, the rusty sword, the pistol and 60 shots), one run each:
#   1. seed WIN, twice: the games print the same lines; the bot beats the boss within 120 s of the
#      fight, takes the lift back to the base and stops there; the save holds the biome reached (1).
#   2. seed LOSE: the bot loses the fight, the death screen sends it back to the base, and the save
#      holds no biome reached.
# The seeds are the fight's own: the boss's random attacks and the blobs' ammunition. A change to
# the boss, its arena or the bot can turn them: pick seeds that win and lose again.
# usage: boss_check.sh UNDERVEIN SAVETOOL WIN LOSE
set -u
exe=$1 savetool=$2 win=$3 lose=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# fight NAME SEED: one headless run from the arena, its lines in $out/NAME.txt, its save in $out/NAME
fight() {
    UNDERVEIN_DATA_DIR="$out/$1" "$exe" --headless --autoplay --seed "$2" --scene Biome_Boss_1 --seconds 400 \
        --bot-stop runs=1 >"$out/$1.txt" 2>"$out/$1.err"
    code=$?
    cat "$out/$1.txt"
    [ "$code" -eq 0 ] || { tail -20 "$out/$1.err"; fail "$1 exited with $code"; }
}
reached() {
    "$savetool" show "$out/$1/Data/Undervein.savefile" >"$out/$1.save" || fail "savetool could not read the save of $1"
    sed -n 's/^ *"LastBiome": *\([0-9]*\),\{0,1\}$/\1/p' "$out/$1.save" | head -1
}

fight won1 "$win"
fight won2 "$win"
cmp -s "$out/won1.txt" "$out/won2.txt" || { diff "$out/won1.txt" "$out/won2.txt"; fail "the second fight printed other lines"; }
seconds=$(sed -n 's/^the bot beat the boss in \([0-9]*\)\.[0-9] s with health [0-9]*$/\1/p' "$out/won1.txt")
[ -n "$seconds" ] || fail "the bot did not beat the boss with seed $win"
[ "$seconds" -lt 120 ] || fail "the fight took $seconds s"
grep -q '^the bot is back at the base' "$out/won1.txt" || fail "the lift did not take the bot back to the base"
tail -1 "$out/won1.txt" | grep -q '^the bot stops at the base' || fail "the bot did not stop at the base"
[ "$(reached won1)" = 1 ] || fail "the save does not hold the first biome as reached"

fight lost "$lose"
grep -q '^the bot lost to the boss after ' "$out/lost.txt" || fail "the bot did not lose with seed $lose"
grep -q '^the death screen: Return to base$' "$out/lost.txt" || fail "no death screen sent the bot back"
grep -q '^the bot is back at the base' "$out/lost.txt" || fail "the bot did not come back to the base"
biome=$(reached lost)
[ -z "$biome" ] || [ "$biome" = 0 ] || fail "a lost fight saved biome $biome as reached"
echo "won in $seconds s with seed $win, lost with seed $lose"
