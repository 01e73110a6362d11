// The props of the mine and the base: door frames, the airlock door, trigger components, the use
// button of interactive elements and the lift, and the activation area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/UIManager.h"
#include "platform/render/render.h"
#include "world/ActiveAndDeactiveObjects.h"
#include "world/AirlockDoor.h"
#include "world/BiomeTestSupport.h"
#include "world/DoorAnimation.h"
#include "world/InteractuableElement.h"
#include "world/LiftTrigger.h"
#include "world/TriggerEvent.h"

namespace {

// Moves bodies through trigger areas in a stepped world and reads what changes on the props, the
// use button and the player's state. The helpers spawn a door from its template and build a tagged
// circle that stands in for whatever walks into an area; the other props are put together in the
// tests on inactive objects that are activated last. Positions are set directly, so each move is
// followed by a few frames before its effect on a trigger is read. The last test drops the
// fixture's use button and works with the one on the touch controls' canvas, which is replaced on
// every reload.
class PropsTest : public BiomeTest {
protected:
    /// A door spawned from its template, away from the player.
    uv::Object* SpawnDoor(uv::Vec2 at = {30, 0})
    {
        uv::SpawnOptions options;
        options.position = at;
        return Spawn("templates/world/Door", options);
    }
    /// A trigger area of the given tag on a kinematic body (something that walks into areas).
    uv::Object* Walker(const std::string& tag, uv::Vec2 at, float radius = 0.5f)
    {
        // Created inactive so that tag, place, body and collider are all set before the object
        // first takes part in the world; activating it is the last step.
        uv::Object* o = world->CreateObjectInactive("Walker");
        o->SetTag(tag);
        o->SetPosition(at);
        // A kinematic body is not moved by gravity or forces, so the walker stays where
        // SetPosition puts it.
        o->AddComponent<uv::Rigidbody>()->SetType(uv::BodyType::Kinematic);
        auto* c = o->AddComponent<uv::CircleCollider>();
        c->SetTrigger(true);
        c->SetRadius(radius);
        o->SetActive(true);
        return o;
    }
};

TEST_F(PropsTest, DoorFramesStepTowardsTheEndAndTheEventFiresNearIt)
{
    // The six frames are numbered 0 to 5. Each Frames(1, 1.0f / 12) below lasts exactly one frame
    // time, so one call moves the door by one frame.
    auto* door = SpawnDoor()->GetComponent<DoorAnimation>();
    ASSERT_EQ(door->FrameCount(), 6);
    ASSERT_TRUE(door->IsValid());
    EXPECT_FLOAT_EQ(door->_frameTime, 1.0f / 12);
    std::vector<int> fired;
    // The offset counts back from the frame the door is heading for: 5 - 2 = 3, so the callback
    // runs at frames 3, 4 and 5. It stores the current frame to show when it was called.
    door->OpenDoorAnimation([&] { fired.push_back(door->_currentFrame); }, 2);
    auto* renderer = door->GetComponent<uv::SpriteRenderer>();
    for (int step = 1; step <= 5; ++step) {
        Frames(1, 1.0f / 12);
        EXPECT_EQ(door->_currentFrame, step);
        EXPECT_EQ(renderer->sprite, door->_sprites[static_cast<size_t>(step)]) << "frame " << step << " shown";
    }
    // Three more frame times at the end must neither move the door nor call the event again, which
    // is why 5 appears only once in the list.
    Frames(3, 1.0f / 12);
    EXPECT_EQ(door->_currentFrame, 5) << "it stays open";
    EXPECT_EQ(fired, (std::vector<int>{3, 4, 5}));

    fired.clear();
    // Closing heads for frame 0, and the clamped offset of 5 covers the whole way. The starting
    // frame 5 is not reported, because the event is raised only after a step: 4, 3, 2, 1, 0.
    door->CloseDoorAnimation([&] { fired.push_back(door->_currentFrame); }, 9);
    EXPECT_EQ(door->_animationEventTriggerOffset, 5) << "the offset is clamped to the last frame";
    Frames(5, 1.0f / 12);
    EXPECT_EQ(door->_currentFrame, 0);
    EXPECT_EQ(fired, (std::vector<int>{4, 3, 2, 1, 0}));

    // SetOpened and SetClosed jump to the end frames and change the sprite at once; no frame is
    // run between the calls and the checks.
    door->SetOpened();
    EXPECT_EQ(door->_currentFrame, 5);
    EXPECT_EQ(renderer->sprite, door->_sprites[5]);
    door->SetFrame(6);
    door->SetFrame(-1);
    EXPECT_EQ(door->_currentFrame, 5) << "frames outside the list are ignored";
    door->SetClosed();
    EXPECT_EQ(renderer->sprite, door->_sprites[0]);
}

TEST_F(PropsTest, TheAirlockClearsItsDoorwayNearTheEndOfOpeningAndBlocksItAtOnceOnClosing)
{
    uv::Object* o = SpawnDoor({30, 0});
    auto* door = o->GetComponent<AirlockDoor>();
    auto* frames = o->GetComponent<DoorAnimation>();
    // The doorway is cleared by switching off the object that carries the collider, so the tests
    // watch that object's active state.
    uv::Object* blocker = &door->_collider->GetObject();
    ASSERT_TRUE(blocker->ActiveSelf());

    player->SetPosition({30, 1});
    Frames(3);
    // This has to be a fatal check: the loops below have no step limit and would never end if the
    // door had not started to open.
    ASSERT_NE(frames->_targetFrame, 0) << "the player's hit box opens it";
    while (frames->_currentFrame < 2) Frames(1);
    EXPECT_TRUE(blocker->ActiveSelf()) << "still blocked three frames before the end";
    while (frames->_currentFrame < 3) Frames(1);
    EXPECT_FALSE(blocker->ActiveSelf()) << "cleared two frames before the end";

    // Gives the last two frames time to play, so that closing starts from a fully open door.
    Seconds(0.5f);
    player->SetPosition({60, 0});
    Frames(3);
    EXPECT_TRUE(blocker->ActiveSelf()) << "leaving closes it at once";
    EXPECT_EQ(frames->_targetFrame, 0);
    // Five frames at 1/12 s take about 0.42 s, so 0.6 s is enough to run back to frame 0.
    Seconds(0.6f);
    EXPECT_EQ(frames->_currentFrame, 0);
}

TEST_F(PropsTest, ALockedDoorIgnoresOpenAndClose)
{
    uv::Object* o = SpawnDoor();
    auto* door = o->GetComponent<AirlockDoor>();
    auto* frames = o->GetComponent<DoorAnimation>();
    uv::Object& blocker = door->_collider->GetObject();
    // The lock is tried on a closed door and again on an open one, with an unlocked opening in
    // between to show that the same call does work. One second is well over the 0.42 s a full run
    // takes.
    door->_locked = true;
    door->OpenDoor();
    Seconds(1);
    EXPECT_EQ(frames->_currentFrame, 0);
    EXPECT_TRUE(blocker.ActiveSelf());
    door->_locked = false;
    door->OpenDoor();
    Seconds(1);
    ASSERT_EQ(frames->_currentFrame, 5);
    ASSERT_FALSE(blocker.ActiveSelf());
    door->_locked = true;
    door->CloseDoor();
    Seconds(1);
    EXPECT_EQ(frames->_currentFrame, 5);
    EXPECT_FALSE(blocker.ActiveSelf());
}

TEST_F(PropsTest, ATriggerEventHearsOnlyItsTagOnEntryEveryStepInsideAndOnExit)
{
    uv::Object* area = world->CreateObjectInactive("Area");
    area->SetPosition({0, 20});
    area->AddComponent<uv::BoxCollider>()->SetTrigger(true);
    auto* events = area->AddComponent<TriggerEvent>();
    events->TargetTag = "Probe";
    int enter = 0, stay = 0, exit = 0;
    events->OnEnter.AddListener([&] { ++enter; });
    events->OnStay.AddListener([&] { ++stay; });
    events->OnExit.AddListener([&] { ++exit; });
    area->SetActive(true);

    // Stands in the same place as the later probe, so the tag is the only difference between them.
    uv::Object* stranger = Walker("Stranger", {0, 20});
    Frames(6);
    EXPECT_EQ(enter + stay + exit, 0) << "another tag is not heard";
    world->Destroy(stranger);
    uv::Object* probe = Walker("Probe", {0, 20});
    Seconds(0.2f);
    EXPECT_EQ(enter, 1);
    // Eight calls in 0.2 s means at least one every 25 ms. It is a lower bound, so the step on
    // which the entry is noticed doesn't matter.
    EXPECT_GE(stay, 8) << "every physics step inside";
    probe->SetPosition({10, 20});
    Frames(3);
    EXPECT_EQ(exit, 1);
    // Taken after the exit, so any later call would show up as a higher count.
    const int stays = stay;
    Frames(3);
    EXPECT_EQ(stay, stays);
}

TEST_F(PropsTest, InteractiveElementsAndTheLiftOfferTheUseButtonOnlyWhileThePlayerIsThere)
{
    uv::Object* chest = world->CreateObjectInactive("Chest");
    chest->SetPosition({20, 0});
    chest->AddComponent<uv::BoxCollider>()->SetTrigger(true);
    auto* element = chest->AddComponent<InteractuableElement>();
    int used = 0;
    element->OnUse.AddListener([&] { ++used; });
    chest->SetActive(true);

    player->SetPosition({20, 0});
    Frames(3);
    EXPECT_TRUE(useButton->ActiveSelf());
    // Invokes the player's use hook directly in place of a press on the button.
    pc->OnUse.Invoke();
    EXPECT_EQ(used, 1);
    player->SetPosition({40, 0});
    Frames(3);
    EXPECT_FALSE(useButton->ActiveSelf());
    pc->OnUse.Invoke();
    EXPECT_EQ(used, 1) << "the element left the use hook";

    // This is the element's own flag; the chest object and its trigger area stay active.
    element->isActive = false;
    player->SetPosition({20, 0});
    Frames(3);
    EXPECT_FALSE(useButton->ActiveSelf()) << "an inactive element offers nothing";

    uv::Object* liftObject = world->CreateObjectInactive("Lift");
    liftObject->SetPosition({-20, 0});
    liftObject->AddComponent<uv::BoxCollider>()->SetTrigger(true);
    liftObject->AddComponent<LiftTrigger>();
    liftObject->SetActive(true);
    player->SetPosition({-20, 0});
    Frames(3);
    EXPECT_TRUE(useButton->ActiveSelf());
    player->SetPosition({-40, 0});
    Frames(3);
    EXPECT_FALSE(useButton->ActiveSelf()) << "leaving the lift zone withdraws the button";
    pc->OnUse.Invoke();
    // Checked before the lift is really used, because afterwards the state would be the biome
    // selection anyway.
    EXPECT_NE(pc->ActState(), pc->_BiomeSelectionState.get());

    player->SetPosition({-20, 0});
    Frames(3);
    pc->OnUse.Invoke();
    EXPECT_EQ(pc->ActState(), pc->_BiomeSelectionState.get()) << "the lift opens the biome selection";
    EXPECT_FALSE(useButton->ActiveSelf()) << "and withdraws the button";
}

TEST_F(PropsTest, TheActivationAreaWakesItsChildNearThePlayerButNeverABrokenRock)
{
    uv::Object* holder = world->CreateObjectInactive("Holder");
    holder->SetPosition({0, 40});
    holder->AddComponent<uv::BoxCollider>()->SetTrigger(true);
    auto* area = holder->AddComponent<ActiveAndDeactiveObjects>();
    uv::SpawnOptions options;
    options.parent = holder;
    options.position = uv::Vec2{0, 40};
    uv::Object* rockObject = Spawn("templates/world/rocks/SmallLowroneRock", options);
    auto* rock = rockObject->GetComponent<OreController>();
    // The test never assigns the area's object. It is expected to be the rock parented under the
    // holder, so the rock is spawned before the holder is activated.
    holder->SetActive(true);
    EXPECT_EQ(area->object.Get(), rockObject);
    EXPECT_FALSE(rockObject->ActiveSelf()) << "far from the player it sleeps";

    uv::Object* near = Walker(std::string(Tags::SpawnDeactive), {0, 40}, 3);
    Frames(3);
    EXPECT_TRUE(rockObject->ActiveSelf());
    near->SetPosition({0, 80});
    Frames(3);
    EXPECT_FALSE(rockObject->ActiveSelf());

    // The area has just put the rock to sleep, so it is woken by hand to be broken. It is then
    // switched off again, which leaves the walker's return as the only thing that could wake it.
    rockObject->SetActive(true);
    rock->ChangeHealth(0);
    Seconds(2);
    ASSERT_TRUE(rock->isDestroyed);
    rockObject->SetActive(false);
    near->SetPosition({0, 40});
    Frames(3);
    EXPECT_FALSE(rockObject->ActiveSelf()) << "a broken rock stays asleep";

    rock->isDestroyed = false;
    auto* sprite = rockObject->GetComponentInChildren<uv::SpriteRenderer>(true);
    sprite->SetEnabled(false);
    // The walker is still inside the area, so it has to leave before coming back can count as a
    // new entry.
    near->SetPosition({0, 80});
    Frames(3);
    near->SetPosition({0, 40});
    Frames(3);
    EXPECT_TRUE(rockObject->ActiveSelf());
    EXPECT_TRUE(sprite->Enabled()) << "its sprite is shown again";
}

}  // namespace

