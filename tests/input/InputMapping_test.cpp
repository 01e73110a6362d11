// The game's action map: the asset's content, movement from keys and sticks, the attack hold and
// the binding mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/UIManager.h"
#include "input/InputManager.h"
#include "input/InputMapping.h"
#include "platform/content/content_error.h"
#include "platform/input/input.h"
#include "support/world_fixture.h"

using uv::Vec2;
using uv::input::ActionType;
using uv::input::GamepadStick;
using uv::input::Key;

namespace {

// Compares the action map asset with the tables below, then drives it with injected keys, buttons
// and sticks. Most tests follow one path: enable a map, inject input, run frames so that it is
// processed, and read the action's value or the phases its callbacks recorded. Maps start
// disabled, so a test that skips Enable sees no actions. The last test reaches the same mapping
// through the game manager's template instead of creating one itself.
struct ActionRow {
    const char* name;
    ActionType type;
    const char* control;
};

// Short names that keep the two tables below readable.
constexpr ActionType V = ActionType::Value, B = ActionType::Button, P = ActionType::PassThrough;

// The order matters: ExpectMap compares row by row, so an action moved within the asset fails just
// like a renamed one.
const std::vector<ActionRow> kPlayerActions = {
    {"TrackedDeviceOrientation", P, "Quaternion"}, {"TrackedDevicePosition", P, "Vector3"},
    {"RightClick", P, "Button"}, {"MiddleClick", P, "Button"}, {"ScrollWheel", P, "Vector2"},
    {"Cancel", B, "Button"}, {"Submit", B, "Button"}, {"Navigate", P, "Vector2"}, {"Click", P, "Button"},
    {"Point", P, "Vector2"}, {"Movement", V, "Vector2"}, {"Attack", B, "Button"}, {"Mine", B, "Button"},
    {"Dash", B, "Button"}, {"SwapWeapons", B, "Button"}, {"Menu", B, "Button"}, {"Pause", B, "Button"},
    {"Use", B, "Button"}, {"Ulti", B, "Button"},
};
// Many names also occur in the player map, but these are separate actions, and Pause and Menu
// stand near the front here.
const std::vector<ActionRow> kUiActions = {
    {"TrackedDeviceOrientation", P, "Quaternion"}, {"Pause", B, "Button"}, {"Menu", B, "Button"},
    {"TrackedDevicePosition", P, "Vector3"}, {"RightClick", P, "Button"}, {"MiddleClick", P, "Button"},
    {"ScrollWheel", P, "Vector2"}, {"Cancel", B, "Button"}, {"Submit", B, "Button"},
    {"Navigate", P, "Vector2"}, {"Click", P, "Button"}, {"Point", P, "Vector2"},
};

class InputMappingTest : public WorldTest {
protected:
    InputMappingTest() { mapping = std::make_unique<InputMapping>(*world); }
    // Releases the mapping while the world it was built on still exists, since the base fixture is
    // torn down after this body.
    ~InputMappingTest() override { mapping.reset(); }

    std::unique_ptr<InputMapping> mapping;
};

void ExpectMap(const uv::input::ActionMap& map, const std::vector<ActionRow>& rows)
{
    // A fatal check, because the loop indexes the map's actions by the table's length. It ends
    // this helper only, and the calling test goes on.
    ASSERT_EQ(map.Actions().size(), rows.size()) << map.Name();
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& a = *map.Actions()[i];
        EXPECT_EQ(a.Name(), rows[i].name) << map.Name() << " #" << i;
        EXPECT_EQ(a.Type(), rows[i].type) << rows[i].name;
        EXPECT_EQ(a.ExpectedControlType(), rows[i].control) << rows[i].name;
    }
}

}  // namespace

