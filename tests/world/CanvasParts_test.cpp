// The interface parts of the mine: the compass inside a canvas and the floor transition.
#include <gtest/gtest.h>

#include "platform/animation/animation.h"
#include "platform/ui/ui.h"
#include "support/world_fixture.h"
#include "world/CompassManager.h"

namespace {

using CanvasPartsTest = WorldTest;

TEST_F(CanvasPartsTest, TheCompassPartWorksInsideACanvasAndTheTransitionFades)
{
    // A canvas that nests the compass part, as the joystick canvas does.
    uv::Object* canvas = world->CreateObjectInactive("Canvas");
    // The canvas stays inactive until the compass hangs under it, so the part first becomes active
    // with its parent canvas already in place.
    canvas->AddComponent<uv::Canvas>();
    uv::SpawnOptions inside;
    inside.parent = canvas;
    uv::Object* part = Spawn("UICanvas/parts/Compass", inside);
    canvas->SetActive(true);
    CompassManager* compass = part->GetComponent<CompassManager>();
    ASSERT_EQ(CompassManager::current(), compass);
    compass->LadderFound();
    // The found flag and the direction together select the state: after LadderFound, 180 degrees
    // has to end in CompassFoundLeft. The frames that follow give the animator time to switch and
    // hand its sprite to the image.
    compass->CompassDirection(180);
    Frames(2);
    const auto* set = compass->CompasSignal->GetAnimationSet();
    const uv::Sprite left = set->states[static_cast<size_t>(set->FindState("CompassFoundLeft"))].clip.frames[0];
    EXPECT_EQ(part->GetComponent<uv::Image>()->sprite, left) << "the widget's image shows the animator's frame";

    uv::Object* transition = Spawn("UICanvas/Transition");
    auto* fade = transition->Find("Fade")->GetComponent<uv::Animator>();
    auto* image = transition->Find("Fade")->GetComponent<uv::Image>();
    fade->Play("StartTransition");
    Seconds(0.6f);
    // The sprite is copied here because EndTransition overwrites the image's own one. The wait
    // before it has to outlast the start clip, or the copy would hold a half-faded frame and the
    // comparisons below would mean nothing.
    const uv::Sprite black = image->sprite;
    fade->Play("EndTransition");
    Seconds(0.6f);
    EXPECT_EQ(fade->CurrentStateName(), "Idle") << "the end of the fade goes back to clear";
    EXPECT_NE(image->sprite, black);
    EXPECT_EQ(black.x, 64) << "fully black at the end of the start";
}

}  // namespace
