// The world's per-component passes keep the order of addition and see every change made during a
// pass as the order dictates; the look-up by type finds what a cast over every component would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/world_fixture.h"

namespace {

// Pins down which components a world visits in its fixed, update and late passes, in what order,
// and what its look-ups by type return. In the pass tests, components write a line per call to a
// list owned by the fixture and reached through this pointer; an update writes the bare label, the
// other two add a suffix after a dot. The look-up tests build a few related types, with an
// interface beside the component base, and compare exact pointers while components are added,
// disabled, destroyed and made again in a new world.
std::vector<std::string>* g_calls = nullptr;

void Record(const std::string& line)
{
    if (g_calls != nullptr) g_calls->push_back(line);
}

/// Records its Update, FixedUpdate and LateUpdate; `duringUpdate` runs inside its Update.
class Caller : public uv::Component {
public:
    std::string label;
    std::function<void()> duringUpdate;

protected:
    void Update() override
    {
        // Recorded before the hook runs, so a component that disables itself in the hook still
        // shows its turn in this frame.
        Record(label);
        if (duringUpdate) duringUpdate();
    }
    void FixedUpdate() override { Record(label + ".fixed"); }
    void LateUpdate() override { Record(label + ".late"); }
};

/// Only a fixed step.
class FixedOnly : public uv::Component {
protected:
    void FixedUpdate() override { Record("fixed-only.fixed"); }
};

/// Update comes from its base class.
class InheritsUpdate : public Caller {};

class Silent : public uv::Component {};

class PassesTest : public WorldTest {
protected:
    PassesTest() { g_calls = &calls; }
    // The base class takes down the world only after this body has run and `calls` is gone, so the
    // pointer must be cleared here.
    ~PassesTest() override { g_calls = nullptr; }

