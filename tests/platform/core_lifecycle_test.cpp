// The order of the engine's calls to components over a frame and over a component's life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "support/world_fixture.h"

namespace {

// Steps a small world by hand and compares the calls its components receive with an expected list.
// A recording component appends its label and the call's name to a list owned by the fixture,
// reached through this pointer; tests clear the list between steps so that a comparison covers one
// stretch only. Other tests use small local components, plain handles and bare objects to check
// fixed-step counts, destruction at the end of the frame, look-ups in the hierarchy, transforms
// and persistent objects.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public uv::Component {
public:
    std::string label = "R";
    void Record(const std::string& what)
    {
        // Calls that arrive with no list set, as when the world is torn down after the test, are
        // dropped.
        if (g_calls != nullptr) g_calls->push_back(label + "." + what);
    }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override
    {
        Record("Start");
        // Both routines start in the first frame but end at different points. One resumes after
        // that frame's LateUpdate, the other in the second frame, between Update and LateUpdate.
        // Each records once and finishes.
        StartRoutine(EndOfFrameOnce());
        StartRoutine(NextFrameOnce());
    }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    uv::Routine EndOfFrameOnce()
    {
        co_await uv::WaitForEndOfFrame{};
        Record("EndOfFrame");
    }
    uv::Routine NextFrameOnce()
    {
        co_await uv::NextFrame{};
        Record("AfterUpdate");
    }
};

class LifecycleTest : public WorldTest {
protected:
    LifecycleTest() { g_calls = &calls; }
    // The world belongs to the base class and outlives `calls`. Clearing the pointer first keeps
    // OnDisable and OnDestroy during teardown from writing to a list that is gone.
    ~LifecycleTest() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};

