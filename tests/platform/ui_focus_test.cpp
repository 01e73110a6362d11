// Keyboard and gamepad focus: moves by direction over a small grid of widgets (skipping the ones
// that cannot take the focus), the first widget of a canvas, Submit on buttons, toggles and
// drop-downs, Cancel, overlays taking the focus and giving it back, a canvas spawned afresh, the
// pointer moving the focus, and the frame drawn around the focused widget.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/ui_rect.h"
#include "support/world_fixture.h"

namespace {

using uv::Vec2;
using uv::ui::MoveDirection;

class UiFocusTest : public WorldTest {
protected:
    UiFocusTest() { uv::render::SetHeadlessScreenSize({960, 540}); }

    /// An overlay canvas without a scaler: one canvas unit per screen pixel.
    uv::Object* MakeCanvas(const char* name = "Canvas", int sortOrder = 0)
    {
        uv::Object* root = world->CreateObject(name);
        root->AddComponent<uv::Canvas>()->sortOrder = sortOrder;
        return root;
    }
    /// A widget of type W with an image, centred at `at` (canvas units from the middle, y up).
    template <class W>
    W* Add(uv::Object* parent, const char* name, Vec2 at, Vec2 size = {120, 60})
    {
        uv::Object* o = AddUiRect(*world, parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        o->AddComponent<uv::Image>();
        return o->AddComponent<W>();
    }
    std::string FocusName()
    {
        uv::Selectable* s = uv::ui::Focused(*world);
        return s != nullptr ? s->GetObject().Name() : "none";
    }
    void Move(MoveDirection d)
    {
        uv::ui::Navigate(*world, d);
        Frames(1);
    }
};

/// Three rows of three: E cannot be used, F is switched off, H is a toggle and I a drop-down.
///   A B C
///   D E F
///   G H I   (the bottom row sits a little lower, so that nothing ties)
class UiFocusGridTest : public UiFocusTest {
protected:
    UiFocusGridTest()
    {
        root = MakeCanvas();
        const char* names[] = {"A", "B", "C", "D", "E", "F", "G"};
        for (int i = 0; i < 7; ++i) {
            const Vec2 at{-200.0f + 200.0f * static_cast<float>(i % 3), i < 3 ? 100.0f : i < 6 ? 0.0f : -110.0f};
            widgets[names[i]] = Add<uv::Button>(root, names[i], at);
        }
        widgets["E"]->interactable = false;
        widgets["F"]->GetObject().SetActive(false);
        toggle = Add<uv::Toggle>(root, "H", {0, -110});
        dropdown = Add<uv::Dropdown>(root, "I", {200, -110});
        dropdown->options = {"one", "two", "three"};
        widgets["H"] = toggle;
        widgets["I"] = dropdown;
        Frames(1);
    }
    void FocusOn(const char* name) { ASSERT_TRUE(uv::ui::SetFocus(*world, widgets[name])) << name; }

