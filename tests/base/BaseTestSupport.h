#pragma once
// The base in miniature: the game manager (with the interface, the input and the level progress
// among its services), the lasting session values, the mine-progress state and the player spawned
// from its template with a Use button of its own; helpers that click and point at widgets the way
// a mouse does.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/BiomeSelectionController.h"
#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progress/LevelsProgressManager.h"
#include "progress/MineProgressState.h"
#include "support/world_fixture.h"
#include "vocabulary/GameVocabulary.h"

/// A biome entry made in code: tagged as the lift's detector expects, with a shadow (shown or not
/// before the entry wakes) and a lock cover.
struct TestEntry {
    BiomeSelectionController* entry = nullptr;
    uv::Object* shadow = nullptr;
    uv::Object* lock = nullptr;
};

inline TestEntry MakeEntry(uv::World& world, int32_t index, uv::Vec2 liftPosition, bool shadowShown,
                           std::string_view tag = Tags::UIBiomeSelection)
{
    uv::Object* o = world.CreateObjectInactive("Biome" + std::to_string(index));
    o->SetTag(std::string(tag));
    uv::Object* shadow = world.CreateObject("Shadow");
    shadow->SetParent(o, false);
    shadow->SetActive(shadowShown);
    uv::Object* lock = world.CreateObject("Lock");
    lock->SetParent(o, false);
    auto* entry = o->AddComponent<BiomeSelectionController>();
    entry->BiomeIndex = index;
    entry->LiftPosition = liftPosition;
    entry->TunelShadow = shadow;
    entry->Locked = lock;
    o->SetActive(true);
    return {entry, shadow, lock};
}

class BaseTest : public WorldTest {
protected:
    BaseTest()
    {
        InputManager::IsTouch = false;
        Spawn("templates/flow/GameManager");
        Spawn("templates/progress/SessionData");
        mine = world->CreateObject("MineProgress")->AddComponent<MineProgressState>();
    }
    ~BaseTest() override { InputManager::IsTouch = false; }

    void SpawnPlayer(uv::Vec2 at = {-50, -50})
    {
        uv::SpawnOptions options;
        options.position = at;
        player = Spawn("templates/player/Player", options);
        pm = player->GetComponent<PlayerManager>();
        pc = player->GetComponent<PlayerController>();
        useButton = world->CreateObject("UseButton");
        useButton->SetActive(false);
        pc->UseButton = useButton;
    }

    static LevelsProgressManager& Progress() { return *LevelsProgressManager::current(); }
    static UIManager& Ui() { return *UIManager::current(); }

    /// The biome selection as the lift opens it.
    uv::Object* OpenSelection()
    {
        Ui().Load(UIManager::BIOME_SELECTION);
        Frames(1);
        return Ui().ActCanvas.Get();
    }

    /// The screen pixel at the pivot of a widget of `canvas`.
    static uv::Vec2 ScreenOf(uv::Object& canvas, const std::string& path)
    {
        uv::Object* o = canvas.Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (o == nullptr) return {};
        auto at = o->GetComponent<uv::RectTransform>()->ScreenPosition();
        EXPECT_TRUE(at.has_value()) << path;
        return at.value_or(uv::Vec2{});
    }
    void PointAt(uv::Object& canvas, const std::string& path)
    {
        uv::ui::PointerMove(*world, uv::kMousePointerId, ScreenOf(canvas, path));
        Frames(1);
    }
    void Click(uv::Object& canvas, const std::string& path)
    {
        const uv::Vec2 at = ScreenOf(canvas, path);
        uv::ui::PointerMove(*world, uv::kMousePointerId, at);
        uv::ui::PointerDown(*world, uv::kMousePointerId, at);
        uv::ui::PointerUp(*world, uv::kMousePointerId, at);
        Frames(1);
    }
    void PressKey(uv::input::Key key)
    {
        uv::input::InjectKey(*world, key, true);
        Frames(1);
        uv::input::InjectKey(*world, key, false);
        Frames(1);
    }

    MineProgressState* mine = nullptr;
    uv::Object* player = nullptr;
    PlayerManager* pm = nullptr;
    PlayerController* pc = nullptr;
    uv::Object* useButton = nullptr;
};
