#pragma once
// A kind of bullet: who fires it, how it looks, the feedback settings it brings, the effect left
// where it hits, its damage, range and speed.
#include <cstdint>
#include <string>

#include "platform/animation/animation.h"
#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/render/render.h"
#include "vocabulary/GameVocabulary.h"

class BulletStats : public uv::Asset {
public:
    /// Who fires it. Written "bulletType" in content, since "type" names the record's class there.
    BulletType type = BulletType::Player;
    std::string Name;
    uv::Sprite Sprite;
    uv::AssetRef<uv::AnimationSet> Animations;
    /// Laid over the bullet's feedback effect when the effect has the steps it names.
    uv::AssetRef<uv::FeedbackPreset> preset;
    /// Spawned where the bullet hits.
    uv::TemplateRef Particle;
    int32_t BulletDamage = 0;
    /// Distance in world units after which the bullet is gone.
    float MaxDist = 0;
    /// World units per second.
    float Velocity = 0;

    template <class V>
    void fields(V& v)
    {
        v("bulletType", type);
        v("Name", Name);
        v("Sprite", Sprite);
        v("Animations", Animations);
        v("preset", preset);
        v("Particle", Particle);
        v("BulletDamage", BulletDamage);
        v("MaxDist", MaxDist);
        v("Velocity", Velocity);
    }
};