    uv::Object* root = nullptr;
    std::map<std::string, uv::Selectable*> widgets;
    uv::Toggle* toggle = nullptr;
    uv::Dropdown* dropdown = nullptr;
};

TEST_F(UiFocusGridTest, MovesGoToTheNearestUsableWidgetAhead)
{
    EXPECT_EQ(FocusName(), "A") << "a canvas starts with its first widget in tree order";
    struct Row {
        const char* from;
        MoveDirection direction;
        const char* to;
    };
    const Row rows[] = {
        {"A", MoveDirection::Right, "B"},
        {"B", MoveDirection::Right, "C"},
        {"C", MoveDirection::Right, "C"},  // nothing ahead: the focus stays
        {"A", MoveDirection::Up, "A"},
        {"A", MoveDirection::Down, "D"},
        {"B", MoveDirection::Down, "H"},  // past E, which cannot be used
        {"C", MoveDirection::Down, "I"},  // past F, which is switched off
        {"D", MoveDirection::Right, "B"},  // E and F skipped; B is nearer ahead than C or I
        {"G", MoveDirection::Up, "D"},
        {"H", MoveDirection::Left, "G"},
        {"H", MoveDirection::Right, "I"},
        {"I", MoveDirection::Up, "C"},
        {"I", MoveDirection::Left, "H"},
    };
    for (const Row& r : rows) {
        FocusOn(r.from);
        Move(r.direction);
        EXPECT_EQ(FocusName(), r.to) << r.from << " moved " << static_cast<int>(r.direction);
    }

    widgets["E"]->interactable = true;
    FocusOn("D");
    Move(MoveDirection::Right);
    EXPECT_EQ(FocusName(), "E") << "a widget that can be used again is a candidate again";
    EXPECT_FALSE(uv::ui::SetFocus(*world, widgets["F"])) << "a switched-off widget cannot take the focus";
}

TEST_F(UiFocusGridTest, TheFocusedWidgetGoingAwayHandsTheFocusToTheFirst)
{
    FocusOn("C");
    widgets["C"]->interactable = false;
    Frames(1);
    EXPECT_EQ(FocusName(), "A");
    auto* nav = root->AddComponent<uv::CanvasNavigation>();
    nav->firstSelected = widgets["G"];
    FocusOn("B");
    widgets["B"]->GetObject().SetActive(false);
    EXPECT_EQ(FocusName(), "G") << "the canvas's first selected widget";
}

TEST_F(UiFocusGridTest, SubmitWorksTheFocusedWidget)
{
    int clicks = 0;
    static_cast<uv::Button*>(widgets["A"])->onClick.AddListener([&clicks] { ++clicks; });
    std::vector<bool> flips;
    toggle->onValueChanged.AddListener([&flips](bool on) { flips.push_back(on); });
    std::vector<int> picks;
    dropdown->onValueChanged.AddListener([&picks](int i) { picks.push_back(i); });

    uv::ui::Submit(*world);
    Frames(1);
    EXPECT_EQ(clicks, 1) << "Submit clicks a button";

    FocusOn("H");
    uv::ui::Submit(*world);
    uv::ui::Submit(*world);
    uv::ui::Submit(*world);
    Frames(1);
    EXPECT_EQ(flips, (std::vector<bool>{true, false, true})) << "each Submit flips the toggle";

    FocusOn("I");
    uv::ui::Submit(*world);
    Frames(1);
    ASSERT_TRUE(dropdown->IsExpanded()) << "Submit opens a drop-down";
    ASSERT_EQ(dropdown->ItemButtons().size(), 3u);
    EXPECT_EQ(uv::ui::Focused(*world), dropdown->ItemButtons()[0].Get()) << "the chosen option has the focus";
    Move(MoveDirection::Left);
    EXPECT_EQ(uv::ui::Focused(*world), dropdown->ItemButtons()[0].Get()) << "only the options are candidates";
    Move(MoveDirection::Down);
    Move(MoveDirection::Down);
    Move(MoveDirection::Down);
    EXPECT_EQ(uv::ui::Focused(*world), dropdown->ItemButtons()[2].Get()) << "the last option stops the focus";
    uv::ui::Submit(*world);
    Frames(1);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(picks, (std::vector<int>{2}));
    EXPECT_EQ(FocusName(), "I") << "the focus comes back to the drop-down";
    EXPECT_EQ(clicks, 1) << "nothing else was clicked";
}

TEST_F(UiFocusGridTest, CancelClosesAnOpenListFirstThenRunsTheCanvasHook)
{
    int cancels = 0;
    uv::ui::Cancel(*world);
    Frames(1);
    EXPECT_EQ(FocusName(), "A") << "a canvas without a hook ignores Cancel";

    root->AddComponent<uv::CanvasNavigation>()->onCancel.AddListener([&cancels] { ++cancels; });
    FocusOn("I");
    uv::ui::Submit(*world);
    Frames(1);
    ASSERT_TRUE(dropdown->IsExpanded());
    Move(MoveDirection::Down);
    uv::ui::Cancel(*world);
    Frames(1);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 0) << "Cancel chooses nothing";
    EXPECT_EQ(cancels, 0) << "the first Cancel only closed the list";
    EXPECT_EQ(FocusName(), "I");

