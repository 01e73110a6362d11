// Animation sets and the Animator: states by name, parameters and transitions, frame events, set
// replacement, pause, and the errors of broken set files. Each test gets its own content folder
// with a generated 64 x 32 sheet of 16 x 16 cells (cell n is at x = 16 (n % 4), y = 16 (n / 4)).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "support/world_fixture.h"

namespace {

/// Records the animation events it receives.
class AnimProbe : public uv::Component {
public:
    // Kept in the order of arrival, with the argument after a colon, so that Step(7) is recorded
    // as "Step:7".
    std::vector<std::string> calls;
    // Gives the methods the names that set files call them by. Loading a set also checks its
    // events against these names, so removing one here makes the walker's set fail to load.
    static void operations(uv::Operations<AnimProbe>& ops)
    {
        ops.Add("Step", &AnimProbe::Step);
        ops.Add("Loop", &AnimProbe::Loop);
        ops.Add("Drop", &AnimProbe::Drop);
    }
    void Step(int n) { calls.push_back("Step:" + std::to_string(n)); }
    void Loop() { calls.push_back("Loop"); }
    void Drop() { calls.push_back("Drop"); }
    // Compares whole entries: "Step" alone does not count a "Step:7".
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

/// Another receiver of "Drop", for events that name their component.
class AnimOtherProbe : public uv::Component {
public:
    // Should stay 0 wherever an event names AnimProbe as its receiver.
    int drops = 0;
    // Has no "Loop" on purpose: one of the broken sets below expects an error for asking this type
    // for it.
    static void operations(uv::Operations<AnimOtherProbe>& ops) { ops.Add("Drop", &AnimOtherProbe::Drop); }
    void Drop() { ++drops; }
};

}  // namespace

// Lets the walker's template and the events in set files refer to the component by its type name.
UV_REGISTER_COMPONENT(AnimProbe);
UV_REGISTER_COMPONENT(AnimOtherProbe);

namespace {

// The tests' numbers come from this set. Idle is first and so the start state. Variant needs both
// of its conditions, so an AnimVariation of 2 enters it and 5 does not. Walk lists its event at
// frame 1 before the one at frame 0. Attack has frames 0 and 1, so its event at frame 2 belongs to
// the end of the clip. Jump has two events on the same frame, where their order in the list
// matters.
const char* kWalker = R"({
  "type": "AnimationSet",
  "sheet": "sprites/test/sheet.png", "cell": [16, 16],
  "parameters": {"IsWalking": false, "AnimVariation": 0},
  "states": [
    {"name": "Idle", "clip": "Walker_Idle", "frames": [0, 1], "fps": 4,
     "transitions": [
       {"to": "Walk", "conditions": [{"parameter": "IsWalking", "is": true}]},
       {"to": "Variant", "conditions": [{"parameter": "AnimVariation", "greater": 1},
                                        {"parameter": "AnimVariation", "notEquals": 5}]}]},
    {"name": "Walk", "clip": "Walker_Caminata", "frames": [2, 3, 4, 5], "fps": 10,
     "events": [{"frame": 1, "operation": "Step", "argument": 7}, {"frame": 0, "operation": "Loop"}],
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "IsWalking", "is": false}]}]},
    {"name": "Variant", "frames": [6], "fps": 1,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "AnimVariation", "less": 2}]}]},
    {"name": "Attack", "frames": [[48, 16, 16, 16], 7], "frameDuration": 0.05, "loop": false, "speed": 2,
     "events": [{"frame": 2, "operation": "Drop", "component": "AnimProbe"}],
     "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Jump", "frames": [1, 2], "fps": 10,
     "events": [{"frame": 1, "operation": "Play", "component": "Animator", "argument": "Idle"},
                {"frame": 1, "operation": "Step", "argument": 1}]}
  ]
})";

/// A set that shares "Walk" with the walker, with another clip, and has no "Idle".
const char* kSkin = R"({
  "type": "AnimationSet",
  "sheet": "sprites/test/sheet.png", "cell": [16, 16],
  "parameters": {"IsWalking": true, "AnimVariation": false, "Extra": 3},
  "defaultState": "Rest",
  "states": [
    {"name": "Rest", "frames": [7], "fps": 1},
    {"name": "Walk", "clip": "Skin_Caminata", "frames": [4, 5, 6, 7], "fps": 5}
  ]
})";

