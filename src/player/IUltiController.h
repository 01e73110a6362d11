#pragma once
// What the player manager asks of the ultimate-ability controller on the player's object (the
// controller lives in the ulti library, above the player): the equipped ability, whether it can be
// triggered, the trigger itself, and the stat changes of an ability running now, which must stay
// out of the lasting stats. The bot reads readiness and the cooldown through the same calls.
#include <vector>

#include "items/Ulti.h"
#include "platform/content/resources.h"
#include "vocabulary/GameVocabulary.h"

class IUltiController {
public:
    virtual ~IUltiController() = default;

    /// The equipped ability, or none.
    virtual const Ulti* EquippedUlti() const = 0;
    virtual const uv::AssetRef<Ulti>& EquippedUltiRef() const = 0;
    /// Equips an ability (none takes it off); a new one is ready at once.
    virtual void ChangeUlti(const uv::AssetRef<Ulti>& ulti) = 0;
    /// True while an ability runs (from the trigger to the end of its duration).
    virtual bool IsRunning() const = 0;
    /// True when the cooldown is complete.
    virtual bool isCooldown() const = 0;
    /// Starts the equipped ability; the caller has checked that it is ready.
    virtual void ExecuteUlti() = 0;
    /// The stat changes of the running ability that are in the player's stats now (empty when none).
    virtual const std::vector<StatsModifier>& RunningModifiers() const = 0;
    /// True while a running ability keeps all damage off the player.
    virtual bool Protects() const = 0;
    /// Cooldown progress, 0 to 1 (1: ready, or nothing equipped).
    virtual float CooldownProgress() const = 0;
};
