// A scene's music starts when its BackgroundMusic first runs, and a missing feedback is only a
// warning.
#include <gtest/gtest.h>

#include "cinematics/BackgroundMusic.h"
#include "platform/audio/audio.h"
#include "platform/content/resources.h"
#include "support/world_fixture.h"

namespace {

using BackgroundMusicTest = WorldTest;

TEST_F(BackgroundMusicTest, PlaysItsFeedbackOnceWhenFirstRun)
{
    uv::Object* o = world->CreateObjectInactive("Music");
    auto* player = o->AddComponent<uv::FeedbackPlayer>();
    player->feedback = {uv::resources::Load<uv::Feedback>("feedback/world/RockHit")};
    o->AddComponent<BackgroundMusic>()->MusicFeedback = player;
    uv::Object* silent = world->CreateObject("Silent");
    silent->AddComponent<BackgroundMusic>();
    uv::AudioMixer::Current().ClearPlayed();
    o->SetActive(true);
    Frames(30);
    ASSERT_EQ(uv::AudioMixer::Current().Played().size(), 1u);
    EXPECT_EQ(uv::AudioMixer::Current().Played().front().clip, "audio/hit.wav");
}

}  // namespace