TEST_F(LifecycleTest, FirstFrameRunsInEngineOrder)
{
    uv::Object* o = world->CreateObject("A");
    o->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any step. Start waits for the first
    // frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    calls.clear();

    world->Step(0.02f);  // exactly one fixed step owed
    EXPECT_EQ(calls, (std::vector<std::string>{"R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate",
                                               "R.EndOfFrame"}));
    calls.clear();
    world->Step(0.02f);  // a routine waiting one frame resumes after the next frame's updates
    // Start and EndOfFrame do not appear again: the first is called once in a component's life and
    // the second came from a routine that has finished.
    EXPECT_EQ(calls, (std::vector<std::string>{"R.FixedUpdate", "R.Update", "R.AfterUpdate", "R.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivateAndDestroyCallsComeOnceEach)
{
    uv::Object* o = world->CreateObject("A");
    o->AddComponent<Recorder>();
    Frames(1);
    calls.clear();

    o->SetActive(false);
    // Changes nothing, so it must not bring a second OnDisable.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"R.OnDisable", "R.OnEnable"}));
    calls.clear();

    world->Destroy(o);
    world->Destroy(o);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    Frames(1);
    // Frame calls may come before the last two entries, so only the end of the list is checked.
    // The size is asserted first because it is unsigned and size() - 2 would wrap on a shorter
    // list. A second OnDestroy would push OnDisable out of its place.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "R.OnDisable");
    EXPECT_EQ(calls.back(), "R.OnDestroy");
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated)
{
    uv::Object* parent = world->CreateObject("P");
    uv::Object* child = world->CreateObject("C");
    child->SetParent(parent);
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>();
    // The label is set after AddComponent and still shows in the Awake line, because Awake has not
    // run yet. On an active object that line would read "R.Awake".
    r->label = "C";
    EXPECT_TRUE(calls.empty()) << "no Awake while the parent is inactive";
    Frames(2);
    EXPECT_TRUE(calls.empty()) << "no per-frame calls while inactive";

    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame)
{
    struct Adder : uv::Component {
        bool added = false;
        void Update() override
        {
            if (!added) {
                // Adds a single Recorder however many frames run; without the flag each Update
                // would add another.
                added = true;
                GetObject().AddComponent<Recorder>();
            }
        }
    };
    world->CreateObject("A")->AddComponent<Adder>();
    world->Step(0.02f);
    // The exact list also shows that the new component gets no Start, Update or LateUpdate in the
    // frame that added it.
    EXPECT_EQ(calls, (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    calls.clear();
    world->Step(0.02f);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "R.Start");
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime)
{
    struct Counter : uv::Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = world->CreateObject("A")->AddComponent<Counter>();
    Seconds(1.0f, 0.01f);  // 100 frames of 10 ms: 50 fixed steps
    EXPECT_EQ(c->fixed, 50);
    world->time().timeScale = 0;
    Seconds(1.0f);
    EXPECT_EQ(c->fixed, 50) << "no fixed steps while time scale is 0";
    world->time().timeScale = 2;
    // 50 frames of 10 ms at double speed are 20 ms of scaled time each, one fixed step per frame:
    // 50 + 50 = 100.
    Seconds(0.5f, 0.01f);
    EXPECT_EQ(c->fixed, 100);
}

TEST_F(LifecycleTest, DestroyedObjectIsFoundUntilTheFrameEnds)
{
    struct Killer : uv::Component {
        uv::ObjectRef victim;
        bool sawVictimAfterDestroy = false;
        void Update() override
        {
            if (uv::Object* v = victim.Get()) {
                GetObject().GetWorld().Destroy(v);
                // Read in the same Update that destroyed the object: the handle still resolves,
                // and only IsDestroying tells that it is going. In later frames Get returns null
                // and the block is skipped.
                sawVictimAfterDestroy = victim.Get() != nullptr && victim->IsDestroying();
            }
        }
    };
    uv::Object* victim = world->CreateObject("Victim");
    uv::Object* child = world->CreateObject("Child");
    child->SetParent(victim);
    auto* k = world->CreateObject("Killer")->AddComponent<Killer>();
    k->victim = victim;
    uv::ObjectRef childRef = child;
    Frames(1);
    EXPECT_TRUE(k->sawVictimAfterDestroy);
    EXPECT_FALSE(k->victim) << "gone once the frame ended";
    EXPECT_FALSE(childRef) << "children go with their parent";

    // A new object may reuse the slot: the old handle still reads as none.
    uv::Object* fresh = world->CreateObject("Fresh");
    EXPECT_FALSE(k->victim);
    // A handle to the new object does resolve, so the old one reads as none because it is stale,
    // not because the slot is empty.
    EXPECT_EQ(uv::ObjectRef(fresh).Get(), fresh);
}

TEST_F(LifecycleTest, HandlesFromAnEarlierWorldReadAsNone)
{
    struct Marker : uv::Component {};
    uv::ObjectRef oldObject = world->CreateObject("Old");
    uv::Ref<Marker> oldComponent = oldObject->AddComponent<Marker>();
    // The old world is fully gone before the new one is made, while the two handles live on. The
    // new world then gets an object and a Marker of its own, so a handle that remembered only a
    // slot would find something there.
    world.reset();
    world = std::make_unique<uv::World>();
    uv::Object* fresh = world->CreateObject("New");
    fresh->AddComponent<Marker>();
    EXPECT_FALSE(oldObject) << "the new world's first slot is not the old object";
    EXPECT_FALSE(oldComponent);
}

TEST_F(LifecycleTest, FindsComponentsOnParentsAndChildren)
{
    struct Marker : uv::Component {};
    uv::Object* root = world->CreateObject("Root");
    uv::Object* mid = world->CreateObject("Mid");
    uv::Object* leaf = world->CreateObject("Leaf");
    mid->SetParent(root);
    leaf->SetParent(mid);
    auto* onRoot = root->AddComponent<Marker>();
    auto* onLeaf = leaf->AddComponent<Marker>();

    // The search upwards starts at the object itself, so the leaf finds its own Marker, while Mid
    // has none and gets the root's.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), onRoot);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), onLeaf);
    EXPECT_EQ(root->Find("Mid/Leaf"), leaf);
    leaf->SetActive(false);
    // An inactive child is passed over unless the call asks for inactive ones with `true`.
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(true), onLeaf);
    // Two, because the root's own Marker counts along with the leaf's.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
}

TEST_F(LifecycleTest, TransformsComposeThroughParents)
{
    uv::Object* parent = world->CreateObject("P");
    uv::Object* child = world->CreateObject("C");
    parent->SetPosition({10, 0});
    parent->SetRotation(90);
    parent->SetLocalScale({2, 2});
    // With `false` the child keeps its local values and takes on the parent's transform.
    child->SetParent(parent, false);
    child->SetLocalPosition({1, 0});
    // The local point (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by
    // (10, 0) to (10, 2). The child's right, (1, 0), turns to (0, 1).
    EXPECT_NEAR(child->Position().x, 10, 1e-4);
    EXPECT_NEAR(child->Position().y, 2, 1e-4);
    EXPECT_NEAR(child->Right().y, 1, 1e-4);

    // Re-parenting with keepWorld leaves the child where it is.
    uv::Vec2 before = child->Position();
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->Position().x, before.x, 1e-4);
    EXPECT_NEAR(child->Position().y, before.y, 1e-4);
    // With no parent left to scale it, the child needs a local scale of 2 to keep its size.
    EXPECT_NEAR(child->LocalScale().x, 2, 1e-4);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveUnloadingTheirScene)
{
    uv::SceneId scene = world->CreateScene("Level");
    world->SetActiveScene(scene);
    uv::Object* keep = world->CreateObject("Manager");
    uv::Object* lose = world->CreateObject("Rock");
    world->MarkPersistent(keep);
    // Handles are taken before the unload because the raw pointer `lose` must not be used
    // afterwards. `keep` stays valid: its object has moved to the persistent scene.
    uv::ObjectRef keepRef = keep, loseRef = lose;
    world->UnloadScene(scene);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(loseRef);
    EXPECT_EQ(keep->Scene(), world->PersistentScene());
}

}  // namespace
