#pragma once
// The base record of everything the player can carry, equip, buy, sell or pick up. Each kind of
// item (ores, coins, weapons, ...) derives from it and lists its own fields after these.
#include <cstdint>
#include <string>

#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/math.h"
#include "platform/render/render.h"
#include "vocabulary/GameVocabulary.h"

class Item : public uv::Asset {
public:
    /// Large picture of the store's item panel.
    uv::Sprite Sprite;
    /// Localisation keys of the name and the long description.
    std::string Name;
    std::string Description;
    /// A note for the authors; the game never shows it.
    std::string InternalDescription;
    /// Decides which slots take the item, its information panel, store tab and storage order.
    ItemType itemType = ItemType::Ore;
    /// Index into the screens' rarity frames and icons.
    ItemRarity Rarity = ItemRarity::VeryCommon;
    /// Icon of inventory, storage and store slots and of the drag icon.
    uv::Sprite inventorySprite;
    /// Most units one slot holds; 1 means the item never stacks and its slot shows no count.
    int32_t MaxStack = 99;
    int32_t BuyPrice = 0;
    int32_t SellPrice = 0;
    /// The object that stands for the item lying on the ground (spawned when it is dropped).
    uv::TemplateRef itemObject;
    /// Drop arc: upward impulse, gravity scale while it flies, range of the sideways impulse and
    /// range of the flight time in seconds.
    int32_t JumpForce = 5;
    int32_t StartingGrvity = 3;
    uv::Vec2 JumpSideRange{-3, 3};
    uv::Vec2 TimeFallRange{0.4f, 0.6f};

    template <class V>
    void fields(V& v)
    {
        v("Sprite", Sprite);
        v("Name", Name);
        v("Description", Description);
        v("InternalDescription", InternalDescription);
        v("itemType", itemType);
        v("Rarity", Rarity);
        v("inventorySprite", inventorySprite);
        v("MaxStack", MaxStack);
        v("BuyPrice", BuyPrice);
        v("SellPrice", SellPrice);
        v("itemObject", itemObject);
        v("JumpForce", JumpForce);
        v("StartingGrvity", StartingGrvity);
        v("JumpSideRange", JumpSideRange);
        v("TimeFallRange", TimeFallRange);
    }
};
