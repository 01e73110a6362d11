// Loading content: data assets shared by reference, templates with children, nested templates and
// overrides, references by path, event hooks, scenes, and one clear error for each kind of broken file.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/registry.h"
#include "platform/content/resources.h"
#include "platform/core/event.h"
#include "support/world_fixture.h"

namespace {

// Gives the content system a small asset type and a component type, then spawns templates and
// scenes from a test folder and checks what comes out. The names passed to the visitors are the
// JSON keys, so renaming one here means changing the files in that folder too. Good files are
// judged by the finished tree: field values, shared assets, resolved references and hook calls.
// Broken ones are judged by the text of the thrown ContentError and by the world holding no more
// objects than before.
class TestStats : public uv::Asset {
public:
    float Speed = 1;
    std::string Name;
    template <class V>
    void fields(V& v)
    {
        v("Speed", Speed);
        v("Name", Name);
    }
};

// Holds one field of each kind that content can fill: an asset, an object reference, a number, a
// list and a hook. Speed defaults to 1 and the template sets 2, so a field that was never read
// shows up.
class TestMover : public uv::Component {
public:
    uv::AssetRef<TestStats> Stats;
    uv::ObjectRef Target;
    float Speed = 1;
    std::vector<uv::Vec2> Path;
    uv::EventHook OnArrive;
    // Not passed to the visitor, so content cannot set it. It only counts calls of Hop.
    int hops = 0;

    template <class V>
    void fields(V& v)
    {
        v("Stats", Stats);
        v("Target", Target);
        v("Speed", Speed);
        v("Path", Path);
        v("OnArrive", OnArrive);
    }
    // A hook entry finds its operation by the text given here. Hop takes nothing, while SetSpeed
    // takes its float from the entry's "argument".
    static void operations(uv::Operations<TestMover>& ops)
    {
        ops.Add("Hop", &TestMover::Hop);
        ops.Add("SetSpeed", &TestMover::SetSpeed);
    }
    void Hop() { ++hops; }
    void SetSpeed(float s) { Speed = s; }
};

UV_REGISTER_ASSET(TestStats);
UV_REGISTER_COMPONENT(TestMover);

class ContentTest : public WorldTest {
protected:
    // The folder is joined to UV_SOURCE_DIR as adjacent string literals, so that macro must expand
    // to a literal. The paths in the tests are relative to this folder and leave out ".json".
    ContentTest() : WorldTest(UV_SOURCE_DIR "/tests/content/core") {}
};

TEST_F(ContentTest, TemplateBuildsTreeWithFieldsAndReferences)
{
    uv::SpawnOptions at;
    at.position = uv::Vec2{3, 4};
    uv::Object* o = Spawn("templates/Thing", at);
    // An ASSERT, since the lines below use the pointer and a null one would crash the whole run.
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name(), "Thing(Clone)");
    EXPECT_EQ(o->Tag(), "Rock");
    EXPECT_EQ(o->Layer(), 7);
    EXPECT_EQ(o->Position(), (uv::Vec2{3, 4}));
    auto* m = o->GetComponent<TestMover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->Speed, 2);
    ASSERT_EQ(m->Path.size(), 2u);
    EXPECT_EQ(m->Path[1], (uv::Vec2{1, 2}));
    // Find has to reach inactive children as well, for this child is switched off by its template.
    uv::Object* child = o->Find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(m->Target.Get(), child);
    EXPECT_FALSE(child->ActiveSelf()) << "the child's own active flag comes from the template";
    EXPECT_TRUE(o->ActiveInHierarchy());
}

TEST_F(ContentTest, TwoReferencesToOneAssetShareIt)
{
    uv::Object* a = Spawn("templates/Thing");
    uv::Object* b = Spawn("templates/Thing");
    auto sa = a->GetComponent<TestMover>()->Stats;
    auto sb = b->GetComponent<TestMover>()->Stats;
    ASSERT_TRUE(sa);
    // Compares addresses, not values: two equal copies of the asset would fail here. The next line
    // asks for the same path from code and must get that same instance.
    EXPECT_EQ(sa.get(), sb.get());
    EXPECT_EQ(sa.get(), uv::resources::Load<TestStats>("data/Stats").get());
    EXPECT_FLOAT_EQ(sa->Speed, 3);
    EXPECT_EQ(sa->Name, "rock");
}