// Builds the content folder before the world and removes it after each test. SpawnWalker fills the
// pointers below, which ShownCell and the tests then read.
class AnimationFixture : public WorldTest {
protected:
    // MakeRoot runs before the base class is constructed, so it and the helpers it calls are
    // static and use no member.
    AnimationFixture() : WorldTest(MakeRoot()) {}
    ~AnimationFixture() override
    {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(Root(), ec);
    }

    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the path, one after another.
    static std::string Root()
    {
        return (std::filesystem::temp_directory_path() / ("uv_anim_test_" + std::to_string(getpid()))).string();
    }

    static std::string MakeRoot()
    {
        const std::string root = Root();
        // Clears what an earlier run that ended early may have left under the same process id.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/sprites/test");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        // One colour is enough, because the tests compare the sprite's rectangle and never its
        // pixels.
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
        IMG_SavePNG(s, (root + "/sprites/test/sheet.png").c_str());
        SDL_FreeSurface(s);
        WriteFile(root, "render/sorting_layers.json", R"({"layers": ["Default"]})");
        WriteFile(root, "anim/test/Walker.json", kWalker);
        WriteFile(root, "anim/test/Skin.json", kSkin);
        // Carries both probes, so that a test can see an event reach one of them and not the
        // other.
        WriteFile(root, "templates/test/Walker.json", R"({
          "name": "Walker",
          "components": [
            {"type": "SpriteRenderer"},
            {"type": "Animator", "fields": {"animationSet": "anim/test/Walker", "speed": 1}},
            {"type": "AnimProbe"}, {"type": "AnimOtherProbe"}
          ]})");
        return root;
    }

    static void WriteFile(const std::string& root, const std::string& path, const std::string& text)
    {
        std::filesystem::path p = std::filesystem::path(root) / path;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // For files that a test adds once its world exists.
    void Write(const std::string& path, const std::string& text) { WriteFile(Root(), path, text); }

    // Points the fixture's members at the newest walker. A test with several walkers must keep the
    // earlier pointers itself or find the object again.
    uv::Object* SpawnWalker()
    {
        uv::Object* o = Spawn("templates/test/Walker");
        animator = o->GetComponent<uv::Animator>();
        renderer = o->GetComponent<uv::SpriteRenderer>();
        probe = o->GetComponent<AnimProbe>();
        other = o->GetComponent<AnimOtherProbe>();
        return o;
    }

    /// The cell of the sheet that the renderer shows (-1 for another rectangle).
    int ShownCell() const
    {
        const uv::Sprite& s = renderer->sprite;
        // A rectangle off the grid would otherwise be rounded down to a cell by the division below
        // and pass for it.
        if (s.sheet != "sprites/test/sheet.png" || s.w != 16 || s.h != 16 || s.x % 16 != 0 || s.y % 16 != 0) return -1;
        // Rows of four cells: x = 48, y = 16 gives 1 * 4 + 3 = 7.
        return s.y / 16 * 4 + s.x / 16;
    }

    /// The message of the error that loading the set at `path` gives ("" when it loads).
    static std::string ErrorOf(const std::string& path)
    {
        // Only content errors are turned into text; another exception leaves this function and
        // fails the test.
        try {
            uv::AnimationSet::Load(path);
        } catch (const uv::ContentError& e) {
            // Sets are loaded by a path without extension, while the error names the actual file.
            EXPECT_EQ(e.File(), path + ".json");
            return e.what();
        }
        return "";
    }

    // Not owned: the objects belong to the world. All four are null until SpawnWalker is called.
    uv::Animator* animator = nullptr;
    uv::SpriteRenderer* renderer = nullptr;
    AnimProbe* probe = nullptr;
    AnimOtherProbe* other = nullptr;
};

using AnimationPlay = AnimationFixture;

