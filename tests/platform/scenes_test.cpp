// Scene management: asynchronous loads spread over frames, held activation, unloads over frames,
// single loads that replace the other scenes but not persistent objects, loads by build index and
// by name, and broken or unknown scenes that leave the game where it was.
#include "platform/scenes/scenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "support/world_fixture.h"

namespace {

/// Notes its wake-up and destruction in a shared list.
class ScenesProbe : public uv::Component {
public:
    // Written into each note, so events such as "awake Bulb" tell the objects apart.
    std::string Label;
    // Lets a case check that a reference from one root to an object under another root is resolved
    // by the load.
    uv::ObjectRef Peer;
    // Static, so notes outlast the components that made them and destruction can be checked
    // afterwards. For the same reason the fixture has to clear the list for each test.
    static inline std::vector<std::string> events;
    /// Runs in Awake after the note, when set (a test's way of acting while a scene wakes).
    static inline std::function<void(ScenesProbe&)> onAwake;

    // Hands each field to the visitor under a name. A field left out here would be unknown to
    // whatever visits the component.
    template <class V>
    void fields(V& v)
    {
        v("Label", Label);
        v("Peer", Peer);
    }

protected:
    void Awake() override
    {
        // The note comes before the hook, so when the hook loads another scene, this object's
        // event stands ahead of those of the nested scene.
        events.push_back("awake " + Label);
        if (onAwake) onAwake(*this);
    }
    void OnDestroy() override { events.push_back("destroy " + Label); }
};

/// In its first Update, replaces every scene with `Target` and then keeps using itself.
class ScenesSwitcher : public uv::Component {
public:
    std::string Target;
    // The results are static because the component is destroyed with its scene at the end of the
    // frame, before the test reads them.
    static inline uv::SceneId loaded = 0;
    // Starts as true, the value the test rejects, so a false here proves that Update ran and
    // asked.
    static inline bool ownSceneLoadedAfter = true;
    static inline std::string nameAfter;

    template <class V>
    void fields(V& v)
    {
        v("Target", Target);
    }

protected:
    void Update() override
    {
        if (done_) return;
        // Set before the load, so the switch is asked for once even if Update is called again.
        done_ = true;
        auto& scenes = uv::SceneManager::Current();
        // Uses the default mode, which replaces the loaded scenes, among them the one this
        // component lives in.
        loaded = scenes.LoadScene(Target);
        // The scene stops counting as loaded as soon as the load returns, although its objects
        // last until the frame ends.
        ownSceneLoadedAfter = scenes.IsLoaded(GetObject().Scene());
        nameAfter = GetObject().Name();  // the caller must still exist here
    }

private:
    bool done_ = false;
};

// Registration lets scene files name these components by type. A type name that is not known fails
// the whole load, as the ScenesBroken case below expects.
UV_REGISTER_COMPONENT(ScenesProbe);
UV_REGISTER_COMPONENT(ScenesSwitcher);

using uv::BuildIndex;
using uv::LoadSceneMode;

class ScenesTest : public WorldTest {
protected:
    // The scene manager belongs to the world, which the base class has ready by the time this
    // reference is bound.
    ScenesTest() : WorldTest(UV_SOURCE_DIR "/tests/content/scenes"), scenes(uv::SceneManager::Of(*world))
    {
        // Both statics outlive a fixture, so what an earlier test left in them is dropped before
        // the first load.
        ScenesProbe::events.clear();
        ScenesProbe::onAwake = nullptr;
    }
    // A hook may capture a test's locals by reference, and those are gone by now. It is cleared
    // here, before the base class is torn down, so that no later wake-up can call it.
    ~ScenesTest() override { ScenesProbe::onAwake = nullptr; }

