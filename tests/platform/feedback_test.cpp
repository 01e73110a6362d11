// Feedback effects: timing and completion, the steps' effects and what stopping puts back,
// presets, and the errors of broken feedback and preset files. Each test gets its own content folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/animation/feedback.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "support/world_fixture.h"

namespace {

/// Counts the completion calls its object's feedback hook makes.
class FeedbackProbe : public uv::Component {
public:
    int done = 0;
    // Makes Done callable by name from content: the onComplete hook in Rock.json finds it through
    // this entry.
    static void operations(uv::Operations<FeedbackProbe>& ops) { ops.Add("Done", &FeedbackProbe::Done); }
    void Done() { ++done; }
};

}  // namespace

// Rock.json names this component by its type name, so it has to be registered before the template
// can be spawned.
UV_REGISTER_COMPONENT(FeedbackProbe);

namespace {

// Flash 0-0.1; Pause 0-0.2 moves the start point to 0.2; Punch 0.25-0.55; Shake 0.2-0.4; the
// sound at 0.2; the rumble 0.3-0.4. Total 0.55 s.
const char* kHit = R"({"type": "Feedback", "steps": [
  {"kind": "Flash", "target": "Sprite", "duration": 0.1},
  {"kind": "Pause", "duration": 0.2},
  {"kind": "ScalePunch", "label": "Punch", "delay": 0.05, "amount": 1.5, "duration": 0.3},
  {"kind": "Shake", "amplitude": 0.5, "duration": 0.2},
  {"kind": "Sound", "clip": "audio/test/hit.wav", "volume": 0.8},
  {"kind": "Rumble", "strength": 0.7, "delay": 0.1, "duration": 0.1}
]})";

// Writes a small content folder, builds the world on it and removes it afterwards. Tests call
// SpawnRock to get an object with a player, a completion probe and a sprite, and may add files of
// their own with Write.
class FeedbackFixture : public WorldTest {
protected:
    // MakeRoot runs before the base class is constructed, so the files are in place when the world
    // gets the folder. It is static because no member of the fixture exists yet at that point.
    FeedbackFixture() : WorldTest(MakeRoot()) {}
    ~FeedbackFixture() override
    {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(Root(), ec);
    }

    static std::string Root()
    {
        // The process id keeps test programs that run at the same time apart. Tests within one
        // process share the path, one after the other.
        return (std::filesystem::temp_directory_path() / ("uv_feedback_test_" + std::to_string(getpid()))).string();
    }