TEST_F(ContentTest, NestedTemplateWithOverrides)
{
    uv::Object* holder = Spawn("templates/Holder");
    uv::Object* inner = holder->Find("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Position(), (uv::Vec2{5, 0}));
    EXPECT_FLOAT_EQ(inner->GetComponent<TestMover>()->Speed, 9) << "override beats the template";
    EXPECT_EQ(inner->GetComponent<TestMover>()->Target.Get(), inner->Find("Child")) << "inner paths stay inner";
    // The holder's own reference points into the nested template's tree, so it can only be
    // resolved once that tree has been built.
    EXPECT_EQ(holder->GetComponent<TestMover>()->Target.Get(), inner->Find("Child"));
}

TEST_F(ContentTest, SpawnOverridesFromCode)
{
    // An empty path means the spawned root. The second entry finds the child under its old name
    // and renames it, so afterwards it answers to "Lit" only.
    uv::Json overrides = uv::Json::parse(R"([
        {"path": "", "component": "TestMover", "fields": {"Speed": 7}},
        {"path": "Child", "active": true, "name": "Lit"}])");
    uv::SpawnOptions opts;
    // The options keep a pointer, so `overrides` has to stay alive until Spawn returns.
    opts.overrides = &overrides;
    uv::Object* o = Spawn("templates/Thing", opts);
    EXPECT_FLOAT_EQ(o->GetComponent<TestMover>()->Speed, 7);
    ASSERT_NE(o->Find("Lit"), nullptr);
    EXPECT_TRUE(o->Find("Lit")->ActiveInHierarchy());
}

TEST_F(ContentTest, EventHookCallsAuthoredOperationsThenListeners)
{
    uv::Object* o = Spawn("templates/Thing");
    auto* m = o->GetComponent<TestMover>();
    // The hook is read by hand here instead of from a template file. SetSpeed comes first and
    // takes Speed from the template's 2 to 4.
    uv::Json hook = uv::Json::parse(R"([{"target": "", "component": "TestMover", "operation": "SetSpeed", "argument": 4},
                                        {"target": "", "component": "TestMover", "operation": "Hop"}])");
    uv::ReadContext ctx;
    ctx.file = "inline";
    // Turns a target path into an object, relative to the spawned one. Without it the entries
    // would have nothing to call.
    ctx.findObject = [o](const std::string& p) { return o->Find(p); };
    uv::FieldReader r(uv::Json::object(), "", ctx);
    uv::FieldTraits<uv::EventHook>::Read(hook, m->OnArrive, r);
    // Targets are looked up in this second step, after reading, so it must come before Invoke.
    ctx.ResolveDeferred();
    int heard = 0;
    // Copies the count at the moment the listener runs: 1 if Hop has already been called, 0 if the
    // listener came first.
    m->OnArrive.AddListener([&] { heard = m->hops; });
    m->OnArrive.Invoke();
    EXPECT_FLOAT_EQ(m->Speed, 4);
    EXPECT_EQ(m->hops, 1);
    EXPECT_EQ(heard, 1) << "listeners run after the authored calls";
}

TEST_F(ContentTest, SceneReferencesCrossRoots)
{
    uv::SceneId id = LoadScene("Pair");
    auto roots = world->Roots(id);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->Name(), "Left");
    // Left is the first root and its target lies under the second, so the reference has to wait
    // until both roots exist.
    EXPECT_EQ(roots[0]->GetComponent<TestMover>()->Target.Get(), roots[1]->Find("Child"));
}

struct BrokenCase {
    const char* templatePath;
    const char* file;   // the file the error must name
    const char* where;  // the place inside it
    const char* what;   // what was expected
};

