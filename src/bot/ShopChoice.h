#pragma once
// What the bot buys at the store and what it sells there. It sells all its ore and every pickaxe
// no better than the one it holds; it buys the next pickaxe (the lowest tier above its own, the
// cheaper of two of one tier) as soon as its gold pays for it, and otherwise a health potion while
// it holds fewer than `potionsWanted` and the gold pays for one. Only offers paid in gold count.
#include <cstddef>
#include <optional>
#include <vector>

/// One offer as the buy page shows it.
struct OfferSeen {
    enum class Kind { Pickaxe, HealthPotion, Other };
    Kind kind = Kind::Other;
    /// The pickaxe's tier (0 for anything else).
    int tier = 0;
    /// Gold for one unit.
    int price = 0;
    /// Units on offer.
    int units = 0;
    bool paidInGold = true;
};

struct ShopWants {
    /// The tier of the pickaxe in hand.
    int ownTier = 0;
    int gold = 0;
    /// Health potions in the bag.
    int potions = 0;
    int potionsWanted = 3;
};

/// The offer to buy one unit of, or none.
std::optional<size_t> ChooseOffer(const std::vector<OfferSeen>& offers, const ShopWants& wants);
/// The next pickaxe on offer above `ownTier`, whether or not the gold pays for it.
std::optional<size_t> NextPickaxe(const std::vector<OfferSeen>& offers, int ownTier);
/// True for a pickaxe the bot has no more use for.
inline bool SpentPickaxe(int tier, int ownTier) { return tier <= ownTier; }