    uv::ui::Cancel(*world);
    Frames(1);
    EXPECT_EQ(cancels, 1);
}

TEST_F(UiFocusGridTest, APointerPressMovesTheFocusAndAPointerOpenedListTakesIt)
{
    // Screen pixels: the canvas's middle is (480, 270), y down.
    uv::ui::PointerDown(*world, uv::kMousePointerId, {680, 170});
    uv::ui::PointerUp(*world, uv::kMousePointerId, {680, 170});
    Frames(1);
    EXPECT_EQ(FocusName(), "C");
    uv::ui::PointerDown(*world, uv::kMousePointerId, {680, 270});  // F: switched off, nothing there
    uv::ui::PointerUp(*world, uv::kMousePointerId, {680, 270});
    Frames(1);
    EXPECT_EQ(FocusName(), "C");
    uv::ui::PointerDown(*world, uv::kMousePointerId, {680, 380});
    uv::ui::PointerUp(*world, uv::kMousePointerId, {680, 380});
    Frames(1);
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(uv::ui::Focused(*world), dropdown->ItemButtons()[0].Get());
    uv::ui::Cancel(*world);
    Frames(1);
    EXPECT_EQ(FocusName(), "I");
}

// A screen closed and opened again (the store, the storage) starts on its first widget; one only
// covered by another gets back what it had.
TEST_F(UiFocusTest, AClosedCanvasOpensAgainOnItsFirstWidget)
{
    uv::Object* base = MakeCanvas("Base", 0);
    Add<uv::Button>(base, "B1", {0, 0});
    uv::Object* screen = MakeCanvas("Screen", 5);
    Add<uv::Button>(screen, "First", {-100, 0});
    auto* close = Add<uv::Button>(screen, "Close", {100, 0});
    Frames(1);
    ASSERT_TRUE(uv::ui::SetFocus(*world, close));
    screen->SetActive(false);
    Frames(1);
    EXPECT_EQ(FocusName(), "B1");
    screen->SetActive(true);
    Frames(1);
    EXPECT_EQ(FocusName(), "First") << "not the Close button it was left by";
}

TEST_F(UiFocusTest, OverlaysTakeTheFocusAndGiveItBack)
{
    uv::Object* main = MakeCanvas("Main", 0);
    Add<uv::Button>(main, "M1", {-100, 0});
    auto* m2 = Add<uv::Button>(main, "M2", {100, 0});
    Frames(1);
    ASSERT_TRUE(uv::ui::SetFocus(*world, m2));

    uv::Object* dead = MakeCanvas("Dead", 5);
    Add<uv::Button>(dead, "Greyed", {0, 0})->interactable = false;
    Frames(1);
    EXPECT_EQ(uv::ui::FocusCanvas(*world), main->GetComponent<uv::Canvas>()) << "nothing usable on top: the focus stays";
    EXPECT_EQ(FocusName(), "M2");

    uv::Object* overlay = MakeCanvas("Overlay", 10);
    auto* no = Add<uv::Button>(overlay, "No", {-100, 0});
    Add<uv::Button>(overlay, "Yes", {100, 0});
    Frames(1);
    EXPECT_EQ(uv::ui::FocusCanvas(*world), overlay->GetComponent<uv::Canvas>());
    EXPECT_EQ(FocusName(), "No");
    EXPECT_FALSE(uv::ui::SetFocus(*world, m2)) << "a canvas under the focus canvas is out of reach";
    EXPECT_TRUE(uv::ui::SetFocus(*world, no));

    world->Destroy(overlay);
    Frames(1);
    EXPECT_EQ(FocusName(), "M2") << "the main canvas gets back what it had";

    // Spawned afresh in the frame the old copy goes: the new copy starts with its first widget.
    world->Destroy(main);
    uv::Object* again = MakeCanvas("Main", 0);
    Add<uv::Button>(again, "M1", {-100, 0});
    Add<uv::Button>(again, "M2", {100, 0});
    EXPECT_EQ(uv::ui::FocusCanvas(*world), again->GetComponent<uv::Canvas>());
    EXPECT_EQ(FocusName(), "M1");
    Frames(1);
    EXPECT_EQ(uv::ui::Focused(*world)->GetObject().Parent(), again);

    world->Destroy(again);
    world->Destroy(dead);
    Frames(1);
    EXPECT_EQ(uv::ui::FocusCanvas(*world), nullptr);
    EXPECT_EQ(FocusName(), "none");
    uv::ui::Navigate(*world, MoveDirection::Down);
    uv::ui::Submit(*world);
    uv::ui::Cancel(*world);
    Frames(1);  // inputs with no canvas to take them are dropped
    EXPECT_EQ(FocusName(), "none");
}

TEST_F(UiFocusTest, TheFocusedWidgetIsFramed)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    uv::render::AttachRenderer(renderer);
    {
        uv::Object* root = MakeCanvas();
        auto* left = Add<uv::Button>(root, "Left", {-50, 0}, {60, 40});
        auto* right = Add<uv::Button>(root, "Right", {50, 0}, {60, 40});
        for (uv::Button* b : {left, right}) b->GetComponent<uv::Image>()->color = {0, 0, 0.5f, 1};
        auto draw = [&] {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            Frames(1);
            SDL_RenderFlush(renderer);
        };
        // The boxes span x 20..80 and 120..180, y 30..70; the frame lies just outside.
        auto redAt = [surface](int x, int y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
            return row[x * 4];
        };
        draw();
        EXPECT_GT(redAt(50, 28), 200) << "frame above the focused box";
        EXPECT_GT(redAt(18, 50), 200) << "frame left of the focused box";
        EXPECT_EQ(redAt(50, 50), 0) << "the box itself keeps its colour";
        EXPECT_EQ(redAt(150, 28), 0) << "no frame around the other box";
        Move(MoveDirection::Right);
        draw();
        EXPECT_EQ(redAt(50, 28), 0);
        EXPECT_GT(redAt(150, 72), 200) << "frame below the newly focused box";
    }
    world.reset();
    uv::render::AttachRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A canvas with no usable widget is passed over without a look inside: the top canvas must take the
// focus again the moment one of its widgets becomes usable, however that happens.
TEST_F(UiFocusTest, ACanvasTakesTheFocusOnceAWidgetOnItBecomesUsable)
{
    struct Case {
        const char* how;
        void (*hide)(uv::Button&);
        void (*show)(uv::Button&);
    };
    const Case cases[] = {
        {"made interactable", [](uv::Button& b) { b.SetInteractable(false); }, [](uv::Button& b) { b.SetInteractable(true); }},
        {"enabled", [](uv::Button& b) { b.SetEnabled(false); }, [](uv::Button& b) { b.SetEnabled(true); }},
        {"its object shown", [](uv::Button& b) { b.GetObject().SetActive(false); }, [](uv::Button& b) { b.GetObject().SetActive(true); }},
        {"its parent shown", [](uv::Button& b) { b.GetObject().Parent()->SetActive(false); },
         [](uv::Button& b) { b.GetObject().Parent()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        uv::Object* base = MakeCanvas("Base", 0);
        Add<uv::Button>(base, "Below", {0, 0});
        uv::Object* top = MakeCanvas("Top", 5);
        // The widget sits in a canvas nested in the top one: it still counts for the top canvas.
        uv::Object* panel = AddUiRect(*world, top, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        panel->AddComponent<uv::Canvas>();
        auto* button = Add<uv::Button>(panel, "OnTop", {0, 0});
        Frames(1);
        EXPECT_EQ(FocusName(), "OnTop");
        c.hide(*button);
        Frames(1);
        EXPECT_EQ(FocusName(), "Below");
        c.show(*button);
        Frames(1);
        EXPECT_EQ(FocusName(), "OnTop");
        world->Destroy(top);
        world->Destroy(base);
        Frames(1);
        EXPECT_EQ(FocusName(), "none");
    }
}

TEST_F(UiFocusTest, AWidgetMovedToAnotherCanvasTakesItsFocusAlong)
{
    uv::Object* base = MakeCanvas("Base", 0);
    auto* below = Add<uv::Button>(base, "Below", {0, 0});
    uv::Object* top = MakeCanvas("Top", 5);
    auto* moved = Add<uv::Button>(base, "Moved", {100, 0});
    Frames(1);
    EXPECT_TRUE(uv::ui::SetFocus(*world, below));
    EXPECT_EQ(uv::ui::FocusCanvas(*world), base->GetComponent<uv::Canvas>());
    moved->GetObject().SetParent(top, false);
    Frames(1);
    EXPECT_EQ(uv::ui::FocusCanvas(*world), top->GetComponent<uv::Canvas>());
    EXPECT_EQ(FocusName(), "Moved");
}

}  // namespace
