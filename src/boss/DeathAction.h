#pragma once
// The boss's death: the death animation, then the loot chest and the floor mark where the boss
// stood, and the way out of the arena (hidden until then) shown. It ends the chain of actions.
#include <string>

#include "boss/BossAction.h"
#include "platform/content/resources.h"

class DeathAction : public BossAction {
public:
    uv::TemplateRef BossLootChest;
    /// The mark that records the biome as beaten when the player touches it.
    uv::TemplateRef FloorMark;
    /// The way out, shown once the loot is out (optional).
    uv::ObjectRef NextBiomeLadder;
    /// The animation state played.
    std::string DeathAnim;

    template <class V>
    void fields(V& v)
    {
        BossAction::fields(v);
        v("BossLootChest", BossLootChest);
        v("FloorMark", FloorMark);
        v("NextBiomeLadder", NextBiomeLadder);
        v("DeathAnim", DeathAnim);
    }

    void OnEnterAction() override;

protected:
    void ActivationStep() override;
    uv::Routine NextBehaviours(int32_t clip) override;

private:
    void SpawnAtBoss(const uv::TemplateRef& tmpl) const;
};