TEST_F(AnimationPlay, StatesByNameShowTheirFramesAndClips)
{
    SpawnWalker();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");  // the first state without "defaultState"
    EXPECT_EQ(animator->CurrentClipName(), "Walker_Idle");
    // Two frames at 4 fps.
    EXPECT_FLOAT_EQ(animator->CurrentClipLength(), 0.5f);
    EXPECT_EQ(ShownCell(), 0);
    Seconds(0.3f);
    EXPECT_EQ(ShownCell(), 1);  // 4 fps: the second frame from 0.25 s

    animator->SetBool("IsWalking", true);  // so that Walk stays
    ASSERT_TRUE(animator->Play("Walk"));
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_EQ(animator->CurrentClipName(), "Walker_Caminata");
    EXPECT_FLOAT_EQ(animator->CurrentClipLength(), 0.4f);
    EXPECT_EQ(ShownCell(), 2);  // shown at once, not a frame later
    Seconds(0.25f);             // 10 fps over cells 2, 3, 4, 5
    // 0.25 s at 10 fps is 2.5 frames, so the frame with index 2 is up, and that is cell 4.
    EXPECT_EQ(ShownCell(), 4);
    EXPECT_EQ(animator->CurrentFrame(), 2);

    // Playing the current state again goes on; with restart it starts over.
    animator->Play("Walk");
    EXPECT_EQ(ShownCell(), 4);
    animator->Play("Walk", true);
    EXPECT_EQ(ShownCell(), 2);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);

    // A rectangle frame, and a state speed of 2: 0.05 s frames pass in 0.025 s.
    animator->Play("Attack");
    EXPECT_EQ(ShownCell(), 7);  // [48, 16, 16, 16] is cell 7
    // The whole state, with its speed counted: two frames of 0.05 s, divided by 2.
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.05f);

    // Capturing starts here, so only the two failed calls below can add lines.
    uv::log::Capture capture;
    EXPECT_FALSE(animator->Play("Run"));
    EXPECT_FALSE(animator->Play("Run"));
    // A failed Play leaves the current state running.
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_EQ(capture.Lines().size(), 1u);  // warned once per name
    EXPECT_TRUE(capture.Contains("no state 'Run'"));
}

TEST_F(AnimationPlay, SpeedScalesPlayback)
{
    SpawnWalker();
    animator->SetBool("IsWalking", true);
    animator->Play("Walk");
    animator->speed = 0.5f;
    Seconds(0.2f);
    // 0.2 s at half speed is 0.1 s of clip, a quarter of Walk's 0.4 s and the start of its second
    // frame.
    EXPECT_EQ(animator->CurrentFrame(), 1);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 0.01f);
    animator->speed = -1;  // held like 0
    Seconds(0.2f);
    // The same value as before shows that a negative speed neither plays backwards nor goes on
    // forwards.
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 0.01f);
}

using AnimationTransitions = AnimationFixture;