    // Compares the whole text, so "destroy Start" does not match a longer label that begins the
    // same way.
    bool Happened(const std::string& event) const
    {
        return std::find(ScenesProbe::events.begin(), ScenesProbe::events.end(), event) !=
               ScenesProbe::events.end();
    }
    /// Runs frames until the operation is done (at most `limit`); returns the frames run.
    int RunUntilDone(const uv::AsyncOperation& op, int limit = 50)
    {
        int n = 0;
        // Reaching the limit is not reported as a failure here, so a caller that depends on the
        // end checks IsDone itself. An operation that is already done runs no frame and gives 0.
        while (!op.IsDone() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    uv::SceneManager& scenes;
};

TEST_F(ScenesTest, AsyncLoadRisesOverFramesBuildsOnlyAtTheEndThenGoesActive)
{
    uv::SceneId start = scenes.LoadScene(BuildIndex{0});
    ASSERT_NE(start, 0);
    // One unit of work per frame spreads the load as far as it will go, which makes each step show
    // up as its own progress value.
    scenes.SetWorkPerFrame(1);
    auto op = scenes.LoadSceneAsync(BuildIndex{1}, LoadSceneMode::Additive);
    int completed = 0;
    // The listener takes the operation by reference, and op holds the same object, so the
    // addresses can be compared.
    op->completed.Add([&](uv::AsyncOperation& o) {
        ++completed;
        EXPECT_EQ(&o, op.get());
    });
    EXPECT_EQ(op->Progress(), 0.0f);

    std::vector<float> seen;
    for (int frame = 0; frame < 50 && !op->IsDone(); ++frame) {
        // Checked ahead of every frame, so a load that built objects piece by piece would be
        // caught before it is done.
        EXPECT_EQ(world->FindByName("Crate"), nullptr) << "objects appeared before the load was done";
        EXPECT_FALSE(scenes.IsLoaded(BuildIndex{1}));
        Frames(1);
        seen.push_back(op->Progress());
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed()) << op->Error();
    // The scene file, four template files (one nested) and the build: six frames, each one further.
    ASSERT_EQ(seen.size(), 6u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "frame " << i;
    // Reading the five files brings progress to 0.9 at the fifth frame. The last tenth is the
    // build, which the sixth frame does in one go.
    EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(completed, 1);

    uv::SceneId level = op->Scene();
    ASSERT_NE(level, 0);
    EXPECT_EQ(scenes.Find(BuildIndex{1}), level);
    EXPECT_EQ(scenes.ActiveScene(), start) << "an additive load leaves the active scene alone";
    EXPECT_TRUE(scenes.IsLoaded(start));
    // Becoming active takes a separate call after an additive load, and the world then reports the
    // same active scene as the manager.
    ASSERT_TRUE(scenes.SetActiveScene(scenes.Find(BuildIndex{1})));
    EXPECT_EQ(world->ActiveScene(), level);

    uv::Object* crate = world->FindByName("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Scene(), level);
    EXPECT_TRUE(Happened("awake Bulb"));
    // Floor and Lamp are different objects of the scene and Bulb sits below Lamp, so the reference
    // can be resolved no sooner than both have been built.
    auto* floor = world->FindByName("Floor")->GetComponent<ScenesProbe>();
    EXPECT_EQ(floor->Peer.Get(), world->FindByName("Lamp")->Find("Bulb")) << "references across roots";

    Frames(3);
    EXPECT_EQ(completed, 1) << "completed is raised once";
    EXPECT_EQ(scenes.PendingOperations(), 0u);
}

TEST_F(ScenesTest, HeldActivationStopsAtNinetyPercentUntilAllowed)
{
    scenes.LoadScene(BuildIndex{0});
    auto op = scenes.LoadSceneAsync("ScenesLevel", LoadSceneMode::Additive);
    // Set before the first frame runs, so the load cannot reach its build beforehand.
    op->SetAllowSceneActivation(false);
    // Far more frames than the load needs, so standing at 0.9 is the hold at work and not a load
    // still reading.
    Frames(20);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(world->FindByName("Crate"), nullptr);
    op->SetAllowSceneActivation(true);
    // The files are already read, so a single frame is enough for the build and for the operation
    // to finish.
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(world->FindByName("Crate"), nullptr);
}

TEST_F(ScenesTest, UnloadDestroysRootsOverFramesAndMovesTheActiveScene)
{
    uv::SceneId start = scenes.LoadScene(BuildIndex{0});
    uv::SceneId level = scenes.LoadScene("ScenesLevel", LoadSceneMode::Additive);
    ASSERT_NE(level, 0);
    // The scene to be unloaded is made the active one, so the unload has to choose a new active
    // scene.
    ASSERT_TRUE(scenes.SetActiveScene(level));
    scenes.SetWorkPerFrame(2);

    // The scene is out of the lookups and no longer active at once, before a frame has run. Its
    // objects go later, frame by frame.
    auto op = scenes.UnloadSceneAsync("ScenesLevel");
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Scene(), level);
    EXPECT_FALSE(scenes.IsLoaded(level)) << "an unloading scene no longer counts as loaded";
    EXPECT_EQ(scenes.Find("ScenesLevel"), 0);
    EXPECT_EQ(scenes.ActiveScene(), start) << "the active scene moves off the scene being unloaded";

    std::vector<float> seen;
    std::vector<size_t> roots;
    while (!op->IsDone() && seen.size() < 20) {
        Frames(1);
        seen.push_back(op->Progress());
        roots.push_back(world->Roots(level).size());
    }
    // Five roots, two per frame.
    ASSERT_EQ(seen.size(), 3u);
    // Progress is the share of roots destroyed: 2 of 5 is 0.4 and 4 of 5 is 0.8. The third frame
    // takes the last root and finishes.
    EXPECT_FLOAT_EQ(seen[0], 0.4f);
    EXPECT_FLOAT_EQ(seen[1], 0.8f);
    EXPECT_FLOAT_EQ(seen[2], 1.0f);
    EXPECT_EQ(roots, (std::vector<size_t>{3, 1, 0}));
    // When the operation is done the scene's own record is gone too, not just its objects.
    EXPECT_EQ(world->Scene(level), nullptr);
    // Bulb sits below Lamp, so its note shows that children are destroyed along with their root.
    for (const char* label : {"Crate", "Lamp", "Bulb", "Door", "Floor"})
        EXPECT_TRUE(Happened(std::string("destroy ") + label)) << label;
    EXPECT_FALSE(Happened("destroy Start"));
}

TEST_F(ScenesTest, RefusedUnloadsFailAtOnceAndReportOnce)
{
    scenes.LoadScene(BuildIndex{0});
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing. The manager
        // and the world come in as arguments, the world for the id of its persistent scene.
        std::shared_ptr<uv::AsyncOperation> (*start)(uv::SceneManager&, uv::World&);
        const char* error;
    };
    const Case cases[] = {
        {"unknown name",
         [](uv::SceneManager& s, uv::World&) { return s.UnloadSceneAsync(std::string("ScenesNope")); },
         "no such scene is loaded"},
        {"persistent",
         [](uv::SceneManager& s, uv::World& w) { return s.UnloadSceneAsync(w.PersistentScene()); },
         "persistent scene"},
        {"only scene", [](uv::SceneManager& s, uv::World&) { return s.UnloadSceneAsync(BuildIndex{0}); },
         "only scene loaded"},
    };
    for (const Case& c : cases) {
        uv::log::Capture capture;
        auto op = c.start(scenes, *world);
        int completed = 0;
        // The operation is finished when it is returned, so this listener comes after the fact. It
        // must still be called, and once: the count is 1 after two frames.
        op->completed.Add([&](uv::AsyncOperation&) { ++completed; });
        EXPECT_TRUE(op->IsDone()) << c.what;
        EXPECT_TRUE(op->Failed()) << c.what;
        EXPECT_NE(op->Error().find(c.error), std::string::npos) << c.what << ": " << op->Error();
        EXPECT_TRUE(capture.Contains(c.error)) << c.what;
        Frames(2);
        EXPECT_EQ(completed, 1) << c.what;
    }
    // The last case asked for this very scene to go, and it was refused because nothing else would
    // be left loaded.
    EXPECT_TRUE(scenes.IsLoaded(BuildIndex{0}));
}

TEST_F(ScenesTest, LoadsByBuildIndexAndByName)
{
    // The count takes in entry 3, ScenesGhost, which is listed but has no file.
    EXPECT_EQ(scenes.SceneCountInBuildSettings(), 4);
    struct Case {
        // An int is a place in the build index and a string is a scene name. The variant picks the
        // overload of LoadScene.
        std::variant<int, std::string> key;
        std::string name;
        int buildIndex;
    };
    const Case cases[] = {
        {0, "ScenesStart", 0},
        {std::string("ScenesLevel"), "ScenesLevel", 1},
        {2, "ScenesMenu", 2},
        {std::string("ScenesLoose"), "ScenesLoose", -1},  // a scene file outside the build index
    };
    for (const Case& c : cases) {
        // Additive, so that the scenes pile up and each can still be found at the end. A replacing
        // load would leave one.
        uv::SceneId id = std::holds_alternative<int>(c.key)
                             ? scenes.LoadScene(BuildIndex{std::get<int>(c.key)}, LoadSceneMode::Additive)
                             : scenes.LoadScene(std::get<std::string>(c.key), LoadSceneMode::Additive);
        ASSERT_NE(id, 0) << c.name;
        const uv::SceneInfo* info = world->Scene(id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, c.name);
        EXPECT_EQ(info->buildIndex, c.buildIndex);
        EXPECT_EQ(scenes.Find(c.name), id);
        // The scene outside the index has -1, which is no place to look up, so it is found by name
        // alone.
        if (c.buildIndex >= 0) {
            EXPECT_TRUE(scenes.IsLoaded(BuildIndex{c.buildIndex})) << c.name;
        }
    }
    // Four scenes plus the world's first, empty one.
    EXPECT_EQ(scenes.LoadedScenes().size(), 5u);
}

TEST_F(ScenesTest, SingleLoadsReplaceEverySceneButPersistentObjects)
{
    uv::SceneId start = scenes.LoadScene(BuildIndex{0});
    uv::SceneId level = scenes.LoadScene(BuildIndex{1}, LoadSceneMode::Additive);
    // Created in the start scene on purpose: without the mark below it would be destroyed with
    // that scene by the first replacing load.
    uv::Object* keeper = world->CreateObject("Keeper", start);
    keeper->AddComponent<ScenesProbe>()->Label = "Keeper";
    world->MarkPersistent(keeper);
    // A reference can be tested after the loads, where a raw pointer could not tell whether its
    // object is still alive.
    uv::ObjectRef keep = keeper;

    // At once, between frames.
    uv::SceneId menu = scenes.LoadScene("ScenesMenu");
    ASSERT_NE(menu, 0);
    // The replacing load has finished its work when it returns: no frame runs between the call and
    // these checks.
    EXPECT_EQ(scenes.LoadedScenes(), (std::vector<uv::SceneId>{menu}));
    EXPECT_EQ(scenes.ActiveScene(), menu);
    EXPECT_EQ(world->Scene(start), nullptr);
    EXPECT_EQ(world->Scene(level), nullptr);
    EXPECT_TRUE(Happened("destroy Start"));
    EXPECT_TRUE(keep);

    // Asynchronously.
    auto op = scenes.LoadSceneAsync(BuildIndex{0});
    RunUntilDone(*op);
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(scenes.LoadedScenes(), (std::vector<uv::SceneId>{op->Scene()}));
    EXPECT_EQ(scenes.ActiveScene(), op->Scene());
    EXPECT_TRUE(Happened("destroy Menu"));
    ASSERT_TRUE(keep);
    // Marking moved the object out of the start scene and into the persistent one, which
    // LoadedScenes does not list.
    EXPECT_EQ(keep->Scene(), world->PersistentScene());
    EXPECT_FALSE(Happened("destroy Keeper"));
}

TEST_F(ScenesTest, SingleLoadCalledDuringUpdateUnloadsTheCallerAtTheFrameEnd)
{
    uv::SceneId own = scenes.LoadScene("ScenesSwitch");
    ASSERT_NE(own, 0);
    // Each static is set to a value the checks below reject, so they can pass only if Update ran
    // during the frame that follows.
    ScenesSwitcher::loaded = 0;
    ScenesSwitcher::ownSceneLoadedAfter = true;
    ScenesSwitcher::nameAfter.clear();
    // One frame holds the whole sequence: Update loads the new scene and goes on using its own
    // object, then the old scene is destroyed at the frame's end.
    Frames(1);
    ASSERT_NE(ScenesSwitcher::loaded, 0);
    EXPECT_FALSE(ScenesSwitcher::ownSceneLoadedAfter);
    EXPECT_EQ(ScenesSwitcher::nameAfter, "Switch");
    // Inside Update the object still had its name. After the frame, both the scene and the object
    // are gone.
    EXPECT_EQ(world->Scene(own), nullptr);
    EXPECT_EQ(world->FindByName("Switch"), nullptr);
    EXPECT_EQ(scenes.ActiveScene(), ScenesSwitcher::loaded);
    EXPECT_NE(world->FindByName("Menu"), nullptr);
}

TEST_F(ScenesTest, ReloadingTheActiveSceneFindsTheFreshCopyNotTheDyingOne)
{
    // The game's change to the scene already shown: the old copy unloads while a new one loads.
    scenes.LoadScene(BuildIndex{0});
    uv::SceneId old = scenes.LoadScene(BuildIndex{1}, LoadSceneMode::Additive);
    for (int i = 0; i < 20; ++i) world->CreateObject("Rubble", old);  // a slow unload
    // The unload starts first and still has its objects to destroy when the load begins, so two
    // copies with the same build index exist side by side.
    auto unload = scenes.UnloadSceneAsync(old);
    EXPECT_EQ(scenes.Find(BuildIndex{1}), 0) << "the copy being unloaded is not found";
    auto load = scenes.LoadSceneAsync(BuildIndex{1}, LoadSceneMode::Additive);
    bool oldStillThere = false;
    uv::SceneId foundAtCompletion = 0;
    // Listening to completion looks at the very moment the new copy is ready, as a game would that
    // makes it active straight away.
    load->completed.Add([&](uv::AsyncOperation&) {
        oldStillThere = world->Scene(old) != nullptr;
        foundAtCompletion = scenes.Find(BuildIndex{1});
        EXPECT_TRUE(scenes.SetActiveScene(foundAtCompletion));
    });
    RunUntilDone(*load);
    ASSERT_TRUE(load->IsDone());
    // If the old copy had already gone, finding the new one would prove nothing. The extra objects
    // above keep the unload running long enough.
    ASSERT_TRUE(oldStillThere) << "the case needs the old copy still unloading";
    EXPECT_EQ(foundAtCompletion, load->Scene());
    EXPECT_NE(load->Scene(), old);
    RunUntilDone(*unload);
    EXPECT_EQ(world->Scene(old), nullptr);
    // The end of the old copy's unload must not move the active scene off the new one or take the
    // new objects with it.
    EXPECT_EQ(scenes.ActiveScene(), load->Scene());
    EXPECT_NE(world->FindByName("Crate"), nullptr);
}

TEST_F(ScenesTest, BrokenOrUnknownScenesLeaveTheCurrentSceneAndLog)
{
    uv::SceneId start = scenes.LoadScene(BuildIndex{0});
    Frames(3);  // in play
    struct Case {
        std::variant<int, std::string> key;
        // Each fragment has to appear both in the operation's error and in the log, or in the log
        // alone for a load at once.
        std::vector<std::string> error;  // fragments of the logged error
    };
    // The faults sit at different depths: a component type, the scene file itself, a template it
    // uses, a name with no scene, an index outside 0 to 3, and an index in range whose file does
    // not exist.
    const Case cases[] = {
        {std::string("ScenesBroken"),
         {"scenes/ScenesBroken.json", "/objects/1/components/0/type", "NoSuchComponent"}},
        {std::string("ScenesNotJson"), {"scenes/ScenesNotJson.json", "not JSON"}},
        {std::string("ScenesBadTemplate"), {"templates/ScenesBrokenTemplate.json", "not JSON"}},
        {std::string("ScenesNoSuch"), {"no scene 'ScenesNoSuch'"}},
        {9, {"no scene at build index 9 (the build index runs from 0 to 3)"}},
        {-1, {"no scene at build index -1"}},
        {3, {"'ScenesGhost'", "no file scenes/ScenesGhost.json"}},
    };
    // Counted once before all cases, so objects left behind by one failed load would also show up
    // in every later case.
    size_t objects = world->ObjectCount();
    for (const Case& c : cases) {
        for (bool async : {true, false}) {
            std::string what = (std::holds_alternative<int>(c.key) ? std::to_string(std::get<int>(c.key))
                                                                   : std::get<std::string>(c.key)) +
                               (async ? " async" : " at once");
            uv::log::Capture capture;
            if (async) {
                // Single is the mode that would replace the start scene. A failed load must leave
                // it alone, so the old scene may go only once the new one can be built.
                auto op = std::holds_alternative<int>(c.key)
                              ? scenes.LoadSceneAsync(BuildIndex{std::get<int>(c.key)}, LoadSceneMode::Single)
                              : scenes.LoadSceneAsync(std::get<std::string>(c.key), LoadSceneMode::Single);
                RunUntilDone(*op);
                ASSERT_TRUE(op->IsDone()) << what;
                EXPECT_TRUE(op->Failed()) << what;
                EXPECT_EQ(op->Scene(), 0) << what;
                for (const auto& f : c.error)
                    EXPECT_NE(op->Error().find(f), std::string::npos) << what << ": " << op->Error();
            } else {
                uv::SceneId id = std::holds_alternative<int>(c.key)
                                     ? scenes.LoadScene(BuildIndex{std::get<int>(c.key)})
                                     : scenes.LoadScene(std::get<std::string>(c.key));
                EXPECT_EQ(id, 0) << what;
                Frames(1);
            }
            for (const auto& f : c.error) EXPECT_TRUE(capture.Contains(f)) << what << ": " << f;
            // The start scene is still the only one loaded, so a failure leaves no half-built
            // scene in the list.
            EXPECT_EQ(scenes.LoadedScenes(), (std::vector<uv::SceneId>{start})) << what;
            EXPECT_EQ(scenes.ActiveScene(), start) << what;
            EXPECT_EQ(world->ObjectCount(), objects) << what << ": a failed build left objects behind";
        }
    }
    EXPECT_NE(world->FindByName("Start"), nullptr);
    EXPECT_FALSE(Happened("destroy Start"));
}

}  // namespace

TEST_F(ScenesTest, WhatAWakingSceneCreatesLandsInItAndTheActiveSceneStays)
{
    // The menu's object makes an object and loads another scene at once while it wakes, as a
    // scene does that loads the scene of the lasting services beside itself.
    uv::SceneId start = scenes.LoadScene(BuildIndex{0});
    ASSERT_NE(start, 0);
    uv::SceneId looseBuilt = 0;
    // The hook runs inside the load, while the scene is waking. The world must therefore know
    // which scene is being built to place objects that are created without naming one.
    ScenesProbe::onAwake = [&](ScenesProbe& probe) {
        if (probe.Label == "Menu") {
            world->CreateObject("MadeByMenu");
            // The nested load wakes the Loose object before it returns, so this hook is entered
            // again with the other label and takes the other branch.
            looseBuilt = scenes.LoadScene("ScenesLoose", LoadSceneMode::Additive);
            // Created after the nested load has returned. It belongs in the menu scene, so the
            // load has to restore the scene that was being built before it.
            world->CreateObject("MadeAfterLoose");
        } else if (probe.Label == "Loose") {
            world->CreateObject("MadeByLoose");
        }
    };
    struct Case {
        const char* how;
        bool async;
    };
    // Both ways of loading must place objects alike, though the asynchronous one builds in a later
    // frame and not inside the call.
    for (const Case& c : {Case{"at once", false}, Case{"asynchronously", true}}) {
        SCOPED_TRACE(c.how);
        uv::SceneId menu = 0;
        if (c.async) {
            auto op = scenes.LoadSceneAsync(BuildIndex{2}, LoadSceneMode::Additive);
            RunUntilDone(*op);
            ASSERT_TRUE(op->IsDone());
            ASSERT_FALSE(op->Failed());
            menu = op->Scene();
        } else {
            menu = scenes.LoadScene(BuildIndex{2}, LoadSceneMode::Additive);
        }
        ASSERT_NE(menu, 0);
        // The hook has run by the time the menu is ready, so the nested scene's id is set already.
        ASSERT_NE(looseBuilt, 0);
        EXPECT_EQ(scenes.ActiveScene(), start) << "an additive load leaves the active scene as it was";
        ASSERT_NE(world->FindByName("MadeByMenu"), nullptr);
        EXPECT_EQ(world->FindByName("MadeByMenu")->Scene(), menu);
        EXPECT_EQ(world->FindByName("MadeAfterLoose")->Scene(), menu) << "the nested load gives the scene back";
        EXPECT_EQ(world->FindByName("MadeByLoose")->Scene(), looseBuilt);
        EXPECT_EQ(world->FindByName("Loose")->Scene(), looseBuilt);
        // Unload both again for the next case.
        auto a = scenes.UnloadSceneAsync(menu);
        // Both unloads are started before either is waited for, so they are pending together.
        auto b = scenes.UnloadSceneAsync(looseBuilt);
        RunUntilDone(*a);
        RunUntilDone(*b);
        EXPECT_EQ(world->FindByName("MadeByMenu"), nullptr) << "made in the menu, gone with it";
        // Back to 0, so that in the next pass a nonzero id can only come from a new nested load.
        looseBuilt = 0;
    }
}

TEST_F(ScenesTest, UnloadingTheActiveSceneHandsOverToTheNewestScene)
{
    // A scene change: the start scene, the services loaded beside it, then the intermediate one.
    uv::SceneId start = scenes.LoadScene(BuildIndex{0});
    uv::SceneId services = scenes.LoadScene(BuildIndex{1}, LoadSceneMode::Additive);
    uv::SceneId between = scenes.LoadScene(BuildIndex{2}, LoadSceneMode::Additive);
    ASSERT_NE(between, 0);
    // Neither additive load took over, so the start scene is still active and its unload forces a
    // choice between the other two.
    ASSERT_EQ(scenes.ActiveScene(), start);
    auto op = scenes.UnloadSceneAsync(start);
    // The choice is made when the unload is asked for, before a frame has run. It falls on the
    // scene loaded last, not on the services loaded earlier.
    EXPECT_EQ(scenes.ActiveScene(), between);
    RunUntilDone(*op);
    // Checked again at the end, since finishing the unload must not choose a second time.
    EXPECT_EQ(scenes.ActiveScene(), between);
    EXPECT_TRUE(scenes.IsLoaded(services));
    EXPECT_EQ(world->FindByName("Start"), nullptr);
}