TEST_F(PropsTest, WithoutAButtonOfItsOwnThePlayerUsesTheTouchControlsUseButton)
{
    pc->UseButton = nullptr;
    UIManager* ui = UIManager::current();
    ui->Load("OnScreenJoystick");
    Frames(2);
    uv::Object* canvas = ui->ActCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    uv::Object* button = canvas->Find("UseButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->ActiveSelf()) << "nothing to use yet";
    // The touch controls made again (after a pause or a screen) show what the props last offered.
    const auto remade = [&] {
        // Loading another screen first forces the controls to be built again. The button is looked
        // up on the new canvas, as a pointer to the earlier one must not be used after this.
        ui->Load("CleanUI");
        ui->Load("OnScreenJoystick");
        Frames(2);
        return ui->ActCanvas.Get()->Find("UseButton");
    };

    uv::Object* chest = world->CreateObjectInactive("Chest");
    chest->SetPosition({20, 0});
    chest->AddComponent<uv::BoxCollider>()->SetTrigger(true);
    chest->AddComponent<InteractuableElement>();
    chest->SetActive(true);
    player->SetPosition({20, 0});
    Frames(3);
    EXPECT_TRUE(button->ActiveSelf());
    button = remade();
    EXPECT_TRUE(button->ActiveSelf()) << "still at the chest";
    player->SetPosition({40, 0});
    Frames(3);
    EXPECT_FALSE(button->ActiveSelf()) << "leaving hides the canvas's button";
    EXPECT_FALSE(remade()->ActiveSelf());
}
