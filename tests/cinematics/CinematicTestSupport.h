#pragma once
// A cinematic in miniature: the game manager (interface, input), the lasting session values and the
// player from its template, either walking in the mine or in the base; a cinematic controller made
// in code with behaviours that note when they start and finish.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cinematics/CinematicBehaviour.h"
#include "cinematics/CinematicController.h"
#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerManager.h"
#include "progress/SessionData.h"
#include "support/world_fixture.h"

/// A behaviour that writes down the game time of its start and finish.
class NotingBehaviour : public BehaviourFields<NotingBehaviour> {
public:
    template <class V>
    void fields(V&)
    {
    }
    const char* TypeName() const override { return "NotingBehaviour"; }
    void StartBehavior(CinematicController& controller) override
    {
        CC = &controller;
        starts.push_back(static_cast<float>(controller.GetObject().GetWorld().time().time));
    }
    void FinishBehavior() override { ++finishes; }

    std::vector<float> starts;
    int finishes = 0;
};

class CinematicTest : public WorldTest {
protected:
    CinematicTest()
    {
        uv::render::SetHeadlessScreenSize({960, 540});
        InputManager::IsTouch = false;
        Spawn("templates/flow/GameManager");
        Spawn("templates/progress/SessionData");
    }
    ~CinematicTest() override { InputManager::IsTouch = false; }

    /// The player, walking in the mine (or in the base) with its touch controls and HUD shown.
    void SpawnPlayer(bool inBase = false)
    {
        uv::SpawnOptions options;
        options.position = {-40, -40};
        player = Spawn("templates/player/Player", options);
        pm = player->GetComponent<PlayerManager>();
        pc = player->GetComponent<PlayerController>();
        Frames(2);
        pm->inBiome = !inBase;
        pc->ActState(inBase ? pc->StateObject(PlayerStateId::InBase) : pc->StateObject(PlayerStateId::Movement));
        Ui().Load(inBase ? UIManager::ONLY_JOYSTICK : UIManager::ON_SCREEN_JOYSTICK);
        pm->ShowHud(true);
        Frames(1);
    }

    /// A controller on an object of its own with one noting behaviour.
    CinematicController* MakeCinematic(CinematicController::cinMode mode, float startDelay, float time = 0)
    {
        uv::Object* o = world->CreateObjectInactive("Cinematic");
        auto* c = o->AddComponent<CinematicController>();
        c->EndMode = mode;
        c->StartDelay = startDelay;
        c->time = time;
        auto noting = std::make_unique<NotingBehaviour>();
        noted = noting.get();
        c->Behaviours.push_back(std::move(noting));
        o->SetActive(true);
        return c;
    }

    static UIManager& Ui() { return *UIManager::current(); }
    bool HudShown() const { return pm->Hud()->HUDCanvas.Get()->ActiveSelf(); }
    bool InCinematic() const { return pc->Machine().Is(PlayerStateId::Cinematic); }
    void PressKey(uv::input::Key key)
    {
        uv::input::InjectKey(*world, key, true);
        Frames(1);
        uv::input::InjectKey(*world, key, false);
        Frames(1);
    }

    uv::Object* player = nullptr;
    PlayerManager* pm = nullptr;
    PlayerController* pc = nullptr;
    NotingBehaviour* noted = nullptr;
};