TEST_F(AnimationTransitions, ParametersMoveBetweenStates)
{
    SpawnWalker();
    struct Case {
        const char* what;
        const char* parameter;
        int value;  // bools: 0 or 1
        const char* expected;
    };
    // The rows are one sequence: each starts from the state and the parameters that the row before
    // left. "greater": 1 is strict, so 1 stays in Idle and 2 moves to Variant; 0 is less than 2
    // and leads back. 5 is above 1 but is ruled out by the second condition.
    const Case cases[] = {
        {"bool on", "IsWalking", 1, "Walk"},
        {"bool off", "IsWalking", 0, "Idle"},
        {"int at the threshold", "AnimVariation", 1, "Idle"},
        {"int above it", "AnimVariation", 2, "Variant"},
        {"int back below", "AnimVariation", 0, "Idle"},
        {"int excluded by notEquals", "AnimVariation", 5, "Idle"},
    };
    std::string previous = "Idle";
    for (const Case& c : cases) {
        if (std::string(c.parameter) == "IsWalking") animator->SetBool(c.parameter, c.value != 0);
        else animator->SetInteger(c.parameter, c.value);
        // Setting a parameter only stores it. The transition is taken when the animation next
        // runs, so the old state must still show here.
        EXPECT_EQ(animator->CurrentStateName(), previous) << c.what << ": changed before the animation ran";
        Frames(2);
        EXPECT_EQ(animator->CurrentStateName(), c.expected) << c.what;
        previous = c.expected;
    }
    // Taking no transition does not reset a parameter.
    EXPECT_EQ(animator->GetInteger("AnimVariation"), 5);
    EXPECT_FALSE(animator->GetBool("IsWalking"));

    // Unknown names and the wrong type warn once and change nothing.
    uv::log::Capture capture;
    // A declared name, but of an int, so setting it as a bool is refused.
    animator->SetBool("AnimVariation", true);
    animator->SetInteger("Speed", 3);
    animator->SetInteger("Speed", 4);
    EXPECT_EQ(animator->GetInteger("AnimVariation"), 5);
    // Reading an unknown parameter gives 0, not the 3 or 4 that were refused.
    EXPECT_EQ(animator->GetInteger("Speed"), 0);
    // One line for AnimVariation and one for Speed, although Speed was set twice.
    EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST_F(AnimationTransitions, ExitTimeLeavesAtTheEndOfTheClip)
{
    SpawnWalker();
    animator->Play("Attack");  // 0.1 s of clip at state speed 2: 0.05 s
    Frames(2);                 // 0.033 s
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    // Both of Attack's frames show cell 7, so this holds whichever of them is up.
    EXPECT_EQ(ShownCell(), 7);
    Frames(1);  // 0.05 s: the end, then the exit transition
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(ShownCell(), 0);
    EXPECT_EQ(probe->Count("Drop"), 1);  // the end-of-clip event fired before leaving
}

using AnimationEvents = AnimationFixture;

TEST_F(AnimationEvents, FireOncePerLoopWhateverTheStep)
{
    // Walk: 0.4 s loop; "Loop" at 0, 0.4, 0.8, ...; "Step" at 0.1, 0.5, 0.9, ...
    struct Case {
        float step;
        int steps;
        int loops;
        int stepsHeard;
    };
    // Count the event times up to the end of the run. For 2.05 s, "Loop" falls at 0, 0.4, 0.8,
    // 1.2, 1.6 and 2.0, six times, and "Step" at 0.1, 0.5, 0.9, 1.3 and 1.7, five times, with the
    // next only at 2.1. Three steps of 0.3 s end on the "Step" at 0.9, which still counts.
    const Case cases[] = {
        {1.0f / 60.0f, 60, 3, 3},  // 1 s in frames
        {0.1f, 10, 3, 3},          // steps landing exactly on event frames
        {0.3f, 3, 3, 3},           // steps longer than a frame
        {1.0f, 1, 3, 3},           // one step over two and a half loops
        {2.05f, 1, 6, 5},          // one step over five loops
    };
    for (const Case& c : cases) {
        // A new walker for each row, so that its probe starts with no calls.
        SpawnWalker();
        animator->SetBool("IsWalking", true);
        animator->Play("Walk");
        // Advances the animator directly, since running frames of the world would cut a long step
        // into short ones.
        for (int i = 0; i < c.steps; ++i) animator->Advance(c.step);
        EXPECT_EQ(probe->Count("Loop"), c.loops) << "step " << c.step;
        EXPECT_EQ(probe->Count("Step:7"), c.stepsHeard) << "step " << c.step;
        // Events fire in the order of their frames, not of the file, which lists "Step" first.
        EXPECT_EQ(probe->calls.front(), "Loop");
        EXPECT_EQ(other->drops, 0);
    }
}

TEST_F(AnimationEvents, ReachTheirReceiversOnly)
{
    SpawnWalker();
    animator->Play("Attack");
    // About 0.17 s, well past Attack's 0.05 s, so a second "Drop" would have had time to show up.
    Frames(10);
    EXPECT_EQ(probe->Count("Drop"), 1);
    EXPECT_EQ(other->drops, 0);  // the event names AnimProbe

    // An event that plays another state stops the events after it.
    probe->calls.clear();
    animator->Play("Jump");
    // Both events of Jump fall at 0.1 s. The first plays Idle, so the second belongs to a state
    // already left and is dropped.
    Seconds(0.15f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(probe->Count("Step:1"), 0);

    // An object without a receiver warns once.
    uv::Object* bare = world->CreateObject("Bare");
    auto* a = bare->AddComponent<uv::Animator>();
    a->SetAnimationSet(uv::AnimationSet::Load("anim/test/Walker"));
    a->SetBool("IsWalking", true);
    a->Play("Walk");
    uv::log::Capture capture;
    // Walk reaches "Step" at 0.1, 0.5 and 0.9 s: three chances to warn, for one line.
    Seconds(1.0f);
    EXPECT_EQ(capture.Count("animator on 'Bare' (anim/test/Walker): event 'Step' of state 'Walk' has no receiver on the object"), 1);
}

using AnimationSets = AnimationFixture;

TEST_F(AnimationSets, ReplacingTheSetKeepsTheStateByName)
{
    SpawnWalker();
    animator->SetBool("IsWalking", true);
    // Not the start value, so that the 0 read at the end shows that this 1 was given up.
    animator->SetInteger("AnimVariation", 1);
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Walk");
    // The transition in the frame before started Walk at 0, so 0.2 s brings it to half of its 0.4
    // s.
    animator->Advance(0.2f);
    ASSERT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);

    auto skin = uv::AnimationSet::Load("anim/test/Skin");
    animator->SetAnimationSet(skin);
    // The animator uses the loaded set itself and not a copy, so the pointers are equal.
    EXPECT_EQ(animator->GetAnimationSet(), skin.get());
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_EQ(animator->CurrentClipName(), "Skin_Caminata");
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
    // The fraction of the clip is kept, not the seconds. The skin's Walk lasts 0.8 s, so half is
    // 0.4 s, its third frame; keeping 0.2 s would show cell 5.
    EXPECT_EQ(ShownCell(), 6);  // half of the skin's 4, 5, 6, 7
    EXPECT_TRUE(animator->GetBool("IsWalking"));  // kept: same name and type
    EXPECT_EQ(animator->GetInteger("Extra"), 3);  // new: its start value
    EXPECT_FALSE(animator->HasParameter("Missing"));

    // Back to a set without the state's name... the skin's "Rest" is not in the walker.
    animator->Play("Rest");
    animator->SetAnimationSet(uv::AnimationSet::Load("anim/test/Walker"));
    // Without a state of that name the new set begins at its start state, from time 0.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    EXPECT_EQ(animator->GetInteger("AnimVariation"), 0);  // was a bool in the skin: start value
}

using AnimationPause = AnimationFixture;

TEST_F(AnimationPause, TimeScaleZeroHoldsUnlessUnscaled)
{
    SpawnWalker();
    animator->SetBool("IsWalking", true);
    animator->Play("Walk");
    // Repoints the fixture's members at the second walker, so from here `animator` is no longer
    // the first one's.
    uv::Object* loading = SpawnWalker();
    // Leaves a single "Walker(Clone)" in the world, so the search by name below finds the first
    // walker.
    loading->SetName("Loading");
    uv::Animator* screen = animator;
    screen->unscaledTime = true;
    screen->SetBool("IsWalking", true);
    screen->Play("Walk");
    uv::Animator* walker = world->FindByName("Walker(Clone)")->GetComponent<uv::Animator>();

    Seconds(0.15f);
    const float held = walker->NormalizedTime();
    // Stops scaled time for the whole world; only the screen's animator, set to unscaled time,
    // goes on.
    world->time().timeScale = 0;
    walker->SetBool("IsWalking", false);  // would go back to Idle if time moved
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(walker->NormalizedTime(), held);
    EXPECT_EQ(walker->CurrentStateName(), "Walk");
    // The one call comes from 0.1 s, before the pause; the second spent paused adds none.
    EXPECT_EQ(walker->GetObject().GetComponent<AnimProbe>()->Count("Step:7"), 1);
    // Normalized time counts whole loops as well: 0.375 + 2.5 = 2.875. The tolerance of 0.05 is
    // 0.02 s of clip, a little over one frame.
    EXPECT_NEAR(screen->NormalizedTime(), 0.15f / 0.4f + 1.0f / 0.4f, 0.05f);

    world->time().timeScale = 1;
    Frames(1);
    // The parameter changed during the pause was kept and takes effect in the first frame in which
    // time moves.
    EXPECT_EQ(walker->CurrentStateName(), "Idle");
}

using AnimationContent = AnimationFixture;

TEST_F(AnimationContent, BrokenSetsNameTheFileAndThePlace)
{
    struct Case {
        const char* states;  // the "states" list of a set over the test sheet
        const char* place;
        const char* words;
    };
    // Each row has one flaw, with the place and words its error must give. The sheet has cells 0
    // to 7, so 8 is the first one outside. A rectangle at x = 56 with width 16 ends at 72, beyond
    // the sheet's 64. Two frames allow events at 0, 1 and 2, where 2 is the end of the clip, so 3
    // is refused.
    const Case cases[] = {
        {R"([{"name": "A", "frames": [0], "fps": 4, "transitions": [{"to": "Run", "exitTime": 1}]}])",
         "/states/0/transitions/0/to", "no state 'Run'"},
        {R"([{"name": "A", "frames": [0], "fps": 4, "transitions": [{"to": "A", "conditions": [{"parameter": "Fast", "is": true}]}]}])",
         "/states/0/transitions/0/conditions/0/parameter", "no parameter 'Fast'"},
        {R"([{"name": "A", "frames": [0], "fps": 4, "transitions": [{"to": "A", "conditions": [{"parameter": "On", "equals": 1}]}]}])",
         "/states/0/transitions/0/conditions/0/equals", "bool parameter"},
        {R"([{"name": "A", "frames": [0], "fps": 4, "transitions": [{"to": "A", "conditions": [{"parameter": "N", "equals": 1, "less": 2}]}]}])",
         "/states/0/transitions/0/conditions/0", "exactly one of"},
        {R"([{"name": "A", "frames": [0], "fps": 4, "transitions": [{"to": "A"}]}])", "/states/0/transitions/0",
         "needs conditions, an exit time or both"},
        {R"([{"name": "A", "frames": [8], "fps": 4}])", "/states/0/frames/0", "cell 8 is outside the sheet"},
        {R"([{"name": "A", "frames": [[56, 0, 16, 16]], "fps": 4}])", "/states/0/frames/0", "leaves the sheet"},
        {R"([{"name": "A", "frames": ["0"], "fps": 4}])", "/states/0/frames/0", "expected a cell number or [x, y, w, h]"},
        {R"([{"name": "A", "frames": [], "fps": 4}])", "/states/0/frames", "one or more frames"},
        {R"([{"name": "A", "frames": [0], "fps": 0}])", "/states/0/fps", "above 0"},
        {R"([{"name": "A", "frames": [0]}])", "/states/0", "expected fps or frameDuration"},
        {R"([{"name": "A", "frames": [0], "fps": 4, "frameDuration": 0.1}])", "/states/0/fps", "not both"},
        {R"([{"name": "A", "frames": [0, 1], "fps": 4, "events": [{"frame": 3, "operation": "Drop"}]}])",
         "/states/0/events/0/frame", "outside the clip's 0 to 2"},
        {R"([{"name": "A", "frames": [0], "fps": 4, "events": [{"frame": 0, "operation": "NoSuchOperationAnywhere"}]}])",
         "/states/0/events/0/operation", "no component type has an operation 'NoSuchOperationAnywhere'"},
        {R"([{"name": "A", "frames": [0], "fps": 4, "events": [{"frame": 0, "operation": "Loop", "component": "AnimOtherProbe"}]}])",
         "/states/0/events/0/operation", "component AnimOtherProbe has no operation 'Loop'"},
        {R"([{"name": "A", "frames": [0], "fps": 4}, {"name": "A", "frames": [1], "fps": 4}])", "/states/1/name",
         "a second state named 'A'"},
        {R"([{"name": "A", "frames": [0], "fps": 4, "colour": 1}])", "/states/0/colour", "unknown field 'colour'"},
        {R"([{"name": "A", "frames": [0], "fps": 4, "sheet": "sprites/test/none.png"}])", "/states/0/sheet",
         "unusable sprite sheet"},
        {R"([])", "/states", "one or more states"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A file for each row. Set0, from the first row, is used again by the broken template at
        // the end.
        const std::string path = "anim/bad/Set" + std::to_string(n++);
        // Declares the bool "On" and the int "N" that conditions in the rows refer to.
        Write(path + ".json", std::string(R"({"type": "AnimationSet", "sheet": "sprites/test/sheet.png", "cell": [16, 16],
            "parameters": {"On": false, "N": 0}, "states": )") + c.states + "}");
        const std::string message = ErrorOf(path);
        // The colon after the place matters: without it "/states/0" would also match an error at
        // "/states/0/fps".
        EXPECT_NE(message.find(path + ".json: " + c.place + ": "), std::string::npos) << c.states << "\n" << message;
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }

    // Errors outside the states.
    Write("anim/bad/Top.json", R"({"type": "AnimationSet", "defaultState": "B",
        "states": [{"name": "A", "frames": [[0, 0, 4, 4]], "fps": 1, "sheet": "sprites/test/sheet.png"}]})");
    // These sets give no cell size, so their frames are rectangles, and the state names its own
    // sheet.
    EXPECT_NE(ErrorOf("anim/bad/Top").find("anim/bad/Top.json: /defaultState: no state 'B'"), std::string::npos);
    Write("anim/bad/Params.json", R"({"type": "AnimationSet", "parameters": {"On": "yes"}, "states": []})");
    // The empty state list is an error too, so this also shows that parameters are checked before
    // states.
    EXPECT_NE(ErrorOf("anim/bad/Params").find("anim/bad/Params.json: /parameters/On: expected a bool or a whole number"),
              std::string::npos);
    Write("anim/bad/Key.json", R"({"type": "AnimationSet", "colour": 1,
        "states": [{"name": "A", "frames": [[0, 0, 4, 4]], "fps": 1, "sheet": "sprites/test/sheet.png"}]})");
    EXPECT_NE(ErrorOf("anim/bad/Key").find("/colour: unknown field"), std::string::npos);
    Write("anim/bad/Text.json", R"({"type": "AnimationSet", )");
    // Text that cannot be parsed has no fields to point at, so the place is the root.
    EXPECT_NE(ErrorOf("anim/bad/Text").find("anim/bad/Text.json: /: not JSON"), std::string::npos);

    // A template naming a broken set fails to spawn and leaves nothing behind.
    Write("templates/test/Broken.json",
          R"({"name": "B", "components": [{"type": "Animator", "fields": {"animationSet": "anim/bad/Set0"}}]})");
    EXPECT_THROW(Spawn("templates/test/Broken"), uv::ContentError);
    // Nothing else was spawned in this test, so a count of 0 means that the half-built object is
    // gone.
    EXPECT_EQ(world->ObjectCount(), 0u);
}