    static std::string MakeRoot()
    {
        const std::string root = Root();
        // Clears whatever an earlier run with the same process id may have left, so each test
        // starts from just the files written below.
        std::filesystem::remove_all(root);
        WriteFile(root, "render/sorting_layers.json", R"({"layers": ["Default"]})");
        WriteFile(root, "audio/test/hit.wav", Wav());
        WriteFile(root, "audio/test/click.wav", Wav());
        WriteFile(root, "feedback/test/Hit.json", kHit);
        // The Flash names no target here, and its period of 0.1 s fits four times into the 0.4 s.
        WriteFile(root, "feedback/test/Flicker.json",
                  R"({"type": "Feedback", "steps": [{"kind": "Flash", "period": 0.1, "duration": 0.4}]})");
        // Light has a duration and is put back when it ends or is stopped. Door has none, so its
        // change is instant and stays.
        WriteFile(root, "feedback/test/Blink.json", R"({"type": "Feedback", "steps": [
            {"kind": "SetActive", "label": "Light", "target": "Light", "active": false, "duration": 0.2},
            {"kind": "SetActive", "label": "Door", "target": "Door", "active": false}]})");
        WriteFile(root, "feedback/test/Instant.json",
                  R"({"type": "Feedback", "steps": [{"kind": "Sound", "clip": "audio/test/click.wav"}]})");
        // A preset finds its steps by label. Punch is labelled so in Hit, while Shake has no label
        // there and goes by its kind.
        WriteFile(root, "feedback/test/Strong.json", R"({"type": "FeedbackPreset", "name": "Strong", "steps": [
            {"step": "Shake", "amplitude": 1.0, "duration": 0.5}, {"step": "Punch", "amount": [2, 1.5]}]})");
        // Hit has no step labelled Smoke, so this preset is a valid file that does not fit it.
        WriteFile(root, "feedback/test/NoSuchStep.json",
                  R"({"type": "FeedbackPreset", "name": "Lost", "steps": [{"step": "Smoke", "amplitude": 1}]})");
        // Hit does have a Flash step, but a flash takes no amplitude, so the misfit lies in the
        // setting and not in the label.
        WriteFile(root, "feedback/test/WrongKind.json",
                  R"({"type": "FeedbackPreset", "name": "Odd", "steps": [{"step": "Flash", "amplitude": 1}]})");
        // The children carry the names that the steps use as targets: Sprite for Hit's flash,
        // Light and Door for Blink.
        WriteFile(root, "templates/test/Rock.json", R"({
          "name": "Rock",
          "components": [
            {"type": "FeedbackPlayer", "fields": {"feedback": "feedback/test/Hit",
              "onComplete": [{"target": "", "component": "FeedbackProbe", "operation": "Done"}]}},
            {"type": "FeedbackProbe"}],
          "children": [
            {"name": "Sprite", "components": [{"type": "SpriteRenderer"}]},
            {"name": "Light"}, {"name": "Door"}]})");
        return root;
    }

    /// A tenth of a second of 16-bit mono silence at 8 kHz.
    static std::string Wav()
    {
        // WAV headers store numbers with the lowest byte first whatever the machine's own order,
        // so the bytes are shifted out by hand.
        auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
        // 800 samples at 8000 per second make 0.1 s, and each takes two bytes, 1600 in all.
        const uint32_t bytes = 800 * 2;
        // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 1600
        // of data give 1636. The byte rate is 8000 samples of 2 bytes, 16000.
        return "RIFF" + u32(36 + bytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
               u16(2) + u16(16) + "data" + u32(bytes) + std::string(bytes, '\0');
    }

    static void WriteFile(const std::string& root, const std::string& path, const std::string& text)
    {
        std::filesystem::path p = std::filesystem::path(root) / path;
        // An output stream does not create missing folders, so they are made first.
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps the sound's bytes as they are on every platform. The stream is a
        // temporary, so the file is flushed and closed by the end of this line and can be read at
        // once.
        std::ofstream(p, std::ios::binary) << text;
    }
    void Write(const std::string& path, const std::string& text) { WriteFile(Root(), path, text); }

    // Points player, probe and sprite at the newest rock. A test that spawns several has to copy
    // the earlier pointers before it calls this again. Without an argument the rock keeps the Hit
    // feedback of its template.
    uv::Object* SpawnRock(const char* feedback = nullptr)
    {
        uv::Object* o = Spawn("templates/test/Rock");
        player = o->GetComponent<uv::FeedbackPlayer>();
        probe = o->GetComponent<FeedbackProbe>();
        sprite = o->Find("Sprite")->GetComponent<uv::SpriteRenderer>();
        if (feedback != nullptr) player->SetFeedback({uv::Feedback::Load(feedback)});
        return o;
    }

    // These three stay null until SpawnRock has run; the world owns what they point to.
    uv::FeedbackPlayer* player = nullptr;
    FeedbackProbe* probe = nullptr;
    uv::SpriteRenderer* sprite = nullptr;
};

using FeedbackTiming = FeedbackFixture;

