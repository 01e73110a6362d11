/*
 * Reduces the world to a 64-bit hash and a readable summary. Of walks the world in a fixed
 * sequence and passes each value to Feed, which turns it into bytes and folds them into a running
 * FNV-1a hash; some of the same values are kept aside for the summary. The sequence is part of the
 * result: adding, dropping or reordering a value changes the hashes, so digests compare only
 * between runs that feed alike. The summary helps a reader see what differs, while the hash
 * decides whether anything does.
 */
#include "replay/StateDigest.h"

#include <bit>
#include <cstdio>
#include <string_view>

#include "enemies/EnemyController.h"
#include "items/InventoryManager.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progress/LevelsProgressManager.h"
#include "progress/SessionData.h"
#include "replay/ContentHash.h"
#include "replay/ReplayFile.h"
#include "world/BiomeManager.h"

namespace {
/// Feeds values into the hash in a fixed byte order: the same on every build of the same source.
struct Feed {
    uint64_t hash = contenthash::kFnvOffset;
    void Bytes(std::string_view s)
    {
        hash = contenthash::Fnv1a(hash, s);
        // The closing NUL marks where a text ends: without it "ab" then "c" would hash the same as
        // "a" then "bc".
        hash = contenthash::Fnv1a(hash, std::string_view("\0", 1));
    }
    void U64(uint64_t v)
    {
        char b[8];
        // Lowest byte first, whatever the machine's own order: 0x0102 is fed as 02 01 and six zero
        // bytes.
        for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
        hash = contenthash::Fnv1a(hash, std::string_view(b, 8));
    }
    // The cast keeps the two's complement pattern, so -1 becomes eight 0xff bytes.
    void I(int64_t v) { U64(static_cast<uint64_t>(v)); }
    // Feeds the exact bits, not a rounded value: 1.0f goes in as 0x3f800000, and 0.0f and -0.0f
    // count as different.
    void F(float v) { U64(std::bit_cast<uint32_t>(v)); }
    void D(double v) { U64(std::bit_cast<uint64_t>(v)); }
    void Slots(const InventorySlots& slots)
    {
        // The size goes first so that neighbouring slot lists cannot run into each other: a slot
        // moving from the end of one list to the start of the next changes the hash.
        I(static_cast<int64_t>(slots.size()));
        for (const auto& s : slots) {
            if (IsEmptySlot(s)) {
                // An empty slot still feeds its NUL, so position counts: an item in slot 0 and the
                // same item in slot 1 give different hashes.
                Bytes("");
                continue;
            }
            Bytes(s->item->Name);
            I(s->stack);
        }
    }
};

// Counts filled slots, not pieces: a stack of 30 adds one.
int CountItems(const InventorySlots& slots)
{
    int n = 0;
    for (const auto& s : slots) n += IsEmptySlot(s) ? 0 : 1;
    return n;
}
}  // namespace

StateDigest StateDigest::Of(uv::World& world)
{
    Feed f;
    const uv::Time& t = world.time();
    f.I(t.frameCount);
    f.D(t.time);
    f.D(t.unscaledTime);
    f.F(t.timeScale);
    // Two runs can differ here before any position or health does.
    f.U64(uv::Random::StateFingerprint());
    for (const auto& scene : world.Scenes()) {
        f.Bytes(scene.name);
        f.I(scene.loaded ? 1 : 0);
    }
    char summary[200];
    int hp = 0, coins = 0, floor = 0, enemies = 0, items = 0;
    uv::Vec2 at;
    if (PlayerManager* pm = PlayerManager::current()) {
        at = pm->GetObject().Position();
        hp = pm->ActPlayerHealth();
        f.F(at.x);
        f.F(at.y);
        f.I(hp);
        f.I(pm->ActPlayerStamina());
        f.I(pm->GoldCoins);
        f.I(pm->GalacticsCoins);
        if (pm->PC != nullptr) f.Bytes(pm->PC->CurrentStateName());
    } else {
        // A marker text keeps a world without a player apart from one whose player values are all
        // zero.
        f.Bytes("no player");
    }
    if (SessionData* session = SessionData::current()) {
        coins = session->GoldCoins;
        f.I(session->GoldCoins);
        f.I(session->GalacticCoins);
    }
    // The summary prefers the player's purse to the session's: with 40 on the player and 25 in the
    // session it prints 40, while both went into the hash.
    if (PlayerManager* pm = PlayerManager::current()) coins = pm->GoldCoins;
    for (BiomeManager* biome : world.FindAll<BiomeManager>(true)) {
        // With several managers the summary shows the last one's floor; the hash takes them all.
        floor = biome->ActFloor;
        f.I(biome->ActFloor);
    }
    if (LevelsProgressManager* levels = LevelsProgressManager::current()) f.I(levels->LastFloor);
    // Enemies are fed in the order FindAll returns them, so the same enemies in another order give
    // another hash.
    for (EnemyController* enemy : world.FindAll<EnemyController>()) {
        ++enemies;
        const uv::Vec2 p = enemy->GetObject().Position();
        f.F(p.x);
        f.F(p.y);
        f.I(enemy->ActHealth());
        f.Bytes(enemy->CurrentStateName());
    }
    f.I(enemies);
    if (InventoryManager* inv = InventoryManager::current()) {
        f.Slots(inv->inventory);
        f.Slots(inv->SafeInventory);
        f.Slots(inv->WeaponInventory);
        f.Slots(inv->PickaxeSlot);
        items = CountItems(inv->inventory) + CountItems(inv->SafeInventory) + CountItems(inv->WeaponInventory) +
                CountItems(inv->PickaxeSlot);
    }
    // Rounding affects the summary alone: x at 12.501 and at 12.504 both print as 12.50 but hash
    // differently. snprintf cuts the text at the buffer's 200 bytes, terminator included.
    std::snprintf(summary, sizeof summary, "player (%.2f, %.2f) hp %d coins %d floor %d enemies %d items %d",
                  static_cast<double>(at.x), static_cast<double>(at.y), hp, coins, floor, enemies, items);
    return {f.hash, summary};
}

std::string StateDigest::Line(long frame) const
{
    return "digest " + std::to_string(frame) + " " + replayfile::Hex64(hash) + " " + summary;
}
