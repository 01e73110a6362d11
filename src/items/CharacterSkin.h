#pragma once
// A look of the player: what the inventory screen shows of it and how many walk and idle
// animation variations ("Character_Caminata_0" and "Character_Idle_0" upwards) it has.
#include <cstdint>
#include <string>

#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/render/render.h"

class CharacterSkin : public uv::Asset {
public:
    uv::Sprite Sprite;
    std::string Name;
    std::string SkinDesc;
    std::string InternalSkinDesc;
    /// The body's animation set; kept with the skin, the player's animator is set in its template.
    uv::AssetRef<uv::AnimationSet> Animations;
    int32_t WalkingVariations = 0;
    int32_t IdleVariations = 0;

    template <class V>
    void fields(V& v)
    {
        v("Sprite", Sprite);
        v("Name", Name);
        v("SkinDesc", SkinDesc);
        v("InternalSkinDesc", InternalSkinDesc);
        v("Animations", Animations);
        v("WalkingVariations", WalkingVariations);
        v("IdleVariations", IdleVariations);
    }
};