TEST_F(FeedbackTiming, RunsForItsTotalDurationAndCompletesOnce)
{
    uv::Object* rock = SpawnRock();
    int heard = 0;
    // Completion is heard in two ways, by this listener in code and by the hook from Rock.json
    // that calls the probe. Both must fire once.
    player->onComplete.AddListener([&] { ++heard; });
    EXPECT_NEAR(player->TotalDuration(), 0.55f, 1e-5f);
    EXPECT_NEAR(uv::Feedback::Load("feedback/test/Hit")->TotalDuration(), 0.55f, 1e-5f);

    player->PlayFeedbacks();
    EXPECT_TRUE(player->IsPlaying());
    Frames(32);  // 0.533 s
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_NE(rock->LocalScale(), uv::Vec2(1, 1));  // the punch is still on
    EXPECT_EQ(probe->done, 0);
    Frames(1);  // 0.55 s
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(rock->LocalScale(), uv::Vec2(1, 1));
    EXPECT_EQ(probe->done, 1);
    EXPECT_EQ(heard, 1);
    // Another half second shows that a finished play does not complete a second time.
    Frames(30);
    EXPECT_EQ(probe->done, 1);
    EXPECT_EQ(heard, 1);

    // The sound and the rumble were asked for once (no camera: the shake did nothing).
    const auto& played = uv::AudioMixer::Of(*world).Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "audio/test/hit.wav");
    EXPECT_EQ(played[0].group, uv::AudioGroup::Sfx);
    EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
    EXPECT_EQ(played[0].frame, 12);  // at 0.2 s
    const auto& rumbles = uv::feedback::Rumbles(*world);
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_FLOAT_EQ(rumbles[0].strength, 0.7f);
    EXPECT_FLOAT_EQ(rumbles[0].seconds, 0.1f);

    // A play with nothing but an instant step ends in the feedback phase, so that a listener added
    // right after PlayFeedbacks still hears it; so does the content hook.
    player->SetFeedback({uv::Feedback::Load("feedback/test/Instant")});
    EXPECT_FLOAT_EQ(player->TotalDuration(), 0.0f);
    player->PlayFeedbacks();
    int instant = 0;
    player->onComplete.AddListener([&] { ++instant; });
    // The total duration is 0, yet the play must not end inside PlayFeedbacks, or the listener
    // added just above would miss it.
    EXPECT_TRUE(player->IsPlaying());
    Frames(1);
    EXPECT_EQ(instant, 1);
    // The probe goes on counting from the first play, hence 2, while the new listener has heard
    // only this one.
    EXPECT_EQ(probe->done, 2);
    // This is a reference to the mixer's own list, so the new sound shows up without asking for
    // the list again.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].clip, "audio/test/click.wav");
}

TEST_F(FeedbackTiming, PauseHoldsUnlessUnscaled)
{
    SpawnRock();
    // Kept because the next SpawnRock moves the member on to the second rock.
    uv::FeedbackPlayer* scaled = player;
    SpawnRock();
    uv::FeedbackPlayer* menu = player;
    menu->unscaledTime = true;
    world->time().timeScale = 0;
    scaled->PlayFeedbacks();
    menu->PlayFeedbacks();
    // A full second of unscaled time, well past the 0.55 s total, so the menu's play ends while
    // the scaled one has not moved.
    Frames(60);
    EXPECT_TRUE(scaled->IsPlaying());
    EXPECT_FLOAT_EQ(scaled->Elapsed(), 0.0f);
    EXPECT_FALSE(menu->IsPlaying());
    world->time().timeScale = 1;
    // Exactly the whole 0.55 s, since none of it was used up while paused.
    Frames(33);
    EXPECT_FALSE(scaled->IsPlaying());
}

using FeedbackSteps = FeedbackFixture;

TEST_F(FeedbackSteps, FlashTurnsWhiteAndBack)
{
    SpawnRock();
    player->PlayFeedbacks();
    EXPECT_EQ(sprite->material, uv::Material::White);  // at once
    // Five frames are 0.083 s, still inside the flash; the sixth reaches its end at 0.1 s.
    Frames(5);
    EXPECT_EQ(sprite->material, uv::Material::White);
    Frames(1);  // 0.1 s
    EXPECT_EQ(sprite->material, uv::Material::Normal);

    // With a period: white for the first half of every 0.1 s, four times, then as before.
    uv::Object* flicker = SpawnRock("feedback/test/Flicker");
    // Gives the rock a renderer besides the one on its Sprite child, so that one can start out
    // Normal and the other White.
    flicker->AddComponent<uv::SpriteRenderer>();
    auto renderers = flicker->GetComponentsInChildren<uv::SpriteRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    renderers[1]->material = uv::Material::White;  // already white: stays so
    player->PlayFeedbacks();
    std::string seen;
    for (int i = 0; i < 26; ++i) {
        // The material is read before the frame advances, so the first letter is the state right
        // after PlayFeedbacks. A period of 0.1 s is six frames, three white and three not. Four
        // periods fill 24 letters and the last two show that it stays off.
        seen += renderers[0]->material == uv::Material::White ? 'W' : '.';
        Frames(1);
    }
    EXPECT_EQ(seen, "WWW...WWW...WWW...WWW.....") << "frames of 1/60 s";
    EXPECT_EQ(renderers[0]->material, uv::Material::Normal);
    EXPECT_EQ(renderers[1]->material, uv::Material::White);

    // Initialization names another owner: its "Sprite" flashes instead.
    SpawnRock();
    // Saved before the second rock is spawned, because the test needs the players and sprites of
    // both.
    uv::FeedbackPlayer* first = player;
    uv::SpriteRenderer* firstSprite = sprite;
    uv::Object* otherRock = SpawnRock();
    first->Initialization(otherRock);
    first->PlayFeedbacks();
    EXPECT_EQ(sprite->material, uv::Material::White);
    EXPECT_EQ(firstSprite->material, uv::Material::Normal);
}