TEST_F(InputMappingTest, AssetHoldsBothMapsTheirActionsBindingsAndSchemes)
{
    auto p = mapping->Player();
    auto u = mapping->UI();
    ExpectMap(p.Get(), kPlayerActions);
    ExpectMap(u.Get(), kUiActions);
    EXPECT_EQ(p.Get().Bindings().size(), 65u);
    EXPECT_EQ(u.Get().Bindings().size(), 43u);

    // The accessors hand out the actions of their own map.
    EXPECT_EQ(&p.Movement(), p.Get().FindAction("Movement"));
    EXPECT_EQ(&u.Cancel(), u.Get().FindAction("Cancel"));
    // Both maps have an action called Cancel, so a lookup that ignored the map would hand out the
    // same object twice.
    EXPECT_NE(&p.Cancel(), &u.Cancel());

    // Only Attack has an interaction; Movement and Attack check the initial state.
    for (const auto& a : p.Get().Actions()) {
        bool isAttack = a->Name() == "Attack";
        // Compares two truth values, so it fails both when Attack lacks the hold and when another
        // action has one.
        EXPECT_EQ(a->GetInteraction().kind == uv::input::Interaction::Kind::Hold, isAttack) << a->Name();
        EXPECT_EQ(a->WantsInitialStateCheck(), isAttack || a->Name() == "Movement") << a->Name();
    }
    EXPECT_FLOAT_EQ(p.Attack().GetInteraction().duration, 0.05f);
    EXPECT_FLOAT_EQ(p.Attack().GetInteraction().pressPoint, 0.01f);

    // Maps start disabled.
    EXPECT_FALSE(p.enabled());
    EXPECT_FALSE(u.enabled());

    ASSERT_EQ(mapping->controlSchemes().size(), 3u);
    // The index is still -1 here because no scheme has been asked for yet. This check must stay
    // ahead of the scheme accessors, after which the indices read 0, 1 and 2.
    EXPECT_EQ(mapping->m_GamePadSchemeIndex, -1);
    EXPECT_EQ(mapping->KeyboardScheme().bindingGroup, "Keyboard");
    EXPECT_EQ(mapping->GamePadScheme().name, "GamePad");
    EXPECT_EQ(mapping->TouchScheme().bindingGroup, "Touch");
    EXPECT_EQ(mapping->m_KeyboardSchemeIndex, 0);
    EXPECT_EQ(mapping->m_GamePadSchemeIndex, 1);
    EXPECT_EQ(mapping->m_TouchSchemeIndex, 2);

    // The left stick of Movement is the gamepad binding that also carries the Touch group.
    uv::input::Binding pattern;
    pattern.path = "<Gamepad>/leftStick";
    pattern.groups = "Touch";
    // The result pairs a position in the mapping's bindings with the action that the binding
    // belongs to.
    auto [index, action] = mapping->FindBinding(pattern);
    EXPECT_EQ(action, &p.Movement());
    ASSERT_GE(index, 0);
    // The pattern asked for Touch alone, yet it finds a binding with two groups: one shared group
    // is enough.
    EXPECT_EQ(mapping->bindings()[static_cast<size_t>(index)]->groups, "GamePad;Touch");
    pattern.groups = "Keyboard";
    // The same path with a group that the binding does not carry finds nothing, which is reported
    // as index -1.
    EXPECT_EQ(mapping->FindBinding(pattern).first, -1);
}

TEST_F(InputMappingTest, AnAssetWithoutTheGameActionsIsAContentError)
{
    // tests/content/input/Play.json holds only some of the actions.
    std::string file;
    try {
        // Content is now read from the test folder instead of the game's own, so the name below
        // leads to the incomplete asset.
        uv::packaged::SetRoot(UV_SOURCE_DIR "/tests/content");
        InputMapping broken(*world, "input/Play");
        FAIL() << "no error";
    } catch (const uv::ContentError& e) {
        file = e.File();
    }
    // If the error carried no file name, the text would be empty and this check would fail too.
    EXPECT_NE(file.find("Play"), std::string::npos) << file;
}