// ContentTest already has the gtest base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class BrokenContentTest : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContentTest, FailsWithOneLineNamingFilePlaceAndExpectation)
{
    const BrokenCase& c = GetParam();
    size_t before = world->ObjectCount();
    try {
        Spawn(c.templatePath);
        // FAIL returns from the test at once, so a template that loads by mistake never reaches
        // the object count.
        FAIL() << "no error for " << c.templatePath;
    } catch (const uv::ContentError& e) {
        std::string msg = e.what();
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        // rfind with position 0 can match only at the very start, so this says that the message
        // begins with the file name.
        EXPECT_EQ(msg.rfind(c.file, 0), 0u) << msg;
        EXPECT_NE(msg.find(c.where), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
    }
    EXPECT_EQ(world->ObjectCount(), before) << "a broken template leaves nothing behind";
}

// The file to be named is the one at fault, not always the one spawned: broken/broken_asset must
// report data/BrokenStats.json. For an asset or template that does not exist, it is the file
// holding the reference, with the place of that reference.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenContentTest,
    ::testing::Values(
        BrokenCase{"broken/absent", "broken/absent.json", "/", "missing"},
        BrokenCase{"broken/not_json", "broken/not_json.json", "/", "not JSON"},
        BrokenCase{"broken/number_too_large", "broken/number_too_large.json", "/", "not JSON"},
        BrokenCase{"broken/wrong_shape", "broken/wrong_shape.json", "/components", "expected a list"},
        BrokenCase{"broken/unknown_component", "broken/unknown_component.json", "/components/0/type",
                   "unknown component 'Teleporter'"},
        BrokenCase{"broken/unknown_field", "broken/unknown_field.json", "/components/0/fields/Sped", "unknown field"},
        BrokenCase{"broken/bad_type", "broken/bad_type.json", "/components/0/fields/Speed",
                   "expected a number, found a string"},
        BrokenCase{"broken/missing_asset", "broken/missing_asset.json", "/components/0/fields/Stats",
                   "no asset at 'data/Nope'"},
        BrokenCase{"broken/broken_asset", "data/BrokenStats.json", "/Speed", "expected a number"},
        BrokenCase{"broken/unknown_asset_type", "data/UnknownType.json", "/type", "unknown asset type"},
        BrokenCase{"broken/missing_template", "broken/missing_template.json", "/children/0/template",
                   "no template at 'templates/Nope'"},
        BrokenCase{"broken/bad_ref", "broken/bad_ref.json", "/components/0/fields/Target", "no object at path 'Nowhere'"},
        BrokenCase{"broken/bad_vector", "broken/bad_vector.json", "/components/0/fields/Path/1", "2-vector"},
        BrokenCase{"broken/unknown_key", "broken/unknown_key.json", "/colour", "unknown key"},
        BrokenCase{"broken/bad_hook", "broken/bad_hook.json", "/components/0/fields/OnArrive/0/operation",
                   "no operation 'Fly'"},
        BrokenCase{"broken/self_nesting", "broken/self_nesting.json", "/", "too deeply"},
        BrokenCase{"broken/bad_layer", "broken/bad_layer.json", "/layer", "0 to 31"}));

TEST_F(ContentTest, BrokenSceneLeavesNoObjects)
{
    // The same scene is used for both failed builds, so the first must leave it empty for the
    // second check to mean anything.
    uv::SceneId id = world->CreateScene("Broken");
    EXPECT_THROW(uv::BuildScene(*world, "Nope", id), uv::ContentError);
    EXPECT_TRUE(world->Roots(id).empty());
    // A good root before the broken one is removed too.
    EXPECT_THROW(uv::BuildScene(*world, "HalfBroken", id), uv::ContentError);
    EXPECT_TRUE(world->Roots(id).empty());
    // Counts the whole world, which also catches objects that have left the scene's roots but were
    // never destroyed.
    EXPECT_EQ(world->ObjectCount(), 0u);
}

}  // namespace