TEST_F(FeedbackSteps, ShakeOffsetsTheMainCamera)
{
    uv::Object* camObject = world->CreateObject("Camera");
    // A shake moves the main camera and does nothing without one, so the camera has to exist
    // before the play starts.
    camObject->AddComponent<uv::Camera>();
    SpawnRock();
    player->PlayFeedbacks();
    float largest = 0;
    int shaken = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        auto view = uv::render::LastView();
        ASSERT_TRUE(view.has_value());
        // The camera stands at the origin, so the distance of the view's center from it is the
        // shake's offset.
        const float offset = view->center.Length();
        largest = std::max(largest, offset);
        if (offset > 0) ++shaken;
        // After pass i the play is (i + 1)/60 s old: pass 11 is at 0.2 s, where the shake begins,
        // and pass 23 at 0.4 s, where it is over.
        if (i < 11 || i > 22) {
            EXPECT_EQ(offset, 0.0f) << "frame " << i << " is outside 0.2-0.4 s";
        }
    }
    // Twelve passes, 11 to 22, lie inside the shake. Asking for more than five leaves room for
    // single frames whose offset comes out as 0.
    EXPECT_GT(shaken, 5);
    // An amplitude of 0.5 on both axes reaches at most 0.5 times the root of 2, about 0.707, on
    // the diagonal. The sixteenth is an allowance on top of that.
    EXPECT_LE(largest, 0.5f * std::sqrt(2.0f) + 1.0f / 16.0f);
}

TEST_F(FeedbackSteps, ThePlayersSwitchesTurnShakeAndRumbleOff)
{
    uv::Object* camObject = world->CreateObject("Camera");
    camObject->AddComponent<uv::Camera>();
    SpawnRock();
    // The switches belong to the world and not to one player component, so they hold for every
    // feedback played in it.
    uv::feedback::SetShakeEnabled(*world, false);
    uv::feedback::SetRumbleEnabled(*world, false);
    player->PlayFeedbacks();
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        auto view = uv::render::LastView();
        ASSERT_TRUE(view.has_value());
        // The camera is there and the play covers the shake's whole time, so a view that stays at
        // the origin is the switch's doing.
        EXPECT_EQ(view->center.Length(), 0.0f) << "frame " << i;
    }
    EXPECT_TRUE(uv::feedback::Rumbles(*world).empty());
    EXPECT_EQ(uv::AudioMixer::Of(*world).Played().size(), 1u) << "the other steps still play";
}

using FeedbackStop = FeedbackFixture;