TEST_F(InputMappingTest, KeysArrowsAndLeftStickAllDriveMovement)
{
    struct Case {
        const char* what;
        std::vector<Key> keys;
        Vec2 stick;
        Vec2 expected;
    };
    // One divided by the square root of two: W and D together give (1, 1), which is scaled to
    // length 1.
    const float d = 0.70710678f;
    const std::vector<Case> cases = {
        {"W", {Key::W}, {}, {0, 1}},
        {"A", {Key::A}, {}, {-1, 0}},
        {"S", {Key::S}, {}, {0, -1}},
        {"D", {Key::D}, {}, {1, 0}},
        {"W+D normalised", {Key::W, Key::D}, {}, {d, d}},
        {"up arrow", {Key::UpArrow}, {}, {0, 1}},
        {"left arrow", {Key::LeftArrow}, {}, {-1, 0}},
        {"down arrow", {Key::DownArrow}, {}, {0, -1}},
        {"right arrow", {Key::RightArrow}, {}, {1, 0}},
        {"left stick right", {}, {1, 0}, {1, 0}},
        {"left stick down", {}, {0, -1}, {0, -1}},
    };
    // The gamepad has to exist before the stick cases can move its stick.
    uv::input::InjectGamepadAdded(*world, 0);
    mapping->Player().Enable();
    auto& move = mapping->Player().Movement();
    for (const Case& c : cases) {
        for (Key k : c.keys) uv::input::InjectKey(*world, k, true);
        // Keyboard cases leave the stick at zero and skip this, so only the keys can produce their
        // value.
        if (c.stick != Vec2{}) uv::input::InjectStick(*world, GamepadStick::Left, c.stick);
        Frames(2);
        Vec2 v = move.ReadValue<Vec2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.what;
        for (Key k : c.keys) uv::input::InjectKey(*world, k, false);
        uv::input::InjectStick(*world, GamepadStick::Left, {});
        Frames(2);
        // Back to exactly zero after every case, so no leftover input can help the next one pass.
        EXPECT_EQ(move.ReadValue<Vec2>(), (Vec2{})) << c.what << " released";
    }
}

TEST_F(InputMappingTest, AttackNeedsAHoldLongerThanFiftyMilliseconds)
{
    struct Case {
        float holdSeconds;
        bool performed;
    };
    auto& attack = mapping->Player().Attack();
    std::vector<uv::input::ActionPhase> seen;
    // One handler serves all three events, so the list shows the order of the phases as well as
    // which ones occurred.
    auto add = [&seen](const uv::input::CallbackContext& c) { seen.push_back(c.phase); };
    attack.started.Add(add);
    attack.performed.Add(add);
    attack.canceled.Add(add);
    mapping->Player().Enable();
    using Ph = uv::input::ActionPhase;
    for (Case c : {Case{0.02f, false}, Case{0.1f, true}}) {
        seen.clear();
        uv::input::InjectKey(*world, Key::K, true);
        // Steps of 0.01 s are finer than the 0.05 s hold: 0.02 s is about two steps and falls
        // short, while 0.1 s is about ten and passes it.
        Seconds(c.holdSeconds, 0.01f);
        uv::input::InjectKey(*world, Key::K, false);
        Frames(2, 0.01f);
        // Canceled closes both sequences, because releasing the key ends a completed hold as well
        // as one cut short.
        std::vector<Ph> expected = c.performed ? std::vector<Ph>{Ph::Started, Ph::Performed, Ph::Canceled}
                                               : std::vector<Ph>{Ph::Started, Ph::Canceled};
        EXPECT_EQ(seen, expected) << "held " << c.holdSeconds << " s";
    }
}

