/*
 * Gives player tests a world in which the player's controller and manager are ready to use, plus a
 * vector comparison that checks each axis within a tolerance.
 */
#pragma once
// A game manager (so the input service exists), the lasting session values and a player spawned
// from its template.
#include <gtest/gtest.h>

#include "input/InputManager.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "support/world_fixture.h"

inline void ExpectVec(uv::Vec2 got, uv::Vec2 want, const char* what, float eps = 1e-4f)
{
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
}

class PlayerTest : public WorldTest {
protected:
    PlayerTest()
    {
        // The flag is static and outlives a test, so it is cleared here before anything spawns and
        // again in the destructor.
        InputManager::IsTouch = false;
        Spawn("templates/flow/GameManager");
        Spawn("templates/progress/SessionData");
        player = Spawn("templates/player/Player");
        pc = player->GetComponent<PlayerController>();
        pm = player->GetComponent<PlayerManager>();
    }
    ~PlayerTest() override { InputManager::IsTouch = false; }

    // Looked up on each call from the current input manager, which must exist.
    InputMapping& Map() { return *InputManager::current()->PlayerInput; }

    uv::Object* player = nullptr;
    PlayerController* pc = nullptr;
    PlayerManager* pm = nullptr;
};
