#include "world/PlayerUse.h"

#include <utility>

#include "flow/UIManager.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

PlayerController* PlayerUse::Controller()
{
    PlayerManager* pm = PlayerManager::current();
    return pm != nullptr ? pm->PC : nullptr;
}

namespace {
// Whether the scene's Use button is offered, kept while the touch controls are made again.
struct UseOffer {
    uv::SceneId scene = -1;
    bool shown = false;
};
}  // namespace

bool PlayerUse::Offered()
{
    uv::World& world = uv::World::Current();
    const UseOffer& offer = world.Service<UseOffer>();
    return offer.scene == world.ActiveScene() && offer.shown;
}

void PlayerUse::ShowButton(bool show)
{
    PlayerController* pc = Controller();
    if (pc == nullptr) return;
    uv::World& world = pc->GetObject().GetWorld();
    world.Service<UseOffer>() = {world.ActiveScene(), show};
    // Without a button of its own the player uses the "UseButton" of the touch controls shown now
    // (the joystick canvas comes and goes with pauses and screens, so it is looked up each time).
    if (!pc->UseButton) {
        if (UIManager* ui = UIManager::current()) {
            if (uv::Object* canvas = ui->ActCanvas.Get()) {
                if (uv::Object* button = canvas->Find("UseButton")) button->SetActive(show);
            }
        }
        return;
    }
    if (uv::Object* button = pc->UseButton.Get()) button->SetActive(show);
}

void UseListener::Add(std::function<void()> fn)
{
    Remove();
    PlayerController* pc = PlayerUse::Controller();
    if (pc == nullptr) return;
    player_ = &pc->GetObject();
    id_ = pc->OnUse.AddListener(std::move(fn));
}

void UseListener::Remove()
{
    if (!id_) return;
    // The hook went with the player when its object is gone.
    if (uv::Object* player = player_.Get()) {
        if (auto* pc = player->GetComponent<PlayerController>()) pc->OnUse.RemoveListener(id_);
    }
    id_ = {};
    player_ = nullptr;
}

bool UseListener::Listening() const
{
    return static_cast<bool>(id_) && static_cast<bool>(player_);
}