TEST_F(FeedbackStop, StoppingMidwayPutsBackWhatStepsChanged)
{
    uv::Object* rock = SpawnRock();
    player->PlayFeedbacks();
    // Three frames are 0.05 s, halfway through the flash.
    Frames(3);
    ASSERT_EQ(sprite->material, uv::Material::White);
    player->StopFeedbacks();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(sprite->material, uv::Material::Normal);

    // The punch divides out its own part: the facing flip made meanwhile stays.
    player->PlayFeedbacks();
    Frames(24);  // 0.4 s: the punch is at its peak
    const uv::Vec2 punched = rock->LocalScale();
    EXPECT_GT(punched.x, 1.3f);
    // Mirrors the object while the punch is on, as a character turning round would, and keeps the
    // punched size.
    rock->SetLocalScale({-punched.x, punched.y});
    // Lets the punch go on for two more frames, so it has to work on top of the flipped scale
    // before it is stopped.
    Frames(2);
    player->StopFeedbacks();
    // Putting back a scale saved at the start would give (1, 1) and lose the flip. Dividing by the
    // punch's current factor leaves the -1 in place.
    EXPECT_EQ(rock->LocalScale(), uv::Vec2(-1, 1));
    // A second more, past the point where either play would have ended by itself, to catch a late
    // completion.
    Frames(60);
    EXPECT_EQ(probe->done, 0);  // stopped plays do not complete

    // Deactivating the player's object stops it too; set-active steps with a duration are put back.
    player->SetFeedback({uv::Feedback::Load("feedback/test/Blink")});
    uv::Object* light = rock->Find("Light");
    uv::Object* door = rock->Find("Door");
    player->PlayFeedbacks();
    EXPECT_FALSE(light->ActiveSelf());
    EXPECT_FALSE(door->ActiveSelf());
    rock->SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(light->ActiveSelf());
    EXPECT_FALSE(door->ActiveSelf());  // an instant step keeps its change
    rock->SetActive(true);
    player->PlayFeedbacks();
    // 12 frames are 0.2 s, which is also Blink's total, so the play completes on the same frame
    // that puts Light back.
    Frames(12);
    EXPECT_TRUE(light->ActiveSelf());  // the end of its 0.2 s
    // The first completion of this test, as none of the three plays before it ran to its end.
    EXPECT_EQ(probe->done, 1);
    rock->SetActive(false);
    player->PlayFeedbacks();  // inactive objects do not play
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(FeedbackStop, PlayingAgainRestartsFromTheStateBefore)
{
    SpawnRock();
    player->PlayFeedbacks();
    Frames(3);
    player->PlayFeedbacks();  // the flash is on: a restart must not take white for the original
    EXPECT_EQ(sprite->material, uv::Material::White);
    // The restarted flash ends here, 0.1 s after the second call. Had the restart recorded White
    // as the original, the sprite would stay white for good.
    Frames(6);
    EXPECT_EQ(sprite->material, uv::Material::Normal);
    // Nine frames have passed since the first call but only six since the second, so the clock
    // must have started again from 0.
    EXPECT_NEAR(player->Elapsed(), 0.1f, 1e-4f);
    // 6 + 27 = 33 frames, 0.55 s, finish the second play. The first was cut off by the restart and
    // adds no completion.
    Frames(27);
    EXPECT_EQ(probe->done, 1);

    // Within the cooldown a second play is ignored.
    Frames(60);
    // The last play began 93 frames ago (6 + 27 + 60), about 1.55 s, so a cooldown of 1 s does not
    // hold back the next one.
    player->cooldown = 1;
    player->PlayFeedbacks();
    ASSERT_TRUE(player->IsPlaying());
    Frames(3);
    player->PlayFeedbacks();
    // Three frames after the accepted play the clock reads 0.05 s; had the second call restarted
    // it, it would read 0.
    EXPECT_NEAR(player->Elapsed(), 0.05f, 1e-4f);
}

using FeedbackPresets = FeedbackFixture;

TEST_F(FeedbackPresets, LaidOverTheStepsWhenTheyFit)
{
    SpawnRock();
    auto strong = uv::FeedbackPreset::Load("feedback/test/Strong");
    EXPECT_EQ(strong->name, "Strong");
    ASSERT_TRUE(player->CanApplyPreset(*strong));
    ASSERT_TRUE(player->ApplyPreset(*strong));
    EXPECT_NEAR(player->TotalDuration(), 0.7f, 1e-5f);  // the shake now ends at 0.2 + 0.5
    // Steps are counted from 0 in the order of the file, so index 2 is Hit's ScalePunch and index
    // 3 its Shake.
    EXPECT_EQ(player->Steps()[2].amount, uv::Vec2(2, 1.5f));
    EXPECT_FLOAT_EQ(player->Steps()[3].amplitude, 1.0f);
    // The shared feedback is unchanged for other players.
    EXPECT_NEAR(uv::Feedback::Load("feedback/test/Hit")->TotalDuration(), 0.55f, 1e-5f);

    // Presets that do not fit change nothing.
    uv::log::Capture capture;
    for (const char* path : {"feedback/test/NoSuchStep", "feedback/test/WrongKind"}) {
        auto misfit = uv::FeedbackPreset::Load(path);
        EXPECT_FALSE(player->CanApplyPreset(*misfit)) << path;
        EXPECT_FALSE(player->ApplyPreset(*misfit)) << path;
    }
    EXPECT_TRUE(capture.Contains("preset 'Lost' does not fit: no step labelled 'Smoke'"));
    EXPECT_TRUE(capture.Contains("preset 'Odd' does not fit: feedback/test/WrongKind.json: /steps/0/amplitude: unknown field"));
    // Still the length that Strong gave: a rejected preset neither changes a step nor undoes the
    // one laid over before.
    EXPECT_NEAR(player->TotalDuration(), 0.7f, 1e-5f);

    // A player's own preset is laid over when it takes its steps.
    Write("templates/test/StrongRock.json", R"({"name": "R", "components": [{"type": "FeedbackPlayer",
        "fields": {"feedback": "feedback/test/Hit", "preset": "feedback/test/Strong"}}]})");
    auto* preset = Spawn("templates/test/StrongRock")->GetComponent<uv::FeedbackPlayer>();
    EXPECT_NEAR(preset->TotalDuration(), 0.7f, 1e-5f);
}

