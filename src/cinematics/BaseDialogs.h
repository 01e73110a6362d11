#pragma once
// A conversation outside a cinematic, such as talking to a character at the base (an event hook,
// the character's Use, calls StartDialog): the player is held in its cinematic state and the dialog
// canvas is laid over the interface as its overlay. When the dialog's observer fires (its last line
// passed, or skipped) the player gets its state back and the overlay closes.
#include <optional>
#include <vector>

#include "cinematics/CinematicObserver.h"
#include "cinematics/Dialog.h"
#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "player/PlayerController.h"

class BaseDialogs : public uv::Component {
public:
    uv::AssetRef<CinematicObserver> observer;
    std::vector<dialog> NpcDialogs;
    /// The player's state before the conversation (none outside one).
    std::optional<PlayerStateId> prevPlayerState;

    template <class V>
    void fields(V& v)
    {
        v("observer", observer);
        v("NpcDialogs", NpcDialogs);
    }
    static void operations(uv::Operations<BaseDialogs>& ops);

    /// Starts the conversation (nothing while one is under way).
    void StartDialog();
    /// Ends it: the observer's signal.
    void EndDialog();
    bool Talking() const { return talking_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool talking_ = false;
    uv::ListenerId listener_;
};
