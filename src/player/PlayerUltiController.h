#pragma once
// The player's ultimate ability: the one equipped, the trigger that runs it for its duration, and
// the cooldown that refills the on-screen ability button afterwards (only a full button triggers
// again). The kinds: Spawn puts the ability's object beside the player for the duration,
// StatChange adds the ability's stat changes for the duration, Invencibility keeps all damage off
// the player for the duration, Bombs drops the ability's bomb object, which runs on its own, and
// starts the cooldown at once. The controller sits on the player's object: that is where spawned
// objects and bombs appear.
//
// What runs is remembered apart from what is equipped: equipping another ability while one runs
// leaves the running one to end as it began, and undoes exactly what it did.
#include <cstdint>
#include <vector>

#include "items/Ulti.h"
#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "player/IUltiController.h"

class PlayerUltiController : public uv::Component, public IUltiController {
public:
    /// Seconds between two steps of the cooldown.
    static constexpr float kCooldownStep = 0.1f;

    uv::AssetRef<Ulti> ActUlti;
    /// The cooldown of the equipped ability, and its progress in seconds (ready when equal).
    float ActCooldown = 0;
    float CooldownTimer = 0;
    /// Played when an ability starts.
    uv::Ref<uv::FeedbackPlayer> UltiFeedback;
    /// What the running Spawn or Bombs ability put into the world.
    uv::ObjectRef SpawnedObject;
    /// The running ability's end (none while nothing runs).
    uv::RoutineHandle CurrUlti;

    template <class V>
    void fields(V& v)
    {
        v("ActUlti", ActUlti);
        v("UltiFeedback", UltiFeedback);
    }
    static void operations(uv::Operations<PlayerUltiController>& ops);

    // IUltiController.
    const Ulti* EquippedUlti() const override { return ActUlti.get(); }
    const uv::AssetRef<Ulti>& EquippedUltiRef() const override { return ActUlti; }
    /// The new ability is ready at once (a cooldown under way is dropped).
    void ChangeUlti(const uv::AssetRef<Ulti>& ulti) override;
    bool IsRunning() const override { return running_; }
    bool isCooldown() const override { return CooldownTimer == ActCooldown; }
    void ExecuteUlti() override;
    const std::vector<StatsModifier>& RunningModifiers() const override { return appliedModifiers_; }
    bool Protects() const override { return protecting_; }
    float CooldownProgress() const override;

    /// The ability that runs now (none when none runs): it may differ from the equipped one.
    const Ulti* RunningUlti() const { return running_ ? executed_.get() : nullptr; }
    /// True from the end of an ability until the button is full again.
    bool IsCoolingDown() const { return !running_ && CooldownTimer < ActCooldown; }
    /// True when the trigger would start the equipped ability now.
    bool IsReady() const { return ActUlti && !running_ && isCooldown(); }

protected:
    void Awake() override;
    void OnEnable() override;
    /// The object going (a scene change, the player removed) ends a running ability at once, undone,
    /// so nothing it changed outlives it.
    void OnDisable() override;

private:
    uv::Routine finishUlti(float duration);
    uv::Routine CoolDown();
    /// Undoes what the running ability did, by its own kind.
    void UndoRunning();
    void ShowButton() const;
    void Ready();

    bool running_ = false;
    bool protecting_ = false;
    uv::AssetRef<Ulti> executed_;
    std::vector<StatsModifier> appliedModifiers_;
    uv::RoutineHandle coolDown_;
};
