#!/bin/sh
# The bot earns its way to a better pickaxe: a new game in an empty data folder from a fixed seed,
# played run after run (each given up in time to keep its ore, or lost to a death) and store visit
# after store visit until the iron pickaxe (tier 2) is bought and put in the pickaxe slot, where it
# stops at the base. The lines say that ore was sold, the pickaxe bought and equipped; the save
# file holds it in the pickaxe slot and the gold the bot stopped with.
# usage: store_check.sh UNDERVEIN SAVETOOL ITEM_DATABASE SEED
set -u
exe=$1 savetool=$2 database=$3 seed=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

UNDERVEIN_DATA_DIR="$out/data" "$exe" --headless --autoplay --seed "$seed" --seconds 1200 --bot-stop pickaxe=2 \
    >"$out/run.txt" 2>"$out/run.err"
code=$?
cat "$out/run.txt"
[ "$code" -eq 0 ] || { tail -20 "$out/run.err"; fail "the game exited with $code"; }
grep -q '^the bot gave up the run on floor [0-9]* ' "$out/run.txt" || fail "no run was given up to keep its ore"
grep -q '^store: sold [1-9][0-9]* ore' "$out/run.txt" || fail "no ore was sold"
grep -q '^store: .*, bought Item_IronPickaxe_Name for [0-9]* gold' "$out/run.txt" || fail "the iron pickaxe was not bought"
grep -q '^bag: equipped Item_IronPickaxe_Name$' "$out/run.txt" || fail "the iron pickaxe was not equipped"
tail -1 "$out/run.txt" | grep -q '^the bot stops at the base' || fail "the time ran out before the bot stopped at the base"

# The save: the iron pickaxe's id (its place in the item database's list) in the pickaxe slot.
iron=$(sed -n '/"ItemsDataBase"/,/\]/p' "$database" | grep '"data/' | grep -n 'pickaxes/IronPickaxe"' | cut -d: -f1)
[ -n "$iron" ] || fail "the item database lists no iron pickaxe"
iron=$((iron - 1))
"$savetool" show "$out/data/Data/Undervein.savefile" >"$out/save.txt" || fail "savetool could not read the save"
held=$(sed -n '/"PlayerPickaxe"/,/}/s/.*"ItemId": *\([0-9]*\).*/\1/p' "$out/save.txt")
[ "$held" = "$iron" ] || fail "the pickaxe slot holds item $held, not the iron pickaxe ($iron)"
gold=$(sed -n 's/^ *"GoldCoins": *\([0-9]*\),\{0,1\}$/\1/p' "$out/save.txt" | head -1)
tail -1 "$out/run.txt" | grep -q "with $gold gold" || fail "the save's gold $gold is not what the bot stopped with"
echo "the bot bought and equipped the iron pickaxe: $(tail -1 "$out/run.txt")"