using AnimationShipped = WorldTest;

TEST_F(AnimationShipped, EveryDemoSetLoadsAndTheDemoWalkerFollowsItsParameters)
{
    // The game's own sets call game operations from their frames; they are loaded by the app's
    // content test, which links the whole game.
    const std::filesystem::path root = UV_SOURCE_DIR "/content";
    // Counted because the loop would pass without a check if the folder held no sets.
    int sets = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "anim" / "demo")) {
        if (entry.path().extension() != ".json") continue;
        // Turns the file into the form that Load takes, relative to the content root, without
        // extension and with forward slashes: "anim/demo/Walker".
        std::string path = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        EXPECT_NO_THROW(uv::AnimationSet::Load(path)) << path;
        ++sets;
    }
    EXPECT_GT(sets, 0);

    uv::Object* o = world->CreateObject("Walker");
    auto* r = o->AddComponent<uv::SpriteRenderer>();
    auto* a = o->AddComponent<uv::Animator>();
    a->SetAnimationSet(uv::AnimationSet::Load("anim/demo/Walker"));
    struct Case {
        bool walking;
        int facing;
        const char* state;
        int x, y;  // the first frame's rectangle in sprites/player.png
    };
    // One walker goes through the rows in order, so each row also tests the way out of the state
    // before it. The first row goes from the start state to WalkRight.
    const Case cases[] = {
        {true, 2, "WalkRight", 16, 32}, {true, 1, "WalkUp", 16, 16}, {false, 1, "IdleUp", 0, 16},
        {false, 0, "Idle", 0, 0},       {true, 0, "Walk", 16, 0},
    };
    for (const Case& c : cases) {
        a->SetBool("IsWalking", c.walking);
        a->SetInteger("Facing", c.facing);
        // A single frame is enough to take the transition, and the new state still shows its first
        // frame.
        Frames(1);
        EXPECT_EQ(a->CurrentStateName(), c.state);
        EXPECT_EQ(r->sprite.sheet, "sprites/player.png");
        EXPECT_EQ(r->sprite.x, c.x) << c.state;
        EXPECT_EQ(r->sprite.y, c.y) << c.state;
    }
}

}  // namespace
