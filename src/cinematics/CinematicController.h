#pragma once
// A short scripted scene inside a level. The player (or, when allowed, an enemy) entering the
// controller's trigger area starts it once, and so does TriggerCinematic from an event hook: the
// interface is emptied, the HUD hidden, and after StartDelay the player is put into its cinematic
// state and every behaviour of the list starts (a camera, walks, animations, hooks, a dialog). The
// cinematic ends after `time` seconds (EndMode time) or when its observer is fired (EndMode
// trigger: an EndCinematic area, the end of a dialog, a hook), and may be skipped by the player
// (the dialog button held, or Cancel: Escape, the east face button). The finish stops what still
// runs, finishes every behaviour, gives the player back the state it had, shows the HUD and the
// touch controls of where the player is (the base's or the mine's) and raises OnCinematicEnd.
//
// A controller with a SeenKey plays once per saved game: the key is kept in SessionData (and so in
// the save) when the cinematic finishes, and a controller whose key is kept never starts.
#include <optional>
#include <string>

#include "cinematics/CinematicBehaviour.h"
#include "cinematics/CinematicObserver.h"
#include "platform/content/enum_names.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "player/PlayerController.h"

class CinematicController : public uv::Component {
public:
    /// How a cinematic ends: after `time` seconds, or on the observer's signal.
    enum class cinMode : int32_t { time = 0, trigger = 1 };

    /// Seconds between the start and the behaviours (in time mode the behaviours wait it twice).
    float StartDelay = 0;
    cinMode EndMode = cinMode::trigger;
    /// Seconds the cinematic lasts in time mode, counted after the first StartDelay.
    float time = 0;
    uv::AssetRef<CinematicObserver> observer;
    bool OnlyTriggerByPlayer = true;
    /// What runs, in list order.
    CinematicBehaviours Behaviours;
    /// When not empty: the cinematic plays once per saved game under this key.
    std::string SeenKey;
    /// False keeps the player from skipping it.
    bool canSkip = true;
    /// Raised once the finish has put everything back (a boss's fight can start here).
    uv::EventHook OnCinematicEnd;

    /// Set when started: a controller runs at most once.
    bool hasTrigger = false;
    /// The player's state before the cinematic, given back at the finish (none when the player was
    /// in its cinematic state already, or the behaviours never started).
    std::optional<PlayerStateId> prevPlayerState;
    /// The routine that drives the cinematic.
    uv::RoutineHandle cinematic;

    template <class V>
    void fields(V& v)
    {
        v("StartDelay", StartDelay);
        v("EndMode", EndMode);
        v("time", time);
        v("observer", observer);
        v("OnlyTriggerByPlayer", OnlyTriggerByPlayer);
        v("Behaviours", Behaviours);
        v("SeenKey", SeenKey);
        v("canSkip", canSkip);
        v("OnCinematicEnd", OnCinematicEnd);
    }
    static void operations(uv::Operations<CinematicController>& ops);

    /// The cinematic running now (started and not finished), or none.
    static CinematicController* Running();

    /// Starts the cinematic, unless it was started before or its SeenKey is kept.
    void TriggerCinematic();
    /// Ends it (at most once): subscribed to the observer while it runs.
    void finishCinematic();
    /// The player's skip: ends it on the next frame, as the observer would, unless canSkip is off.
    void Skip();

    bool BehavioursStarted() const { return behavioursStarted_; }
    bool Finished() const { return finished_; }
    /// True when the save remembers that the cinematic of `key` was seen.
    static bool Seen(const std::string& key);

    void OnTriggerEnter(uv::Collider& other) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// Waits StartDelay, puts the player into its cinematic state and starts the behaviours.
    uv::Routine startCinematic();
    /// Time mode: waits StartDelay, starts startCinematic beside itself, waits `time`, fires the
    /// observer.
    uv::Routine StartCinematic();
    uv::Routine DelayedStart(CinematicBehaviour* behaviour);
    void StartBehaviours();
    /// What the finish gives back: the player's state, the HUD and the touch controls.
    void Restore();
    void ListenToCancel(bool listen);

    bool behavioursStarted_ = false;
    bool finished_ = false;
    bool skipAsked_ = false;
    bool hudWasShown_ = true;
    uv::RoutineHandle inner_;
    std::vector<uv::RoutineHandle> delayed_;
    uv::ListenerId finishListener_;
    uv::ListenerId cancelListener_;
};

namespace uv {
template <>
struct EnumNames<CinematicController::cinMode> {
    static constexpr EnumName<CinematicController::cinMode> kNames[] = {{"time", CinematicController::cinMode::time},
                                                                        {"trigger", CinematicController::cinMode::trigger}};
};
}  // namespace uv