using FeedbackContent = FeedbackFixture;

TEST_F(FeedbackContent, BrokenFilesNameTheFileAndThePlace)
{
    struct Case {
        const char* json;
        const char* place;
        const char* words;
    };
    // Each row gives the file's text, the place of the error as a path into the JSON, and a part
    // of the message. The two Pause steps clash because a step without a label takes its kind as
    // one. In the presets, the settings alone must agree on a kind: amplitude belongs to a shake
    // and clip to a sound, so the two cannot stand together.
    const Case cases[] = {
        {R"({"type": "Feedback", "steps": [{"kind": "Glow", "duration": 1}]})", "/steps/0/kind", "unknown kind 'Glow'"},
        {R"({"type": "Feedback", "steps": [{"duration": 1}]})", "/steps/0/kind", "expected the step's kind"},
        {R"({"type": "Feedback", "steps": [{"kind": "Flash"}]})", "/steps/0/duration", "needs a duration above 0"},
        {R"({"type": "Feedback", "steps": [{"kind": "Pause", "duration": 1, "delay": -1}]})", "/steps/0/delay",
         "0 or more"},
        {R"({"type": "Feedback", "steps": [{"kind": "ScalePunch", "duration": 1, "amount": [1, 0]}]})",
         "/steps/0/amount", "above 0"},
        {R"({"type": "Feedback", "steps": [{"kind": "ScalePunch", "duration": 1, "amount": "big"}]})",
         "/steps/0/amount", "expected a scale factor or [x, y]"},
        {R"({"type": "Feedback", "steps": [{"kind": "Sound", "clip": "audio/test/hit.wav", "volume": 2}]})",
         "/steps/0/volume", "from 0 to 1"},
        {R"({"type": "Feedback", "steps": [{"kind": "Sound"}]})", "/steps/0/clip", "needs its clip"},
        {R"({"type": "Feedback", "steps": [{"kind": "Sound", "clip": "audio/test/none.wav"}]})", "/steps/0/clip",
         "expected a playable sound"},
        {R"({"type": "Feedback", "steps": [{"kind": "Sound", "clip": "audio/test/hit.wav", "duration": 1}]})",
         "/steps/0/duration", "unknown field"},
        {R"({"type": "Feedback", "steps": [{"kind": "Flash", "duration": 1, "amplitude": 1}]})",
         "/steps/0/amplitude", "unknown field"},
        {R"({"type": "Feedback", "steps": [{"kind": "Rumble", "duration": 1, "strength": 1.5}]})",
         "/steps/0/strength", "from 0 to 1"},
        {R"({"type": "Feedback", "steps": [{"kind": "Pause", "duration": 1}, {"kind": "Pause", "duration": 2}]})",
         "/steps/1/label", "a second step labelled 'Pause'"},
        {R"({"type": "Feedback", "steps": []})", "/steps", "one or more steps"},
        {R"({"type": "Feedback", "steps": [{"kind": "Shake", "duration": "long"}]})", "/steps/0/duration",
         "expected a number"},
        {R"({"type": "FeedbackPreset", "name": "P", "steps": [{"step": "Shake", "loudness": 1}]})",
         "/steps/0/loudness", "unknown setting 'loudness'"},
        {R"({"type": "FeedbackPreset", "name": "P", "steps": [{"step": "Shake", "amplitude": 1, "clip": "audio/test/hit.wav"}]})",
         "/steps/0", "different kinds"},
        {R"({"type": "FeedbackPreset", "name": "P", "steps": [{"amplitude": 1}]})", "/steps/0/step",
         "expected the label"},
        {R"({"type": "FeedbackPreset", "name": "P", "steps": [{"step": "Shake", "amplitude": -1}]})",
         "/steps/0/amplitude", "0 or more"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets a path of its own, File0, File1 and so on, so no case can be answered by
        // the content of another.
        const std::string path = "feedback/bad/File" + std::to_string(n++);
        Write(path + ".json", c.json);
        try {
            // Assets are named without their extension, while the error must name the real file,
            // with ".json".
            uv::resources::LoadAsset(path);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const uv::ContentError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.File(), path + ".json");
            // File, place and the colon after it are searched for as one string. The colon makes
            // the place exact: "/steps/0: " does not match an error at "/steps/0/kind".
            EXPECT_NE(message.find(path + ".json: " + std::string(c.place) + ": "), std::string::npos)
                << c.json << "\n" << message;
            EXPECT_NE(message.find(c.words), std::string::npos) << message;
        }
    }

    // The file is valid JSON and names a feedback that loads, so the cooldown is the one thing
    // that can fail. The place then leads through the template's component list to the field.
    Write("templates/test/Bad.json", R"({"name": "B", "components": [{"type": "FeedbackPlayer",
        "fields": {"feedback": "feedback/test/Hit", "cooldown": -1}}]})");
    try {
        Spawn("templates/test/Bad");
        ADD_FAILURE() << "no error for a negative cooldown";
    } catch (const uv::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("templates/test/Bad.json: /components/0/fields/cooldown: "), std::string::npos)
            << e.what();
    }
    // Strong loads well as an asset in its own right; the error comes from asking for it as a
    // feedback.
    EXPECT_THROW(uv::Feedback::Load("feedback/test/Strong"), uv::ContentError);  // a preset is no feedback
}

