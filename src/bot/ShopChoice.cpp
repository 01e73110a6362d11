/*
 * Picks offers by their index in the list, in one pass each for the pickaxe and the potion. Both
 * skip offers that are sold out or not paid in gold.
 */
#include "bot/ShopChoice.h"

std::optional<size_t> NextPickaxe(const std::vector<OfferSeen>& offers, int ownTier)
{
    std::optional<size_t> best;
    for (size_t i = 0; i < offers.size(); ++i) {
        const OfferSeen& o = offers[i];
        if (o.kind != OfferSeen::Kind::Pickaxe || !o.paidInGold || o.units <= 0 || o.tier <= ownTier) continue;
        if (!best || o.tier < offers[*best].tier || (o.tier == offers[*best].tier && o.price < offers[*best].price))
            best = i;
    }
    return best;
}

std::optional<size_t> ChooseOffer(const std::vector<OfferSeen>& offers, const ShopWants& wants)
{
    // A pickaxe that costs too much doesn't end the choice: a potion may still be bought from the
    // same gold.
    if (const auto pickaxe = NextPickaxe(offers, wants.ownTier); pickaxe && offers[*pickaxe].price <= wants.gold)
        return pickaxe;
    if (wants.potions >= wants.potionsWanted) return std::nullopt;
    std::optional<size_t> potion;
    for (size_t i = 0; i < offers.size(); ++i) {
        const OfferSeen& o = offers[i];
        if (o.kind != OfferSeen::Kind::HealthPotion || !o.paidInGold || o.units <= 0 || o.price > wants.gold) continue;
        // Of equally cheap potions the first stays chosen.
        if (!potion || o.price < offers[*potion].price) potion = i;
    }
    return potion;
}
