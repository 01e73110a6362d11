// The game manager: the first one is kept across scene changes and carries the services, added in
// a fixed order whatever order their libraries registered in; a later one removes its whole object.
#include "flow/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/DontDestroyOnLoad.h"
#include "flow/SingletonManager.h"
#include "flow/UIManager.h"
#include "platform/content/content_error.h"
#include "platform/core/log.h"
#include "support/world_fixture.h"

namespace {

// The tests register fake services in the game manager's static slots, spawn its template and read
// from this list what happened. Each service leaves two entries: its adder writes "add" and the
// name before adding the component, and init() writes the bare name. The order of the entries
// therefore shows both which service came first and whether it was initialised before the next was
// added. The list and the slots outlive a test's world, so the fixture clears the list at the
// start and empties the slots at the end.
std::vector<std::string> g_initOrder;

// Each fake passes itself as T, which gives it a current() of its own and lets init() read its
// kName.
template <class T>
class FakeService : public SingletonManager<T> {
public:
    void init() override
    {
        // The base goes first, so a name in the list means that the base's init() has returned.
        SingletonManager<T>::init();
        g_initOrder.push_back(T::kName);
    }
};
class FakeInventory : public FakeService<FakeInventory> {
public:
    static constexpr const char* kName = "Inventory";
};
class FakeInput : public FakeService<FakeInput> {
public:
    static constexpr const char* kName = "Input";
};
class FakeLevels : public FakeService<FakeLevels> {
public:
    static constexpr const char* kName = "Levels";
};

template <class T>
GameManager::ServiceAdder AdderOf()
{
    // The adder calls init() itself, right after adding the component; the tests rely on that for
    // the alternating entries.
    return [](GameManager&, uv::Object& o) {
        g_initOrder.push_back("add " + std::string(T::kName));
        o.AddComponent<T>()->init();
    };
}

using Service = GameManager::Service;

class GameManagerTest : public WorldTest {
protected:
    GameManagerTest() { g_initOrder.clear(); }
    ~GameManagerTest() override
    {
        // Slots are static: a fake left in one would be added to the game manager of the next
        // test. Emptying a slot that holds nothing has to be harmless, as some tests fill only a
        // few.
        for (Service s : {Service::InventoryManager, Service::InputManager, Service::LevelsProgressManager}) {
            GameManager::UnregisterService(s);
        }
    }
    /// Registers the three fake services, last slot first, so only the slots decide the order.
    void RegisterAll()
    {
        GameManager::RegisterService(Service::LevelsProgressManager, "Levels", AdderOf<FakeLevels>());
        GameManager::RegisterService(Service::InputManager, "Input", AdderOf<FakeInput>());
        GameManager::RegisterService(Service::InventoryManager, "Inventory", AdderOf<FakeInventory>());
    }
};

TEST_F(GameManagerTest, FirstOneWinsAndIsPersistentALaterOneDestroysItsWholeObject)
{
    RegisterAll();
    uv::Object* first = Spawn("templates/flow/GameManager");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameManager::current(), first->GetComponent<GameManager>());
    EXPECT_EQ(first->Scene(), world->PersistentScene());

    uv::Object* second = Spawn("templates/flow/GameManager");
    // A raw pointer would dangle once the object is destroyed; the reference turns false instead
    // and can still be tested.
    uv::ObjectRef secondRef(second);
    Frames(1);
    EXPECT_FALSE(secondRef) << "the second game manager's object is destroyed";
    EXPECT_EQ(GameManager::current(), first->GetComponent<GameManager>());
    EXPECT_EQ(world->FindAll<UIManager>().size(), 1u) << "the second one added no services";
    EXPECT_EQ(world->FindAll<FakeInput>().size(), 1u);
    // Three services with two entries each make 6; a second round would have made 12.
    EXPECT_EQ(g_initOrder.size(), 6u) << "the services were initialised once";
}

