#pragma once
// The boss drops an object where this action stands (usually a thrower of spawn balls): clip 0
// winds up, clip 1 drops it and waits for its animation.
#include "boss/BossAction.h"
#include "platform/content/resources.h"

class SpawnAttack : public BossAction {
public:
    uv::TemplateRef ObjectToSpawn;

    template <class V>
    void fields(V& v)
    {
        BossAction::fields(v);
        v("ObjectToSpawn", ObjectToSpawn);
    }

protected:
    uv::Routine NextBehaviours(int32_t clip) override;
};
