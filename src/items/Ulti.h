#pragma once
// An ultimate ability: its icon and texts, how long it lasts and takes to refill, and what it does
// (spawn an object, change stats, make the player invincible, throw bombs).
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/render/render.h"
#include "vocabulary/GameVocabulary.h"

class Ulti : public uv::Asset {
public:
    uv::Sprite Sprite;
    std::string Name;
    std::string Desc;
    std::string InternalDesc;
    /// Seconds for the ability button to refill after the ability ends.
    float Cooldown = 0;
    Ultis ulti = Ultis::none;
    /// Seconds the ability lasts.
    float Duration = 0;
    /// What the Spawn and Bombs kinds put into the world.
    uv::TemplateRef ObjectToSpawn;
    /// The stat changes of the StatChange kind.
    std::vector<StatsModifier> StatsToChange;

    template <class V>
    void fields(V& v)
    {
        v("Sprite", Sprite);
        v("Name", Name);
        v("Desc", Desc);
        v("InternalDesc", InternalDesc);
        v("Cooldown", Cooldown);
        v("ulti", ulti);
        v("Duration", Duration);
        v("ObjectToSpawn", ObjectToSpawn);
        v("StatsToChange", StatsToChange);
    }
};