TEST_F(InputMappingTest, BindingMaskKeepsOnlyTheChosenGroups)
{
    struct Case {
        const char* groups;
        bool keys;
        bool stick;
    };
    uv::input::InjectGamepadAdded(*world, 0);
    mapping->Player().Enable();
    auto& move = mapping->Player().Movement();
    // The stick answers under Touch as well as GamePad because its Movement binding carries both
    // groups.
    for (Case c : {Case{"Keyboard", true, false}, Case{"GamePad", false, true}, Case{"Touch", false, true},
                   Case{"Keyboard;Gamepad;Touch", true, true}}) {
        // The mask is replaced while the map stays enabled, so each change has to take effect
        // without enabling the map again.
        mapping->bindingMask(uv::input::BindingMask::FromGroups(c.groups));
        Frames(1);
        uv::input::InjectKey(*world, Key::D, true);
        Frames(2);
        // The value is turned into yes or no at 0.5, halfway between rest and full deflection, and
        // compared with what the row expects.
        EXPECT_EQ(move.ReadValue<Vec2>().x > 0.5f, c.keys) << c.groups << " keys";
        uv::input::InjectKey(*world, Key::D, false);
        uv::input::InjectStick(*world, GamepadStick::Left, {0, 1});
        Frames(2);
        EXPECT_EQ(move.ReadValue<Vec2>().y > 0.5f, c.stick) << c.groups << " stick";
        // The stick is centred before the next mask is set, so each row starts from rest.
        uv::input::InjectStick(*world, GamepadStick::Left, {});
        Frames(2);
    }
    EXPECT_TRUE(mapping->bindingMask().has_value());
}

TEST_F(InputMappingTest, EnablingPlayerReportsControlsAlreadyHeld)
{
    int attackPerformed = 0;
    auto p = mapping->Player();
    p.Attack().performed.Add([&](const uv::input::CallbackContext&) { ++attackPerformed; });
    // Both keys go down while the map is still disabled, so no press happens after Enable that
    // could trigger the actions.
    uv::input::InjectKey(*world, Key::W, true);
    uv::input::InjectKey(*world, Key::K, true);
    Frames(2);
    p.Enable();
    Frames(1);
    // W was pressed earlier, so this value can come only from the check of the initial state that
    // Movement asks for.
    EXPECT_EQ(p.Movement().ReadValue<Vec2>(), (Vec2{0, 1}));
    // Attack must still be held for its 0.05 s after enabling; 0.1 s covers that, and the key
    // staying down does not perform it a second time.
    Seconds(0.1f, 0.01f);
    EXPECT_EQ(attackPerformed, 1);
}

TEST_F(InputMappingTest, WithOnlyTheUiMapOnGameplayKeysDoNothingAndEastCancels)
{
    auto p = mapping->Player();
    auto u = mapping->UI();
    int gameplay = 0, cancels = 0;
    // Listening to started catches even a brief press, which performed would miss for Attack
    // because of its hold.
    for (auto* a : {&p.Attack(), &p.Mine(), &p.Dash()}) {
        a->started.Add([&gameplay](const uv::input::CallbackContext&) { ++gameplay; });
    }
    u.Cancel().started.Add([&cancels](const uv::input::CallbackContext&) { ++cancels; });
    u.Enable();
    uv::input::InjectGamepadAdded(*world, 0);
    for (Key k : {Key::K, Key::J, Key::L}) {
        uv::input::InjectKey(*world, k, true);
        Frames(1);
        uv::input::InjectKey(*world, k, false);
        Frames(1);
    }
    uv::input::InjectGamepadButton(*world, uv::input::GamepadButton::East, true);
    Frames(1);
    EXPECT_EQ(gameplay, 0);
    // The count covers the whole test, so it also shows that none of the three keys cancelled
    // anything.
    EXPECT_EQ(cancels, 1);
}

namespace {

// The persistent game manager carries the input manager, which carries the one action map.
class GameManagerInputTest : public WorldTest {};

// Nothing calls init here: the spawned template and one frame must be enough to make the input
// manager current and give it its mapping.
TEST_F(GameManagerInputTest, GameManagerAddsTheInputManagerWithItsActionMap)
{
    uv::Object* root = Spawn("templates/flow/GameManager");
    Frames(1);
    auto* input = root->GetComponent<InputManager>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(InputManager::current(), input);
    ASSERT_NE(input->PlayerInput, nullptr);
    EXPECT_NE(root->GetComponent<UIManager>(), nullptr);
}

}  // namespace