using FeedbackShipped = WorldTest;

// Runs on the content in the source tree instead of a temporary folder, so a broken effect or
// preset file there fails this test.
TEST_F(FeedbackShipped, EveryEffectLoadsAndThePresetsFitTheDemoPulse)
{
    const std::filesystem::path root = UV_SOURCE_DIR "/content";
    std::vector<std::shared_ptr<uv::FeedbackPreset>> presets;
    int effects = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "feedback")) {
        if (entry.path().extension() != ".json") continue;
        // Turns a file on disk into an asset path: relative to the content folder, without
        // extension and with forward slashes on every platform, such as "feedback/demo/Pulse".
        std::string path = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        // Declared outside the check because the macro runs its statement in a scope of its own.
        // If the load throws, it stays null and the last branch below reports the path as well.
        std::shared_ptr<uv::Asset> asset;
        EXPECT_NO_THROW(asset = uv::resources::LoadAsset(path)) << path;
        if (auto p = std::dynamic_pointer_cast<uv::FeedbackPreset>(asset)) presets.push_back(p);
        else if (std::dynamic_pointer_cast<uv::Feedback>(asset)) ++effects;
        else ADD_FAILURE() << path << " is neither a feedback nor a preset";
    }
    // An empty folder would pass the loop without checking anything, so some effects and at least
    // two presets are required.
    EXPECT_GT(effects, 0);
    EXPECT_GE(presets.size(), 2u);

    uv::Object* o = world->CreateObject("Pad");
    auto* player = o->AddComponent<uv::FeedbackPlayer>();
    player->SetFeedback({uv::Feedback::Load("feedback/demo/Pulse")});
    EXPECT_NEAR(player->TotalDuration(), 0.3f, 1e-5f);
    // A preset may change only steps the feedback has, so every preset found has to name labels
    // and settings that exist in Pulse.
    for (const auto& p : presets) EXPECT_TRUE(player->CanApplyPreset(*p)) << p->assetPath;
}

}  // namespace