TEST_F(GameManagerTest, ServicesAreAddedInOrderAndSurviveASceneChange)
{
    RegisterAll();
    uv::SceneId level = world->CreateScene("Level");
    // Made active before anything is spawned, so the objects below start out in the scene that is
    // unloaded later.
    world->SetActiveScene(level);
    uv::Object* gm = Spawn("templates/flow/GameManager");
    uv::Object* holder = world->CreateObject("Holder");
    uv::Object* kept = world->CreateObject("Kept");
    kept->SetParent(holder);
    // The component sits on the child, not on the root, so the test shows that its parent is
    // carried along too.
    kept->AddComponent<DontDestroyOnLoad>();
    const std::vector<std::string> expected{"add Inventory", "Inventory",  "add Input",
                                            "Input",         "add Levels", "Levels"};
    EXPECT_EQ(g_initOrder, expected);

    // On the object: the game manager, then the interface manager, then the registered services.
    const auto& components = gm->Components();
    // The game manager, the interface manager and three services make five. This must hold before
    // the indexes up to 4 are used below.
    ASSERT_EQ(components.size(), 5u);
    EXPECT_NE(dynamic_cast<UIManager*>(components[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeInventory*>(components[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeInput*>(components[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeLevels*>(components[4].get()), nullptr);
    EXPECT_EQ(UIManager::current(), components[1].get());

    UIManager::current()->Load(UIManager::CLEAN_UI);
    // A reference of the test's own, to see the canvas die with its scene whatever the manager
    // does with its field.
    uv::ObjectRef canvas = UIManager::current()->ActCanvas;
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->Name(), "CleanUI(Clone)");

    uv::SceneId next = world->CreateScene("Next");
    // The next scene becomes active before the old one is unloaded, so the active scene is never
    // the one being removed.
    world->SetActiveScene(next);
    world->UnloadScene(level);
    Frames(2);
    EXPECT_FALSE(canvas) << "the canvas belonged to the old scene";
    EXPECT_NE(world->FindByName("Kept"), nullptr) << "a DontDestroyOnLoad object stays, with its parent";
    EXPECT_NE(world->FindByName("Holder"), nullptr);
    ASSERT_NE(GameManager::current(), nullptr);
    EXPECT_EQ(&GameManager::current()->GetObject(), gm);
    EXPECT_NE(UIManager::current(), nullptr);
    EXPECT_NE(FakeInventory::current(), nullptr);
    EXPECT_NE(FakeInput::current(), nullptr);
    EXPECT_NE(FakeLevels::current(), nullptr);

    // The next scene can show its canvas again.
    UIManager::current()->Load(UIManager::CLEAN_UI);
    // The manager last showed this same canvas and it was destroyed from outside; that must not
    // make the new Load a no-op.
    EXPECT_TRUE(UIManager::current()->ActCanvas);
}

TEST_F(GameManagerTest, MissingOrFailingServicesAreSkippedAndTheOthersKeepTheirOrder)
{
    struct Case {
        const char* what;
        bool inventory, input, levels, inputThrows;
        std::vector<std::string> expected;
    };
    // The flags are inventory, input, levels and inputThrows, in that order; the expected list
    // holds only the init() entries.
    const std::vector<Case> cases{
        {"none registered", false, false, false, false, {}},
        {"input not built yet", true, false, true, false, {"Inventory", "Levels"}},
        {"input content broken", true, true, true, true, {"Inventory", "Levels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old world goes first: assigning the new one directly would build it while the old
        // one still lived. Each case needs a fresh world, because a surviving game manager would
        // make the next one remove itself.
        world.reset();
        world = std::make_unique<uv::World>();
        g_initOrder.clear();
        // Registrations outlive the world, so the previous case's must go, or "input not built
        // yet" could find an input service.
        GameManager::UnregisterService(Service::InventoryManager);
        GameManager::UnregisterService(Service::InputManager);
        GameManager::UnregisterService(Service::LevelsProgressManager);
        if (c.inventory)
            GameManager::RegisterService(Service::InventoryManager, "Inventory", AdderOf<FakeInventory>());
        if (c.input && c.inputThrows) {
            // Throws before adding anything, in the middle slot, so Levels shows whether the game
            // manager carries on after a failure.
            GameManager::RegisterService(Service::InputManager, "Input", [](GameManager&, uv::Object&) {
                throw uv::ContentError("input/Player.json", "/maps/0", "broken");
            });
        } else if (c.input) {
            GameManager::RegisterService(Service::InputManager, "Input", AdderOf<FakeInput>());
        }
        if (c.levels)
            GameManager::RegisterService(Service::LevelsProgressManager, "Levels", AdderOf<FakeLevels>());

        uv::log::Capture log;
        uv::Object* gm = Spawn("templates/flow/GameManager");
        std::vector<std::string> inits;
        for (const auto& s : g_initOrder) {
            // rfind from position 0 matches only at the start: "add Levels" gives 0 and is
            // dropped, "Levels" is kept.
            if (s.rfind("add ", 0) != 0) inits.push_back(s);
        }
        EXPECT_EQ(inits, c.expected);
        EXPECT_NE(gm->GetComponent<UIManager>(), nullptr) << "the interface manager is always there";
        // Checked both ways: the broken content's path is logged when the adder throws, and not
        // when the service is merely absent.
        EXPECT_EQ(log.Contains("input/Player.json"), c.inputThrows);
    }
}

}  // namespace
