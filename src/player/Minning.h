#pragma once
// The mining state, entered when Mine is pressed with a pickaxe equipped: the pickaxe shows, swings
// over and over at the rhythm of its data (wind-up, hit, pause) while stamina lasts, and the
// player walks at the pickaxe's swinging speed meanwhile. Releasing Mine returns to walking (with
// the MineHold setting off, the next press does instead). The state also owns the equipped
// pickaxe: every change of pickaxe goes through ActPickaxe.
//
// A swing damages nothing itself: the pickaxe's area ("Player/MinningArea") is what rocks and
// enemies react to, and the swing animation opens its collider inside the hit phase.
#include <memory>

#include "items/Pickaxe.h"
#include "platform/animation/feedback.h"
#include "platform/content/resources.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/input/input.h"
#include "player/HoldOrToggle.h"
#include "player/IPlayerState.h"
#include "player/InputHandlers.h"
#include "player/PlayerAtckArea.h"

class PlayerMovement;

class Minning : public IPlayerState {
public:
    /// The owner: set on entry, or taken from the player manager when a pickaxe is set first.
    PlayerController* PC = nullptr;
    /// Pivot the pickaxe's visual is spawned under; shown only while the pickaxe is in hand.
    uv::ObjectRef PickaxePivot;
    /// The pickaxe's area; its weapon is the equipped pickaxe.
    uv::Ref<PlayerAtckArea> PickaxeArea;
    /// The feedback effect of the spawned pickaxe visual, played on each hit.
    uv::Ref<uv::FeedbackPlayer> MiningFeedback;
    /// Mining is requested: swings start while it is true.
    bool isMinning = false;
    /// The running swing routine.
    uv::RoutineHandle mining;
    /// Unused: the swing blur lives in the controller's Blur.
    uv::ObjectRef Blur;

    template <class V>
    void fields(V& v)
    {
        v("PickaxePivot", PickaxePivot);
        v("PickaxeArea", PickaxeArea);
    }

    Minning();
    Minning(const Minning&) = delete;
    Minning& operator=(const Minning&) = delete;
    ~Minning() override;

    Pickaxe* ActPickaxe() const { return _actPickaxe.get(); }
    /// Equips `p`, or takes the pickaxe away with none.
    void ActPickaxe(const uv::AssetRef<Pickaxe>& p) { ChangePickaxe(p); }
    void ChangePickaxe(const uv::AssetRef<Pickaxe>& p);

    void OnEnterState(PlayerController& controller) override;
    /// Facing and the start of the next swing.
    void FrameUpdate() override;
    /// The movement step: touch input, then the body moves at the current speed.
    void PhysicsUpdate() override;
    /// Takes off the handlers and removes the swing blur.
    void OnExitState() override;

    /// The movement input mapping of the walking state.
    void Move(float x, float y);
    void Move(const uv::input::CallbackContext& context);
    void Mine() { isMinning = true; }
    /// The release of Mine (or, in toggle mode, the next press): no more swings, the blur and the
    /// hit window go, back to walking.
    void BackToMovement(const uv::input::CallbackContext& context);
    void EnterDash(const uv::input::CallbackContext& context);

    /// One swing.
    uv::Routine Mining();

    /// The walking state the release switched to (a fresh one each release), or none.
    PlayerMovement* ReleasedMovement() const { return releasedMovement_.get(); }

private:
    PlayerController* Controller();
    uv::AssetRef<Pickaxe> _actPickaxe;
    InputHandlers handlers_;
    std::unique_ptr<PlayerMovement> releasedMovement_;
    /// Hold (the release stops) or toggle (the next press stops), from the settings.
    HoldOrToggle mode_{Setting::MineHold};
};
