#pragma once
// A kind of ore rock: its health, the damage thresholds at which it drops ore and shows its next
// damage stage, the ore it drops, its looks and the pickaxe tier it needs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/render/render.h"
#include "vocabulary/GameVocabulary.h"

class OresRock : public uv::Asset {
public:
    uv::Sprite Sprite;
    std::string Name;
    std::string Description;
    int32_t MaxHealth = 0;
    /// Looks of the rock; each rock draws one when it becomes active.
    std::vector<uv::AssetRef<uv::AnimationSet>> Variations;
    OresSize _size = OresSize::Small;
    /// Entry k: the health at or below which damage stage k+1 begins (descending, the last one 0).
    std::vector<int32_t> HealthThreshold{0, 0};
    /// Entry k: how many ore objects drop when threshold k is passed.
    std::vector<int32_t> DropOresInThreshold{0, 0};
    /// The dropped ore.
    uv::TemplateRef OreToDrop;
    /// Pickaxes below this tier do nothing to the rock.
    int32_t OreTier = 0;

    /// One of the Variations, drawn uniformly; none when there are no variations.
    uv::AssetRef<uv::AnimationSet> GetAnimations() const;
    /// Authoring aid: replaces both threshold lists with zeros, 3 for a small rock and 4 for a
    /// big one; any other size leaves them as they are.
    void ChangeType();

    template <class V>
    void fields(V& v)
    {
        v("Sprite", Sprite);
        v("Name", Name);
        v("Description", Description);
        v("MaxHealth", MaxHealth);
        v("Variations", Variations);
        v("_size", _size);
        v("HealthThreshold", HealthThreshold);
        v("DropOresInThreshold", DropOresInThreshold);
        v("OreToDrop", OreToDrop);
        v("OreTier", OreTier);
    }
};
