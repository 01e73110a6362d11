#pragma once
// A pet the player can equip: what the inventory screen shows of it, the animations its object
// plays and the stat modifiers it grants while equipped.
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/render/render.h"
#include "vocabulary/GameVocabulary.h"

class PlayerPets : public uv::Asset {
public:
    uv::Sprite Sprite;
    std::string Name;
    std::string PetDesc;
    std::string InternalPetDesc;
    /// Given to the pet object's animator when the pet is equipped.
    uv::AssetRef<uv::AnimationSet> Animations;
    /// Applied to the player's stats while the pet is equipped, removed when it is taken off.
    std::vector<StatsModifier> PetModifiers;

    template <class V>
    void fields(V& v)
    {
        v("Sprite", Sprite);
        v("Name", Name);
        v("PetDesc", PetDesc);
        v("InternalPetDesc", InternalPetDesc);
        v("Animations", Animations);
        v("PetModifiers", PetModifiers);
    }
};