    // The label is set once AddComponent has returned. That is early enough, because nothing is
    // recorded before the first step.
    Caller* AddCaller(uv::Object* o, const std::string& label)
    {
        auto* c = o->AddComponent<Caller>();
        c->label = label;
        return c;
    }
    /// The calls of one frame of exactly one fixed step.
    std::vector<std::string> Frame()
    {
        // Starts from an empty list, so the result holds this frame alone. It is returned as a
        // copy, and the next call does not change it.
        calls.clear();
        world->Step(0.02f);
        return calls;
    }
    std::vector<std::string> calls;
};

using Lines = std::vector<std::string>;

TEST_F(PassesTest, EveryPassCallsInOrderOfAdditionAndAComponentBackKeepsItsPlace)
{
    uv::Object* a = world->CreateObject("A");
    uv::Object* b = world->CreateObject("B");
    b->SetParent(a);
    Caller* x1 = AddCaller(a, "x1");
    AddCaller(b, "y");
    a->AddComponent<FixedOnly>();
    AddCaller(a, "x2");
    // One pass ends before the next begins. Inside a pass only the order of addition counts, not
    // the object or its parent: y sits on B, yet comes between the two components of A. The
    // fixed-only component shows up in the fixed pass and nowhere else.
    const Lines all{"x1.fixed", "y.fixed", "fixed-only.fixed", "x2.fixed", "x1", "y", "x2", "x1.late", "y.late", "x2.late"};
    EXPECT_EQ(Frame(), all);

    // Away for a frame (so that the passes drop them), then back: the places stay those of addition.
    x1->SetEnabled(false);
    // Two ways to drop out: x1 is disabled itself, while y goes because its object is inactive.
    b->SetActive(false);
    EXPECT_EQ(Frame(), (Lines{"fixed-only.fixed", "x2.fixed", "x2", "x2.late"}));
    b->SetActive(true);
    // They come back in the reverse order, B first and then x1, and still x1 is called before y. A
    // pass that put returning components at its end would fail here.
    x1->SetEnabled(true);
    EXPECT_EQ(Frame(), all);
}

TEST_F(PassesTest, ChangesMadeDuringUpdateActAsTheOrderSays)
{
    // `before` gets a frame of its own to take effect, then `during` acts once from inside b's
    // update. `frame` lists the updates of that same frame and `next` those of the one after.
    struct Case {
        const char* what;
        // Set before the frame: made a frame ahead, so that the passes have already seen it.
        std::function<void(Caller& a, Caller& c)> before;
        // Done inside b's Update.
        std::function<void(uv::World& w, Caller& a, Caller& b, Caller& c)> during;
        Lines frame;
        Lines next;
    };
    // The pass stands at b while the change is made, so a has had its turn and c is still to come.
    // Whatever happens to c therefore shows at once: disabled, it drops out of this frame; enabled
    // again, it is called in it. Enabling a comes too late for this frame, which gives b, c and
    // then a, b, c. Destroying c's object ends its updates at once.
    const std::vector<Case> cases{
        {"a later one disabled", nullptr, [](uv::World&, Caller&, Caller&, Caller& c) { c.SetEnabled(false); },
         {"a", "b"}, {"a", "b"}},
        {"a later one's object deactivated", nullptr,
         [](uv::World&, Caller&, Caller&, Caller& c) { c.GetObject().SetActive(false); }, {"a", "b"}, {"a", "b"}},
        {"a later one enabled again", [](Caller&, Caller& c) { c.SetEnabled(false); },
         [](uv::World&, Caller&, Caller&, Caller& c) { c.SetEnabled(true); }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"a later one's object activated again", [](Caller&, Caller& c) { c.GetObject().SetActive(false); },
         [](uv::World&, Caller&, Caller&, Caller& c) { c.GetObject().SetActive(true); }, {"a", "b", "c"},
         {"a", "b", "c"}},
        {"an earlier one enabled again", [](Caller& a, Caller&) { a.SetEnabled(false); },
         [](uv::World&, Caller& a, Caller&, Caller&) { a.SetEnabled(true); }, {"b", "c"}, {"a", "b", "c"}},
        {"a later one disabled and enabled", nullptr,
         [](uv::World&, Caller&, Caller&, Caller& c) {
             // Off and on again within one update must leave c in its old place and called exactly
             // once, neither skipped nor doubled.
             c.SetEnabled(false);
             c.SetEnabled(true);
         },
         {"a", "b", "c"}, {"a", "b", "c"}},
        {"itself disabled", nullptr, [](uv::World&, Caller&, Caller& b, Caller&) { b.SetEnabled(false); },
         {"a", "b", "c"}, {"a", "c"}},
        {"a later one's object destroyed", nullptr,
         [](uv::World& w, Caller&, Caller&, Caller& c) { w.Destroy(&c.GetObject()); }, {"a", "b"}, {"a", "b"}},
        // A component alone goes at the frame's end: it still has its turn.
        {"a later component destroyed", nullptr, [](uv::World& w, Caller&, Caller&, Caller& c) { w.Destroy(&c); },
         {"a", "b", "c"}, {"a", "b"}},
        {"a component added", nullptr,
         [](uv::World&, Caller&, Caller& b, Caller&) {
             // The new component waits for the next frame and, being added last, is called last.
             b.GetObject().AddComponent<Caller>()->label = "d";
         },
         {"a", "b", "c"}, {"a", "b", "c", "d"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Every case gets a world of its own, so what one case disabled or destroyed cannot reach
        // the next.
        world.reset();
        world = std::make_unique<uv::World>();
        Caller* a = AddCaller(world->CreateObject("A"), "a");
        Caller* b = AddCaller(world->CreateObject("B"), "b");
        Caller* c = AddCaller(world->CreateObject("C"), "c");
        // Lets the components start and the passes take them up, so that the change meets a
        // settled world.
        world->Step(0.02f);
        // Cases without preparation hold an empty function, and calling that would throw.
        if (k.before) {
            k.before(*a, *c);
            world->Step(0.02f);
        }
        uv::World& w = *world;
        bool acted = false;
        b->duringUpdate = [&k, &w, &acted, a, b, c] {
            // b updates in both frames compared below. Without this check the second one would
            // repeat the change: another "d" would be added, or a destroyed c would be used.
            if (acted) return;
            acted = true;
            k.during(w, *a, *b, *c);
        };
        // Keeps the update lines only: "a" stays, "a.fixed" and "a.late" go. It relies on labels
        // having no dot.
        auto updates = [](const Lines& lines) {
            Lines out;
            for (const std::string& l : lines) {
                if (l.find('.') == std::string::npos) out.push_back(l);
            }
            return out;
        };
        // The order of these two lines matters: the first call runs the frame in which the change
        // is made, the second the frame after it.
        EXPECT_EQ(updates(Frame()), k.frame);
        EXPECT_EQ(updates(Frame()), k.next);
    }
}

TEST_F(PassesTest, APassStopsVisitingWhatHasNoCallOfItsKind)
{
    uv::Object* o = world->CreateObject("O");
    AddCaller(o, "caller");
    o->AddComponent<FixedOnly>();
    o->AddComponent<InheritsUpdate>()->label = "heir";
    for (int i = 0; i < 20; ++i) o->AddComponent<Silent>();
    // Stepped twice before counting, so that the passes have had the chance to drop components
    // with nothing to call.
    world->Step(0.02f);
    world->Step(0.02f);
    EXPECT_EQ(world->PassListed(uv::Pass::Update), 2u) << "the caller and the heir";
    // Caller, fixed-only and heir. The 20 silent components are in none of the three counts.
    EXPECT_EQ(world->PassListed(uv::Pass::FixedUpdate), 3u);
    EXPECT_EQ(world->PassListed(uv::Pass::LateUpdate), 2u);
    EXPECT_EQ(Frame(), (Lines{"caller.fixed", "fixed-only.fixed", "heir.fixed", "caller", "heir", "caller.late",
                              "heir.late"}));
}

// Not a component itself. It lets the look-ups be asked for a type that has no tie to the
// component base.
struct IRolls {
    virtual ~IRolls() = default;
    virtual int Wheels() const = 0;
};
struct Shape : uv::Component {
    int size = 0;
};
// Has two bases, so its IRolls part lies at another address than its Shape part. A look-up has to
// convert the pointer, not merely relabel it.
struct Round : Shape, IRolls {
    int Wheels() const override { return 1; }
};
struct Square : Shape {};
struct Cart : uv::Component, IRolls {
    int Wheels() const override { return 4; }
};
struct NotYetMade : uv::Component {};

using LookupTest = WorldTest;

TEST_F(LookupTest, FindAllFindsEveryTypeThatIsTheOneAskedForInOrderOfAddition)
{
    uv::Object* o1 = world->CreateObject("1");
    uv::Object* o2 = world->CreateObject("2");
    uv::Object* o3 = world->CreateObject("3");
    // Inactive from the start, so what is added to it counts as inactive although the component
    // itself is enabled.
    uv::Object* asleep = world->CreateObjectInactive("asleep");
    auto* s1 = o1->AddComponent<Square>();
    auto* r1 = o2->AddComponent<Round>();
    auto* cart = o3->AddComponent<Cart>();
    auto* s2 = o2->AddComponent<Square>();
    auto* r2 = asleep->AddComponent<Round>();
    auto* s3 = o3->AddComponent<Square>();
    s3->SetEnabled(false);

    // Without `true` the result leaves out r2, whose object is inactive, and s3, which is
    // disabled. The cart never appears, as it is no Shape.
    EXPECT_EQ(world->FindAll<Shape>(), (std::vector<Shape*>{s1, r1, s2}));
    EXPECT_EQ(world->FindAll<Shape>(true), (std::vector<Shape*>{s1, r1, s2, r2, s3}));
    EXPECT_EQ(world->FindAll<Square>(true), (std::vector<Square*>{s1, s2, s3}));
    // An interface beside the component: the pointers are those of the interface.
    const std::vector<IRolls*> rolling = world->FindAll<IRolls>(true);
    ASSERT_EQ(rolling, (std::vector<IRolls*>{static_cast<IRolls*>(r1), static_cast<IRolls*>(cart),
                                             static_cast<IRolls*>(r2)}));
    // A virtual call through the pointer found: the answer 4 shows that it really leads to the
    // cart's IRolls part.
    EXPECT_EQ(rolling[1]->Wheels(), 4);
    EXPECT_EQ(world->FindAll<IRolls>().size(), 2u);

    // Enabled and activated: found as active again.
    s3->SetEnabled(true);
    asleep->SetActive(true);
    // s3 was enabled before r2's object was activated, yet r2 comes first: the place depends on
    // when a component was added, not on when it became active.
    EXPECT_EQ(world->FindAll<Shape>(), (std::vector<Shape*>{s1, r1, s2, r2, s3}));
}

TEST_F(LookupTest, FindAllForgetsWhatIsGoneAndLearnsTypesMadeLater)
{
    // Both types are asked for while the world is empty. An empty answer that was remembered would
    // hide the components added below.
    EXPECT_TRUE(world->FindAll<NotYetMade>(true).empty());
    EXPECT_TRUE(world->FindAll<Shape>(true).empty());

    uv::Object* keep = world->CreateObject("keep");
    uv::Object* lost = world->CreateObject("lost");
    auto* first = keep->AddComponent<NotYetMade>();
    auto* square = keep->AddComponent<Square>();
    auto* round = lost->AddComponent<Round>();
    auto* extra = keep->AddComponent<Square>();
    EXPECT_EQ(world->FindAll<NotYetMade>(true), (std::vector<NotYetMade*>{first}))
        << "a type asked for before any existed";
    EXPECT_EQ(world->FindAll<Shape>(true), (std::vector<Shape*>{square, round, extra}));

    // Two ways to go: `lost` takes its Round along with it, while `extra` is a single component on
    // an object that stays.
    world->Destroy(lost);
    world->Destroy(extra);
    EXPECT_EQ(world->FindAll<Shape>(true).size(), 3u) << "found until the frame ends";
    world->Step(0.02f);
    // The step has ended the frame, and only now do both leave the result.
    EXPECT_EQ(world->FindAll<Shape>(true), (std::vector<Shape*>{square}));

    // The freed slots are used again: the new ones come last, nothing gone comes back.
    auto* again = world->CreateObject("again")->AddComponent<Round>();
    auto* later = keep->AddComponent<Square>();
    EXPECT_EQ(world->FindAll<Shape>(true), (std::vector<Shape*>{square, again, later}));

    // Gone at once: an object destroyed outside a frame and a whole scene unloaded.
    world->DestroyImmediate(&again->GetObject());
    const uv::SceneId other = world->CreateScene("other");
    auto* inOther = world->CreateObject("there", other)->AddComponent<Square>();
    EXPECT_EQ(world->FindAll<Square>(true), (std::vector<Square*>{square, later, inOther}));
    world->UnloadScene(other);
    // Asks for Shape instead of Square, so it also confirms that the Round destroyed above is
    // gone.
    EXPECT_EQ(world->FindAll<Shape>(true), (std::vector<Shape*>{square, later}));
}

}  // namespace

namespace {

TEST_F(LookupTest, GetComponentTellsTypesApartInEveryWorld)
{
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first world" : "a later world");
        if (pass == 1) {
            world.reset();
            world = std::make_unique<uv::World>();
        }
        // A different order in each world: what was learnt of one pair of types is not taken for another.
        uv::Object* o = world->CreateObject("o");
        Square* square = nullptr;
        Round* round = nullptr;
        // Square and Round swap places between the worlds, so the first Shape on the object is the
        // square in one and the round in the other.
        if (pass == 0) {
            square = o->AddComponent<Square>();
            round = o->AddComponent<Round>();
        } else {
            round = o->AddComponent<Round>();
            square = o->AddComponent<Square>();
        }
        auto* cart = o->AddComponent<Cart>();
        // With several matches, the one added first is returned.
        EXPECT_EQ(o->GetComponent<Shape>(), pass == 0 ? static_cast<Shape*>(square) : static_cast<Shape*>(round));
        EXPECT_EQ(o->GetComponent<Round>(), round);
        // The square is passed over even where it was added first, since it does not implement
        // IRolls.
        EXPECT_EQ(o->GetComponent<IRolls>(), static_cast<IRolls*>(round));
        EXPECT_EQ(o->GetComponents<IRolls>(), (std::vector<IRolls*>{static_cast<IRolls*>(round), static_cast<IRolls*>(cart)}));
        EXPECT_EQ(o->GetComponent<NotYetMade>(), nullptr);
        // The base type matches all three components.
        EXPECT_EQ(o->GetComponents<uv::Component>().size(), 3u);
    }
}

}  // namespace
