// The interface: rect layout under different screens, screen points to local points, fill
// amounts, visible characters, buttons, toggles and drop-downs driven by pointers, hover and drag
// across widgets, the canvas templates (the shipped one and broken ones) and what reaches the
// screen through a software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/registry.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/test_folder.h"
#include "support/ui_rect.h"
#include "support/world_fixture.h"

namespace {

using uv::Vec2;

/// Writes down every pointer call it receives ("A:enter") and the authored calls made to it.
class UiProbe : public uv::Component,
                public uv::PointerDownHandler,
                public uv::PointerUpHandler,
                public uv::PointerClickHandler,
                public uv::PointerEnterHandler,
                public uv::PointerExitHandler,
                public uv::InitializePotentialDragHandler,
                public uv::BeginDragHandler,
                public uv::DragHandler,
                public uv::EndDragHandler,
                public uv::DropHandler {
public:
    // Shared by several probes in a test, so the order of calls across widgets can be checked in
    // one list. It stays null where a test looks at authored calls alone, and Note then writes
    // nothing.
    std::vector<std::string>* log = nullptr;
    bool dragFromFirstPixel = false;
    // Calls made through the registered operations go here, apart from the pointer log and without
    // the object's name.
    std::vector<std::string> calls;

    // Gives the three methods the names under which hook data can call them. They differ in what
    // they accept, a bool, an int and nothing, so that passing on a hook's value can be tested for
    // each kind.
    static void operations(uv::Operations<UiProbe>& ops)
    {
        ops.Add("Flag", &UiProbe::Flag);
        ops.Add("Pick", &UiProbe::Pick);
        ops.Add("Hit", &UiProbe::Hit);
    }
    void Flag(bool on) { calls.push_back(on ? "Flag true" : "Flag false"); }
    void Pick(int i) { calls.push_back("Pick " + std::to_string(i)); }
    void Hit() { calls.push_back("Hit"); }

    void OnPointerDown(uv::PointerEvent&) override { Note("down"); }
    void OnPointerUp(uv::PointerEvent&) override { Note("up"); }
    void OnPointerClick(uv::PointerEvent&) override { Note("click"); }
    void OnPointerEnter(uv::PointerEvent&) override { Note("enter"); }
    void OnPointerExit(uv::PointerEvent&) override { Note("exit"); }
    void OnInitializePotentialDrag(uv::PointerEvent& e) override
    {
        Note("potentialDrag");
        // Clearing the flag in this early call is what lets a drag begin after the smallest move.
        // It works because the call arrives at the press, before there is a drag to begin.
        if (dragFromFirstPixel) e.useDragThreshold = false;
    }
    void OnBeginDrag(uv::PointerEvent&) override { Note("beginDrag"); }
    void OnDrag(uv::PointerEvent&) override { Note("drag"); }
    void OnEndDrag(uv::PointerEvent&) override { Note("endDrag"); }
    void OnDrop(uv::PointerEvent&) override { Note("drop"); }

private:
    // Puts the object's name before the call's name, so that "A:up" and "B:drop" can be told apart
    // in a shared log. The pointer handlers above go through here and so do nothing when no log is
    // set.
    void Note(const char* what)
    {
        if (log != nullptr) log->push_back(GetObject().Name() + ":" + what);
    }
};
// Makes the type known under its name, which the hook test relies on when its data says
// "component": "UiProbe".
UV_REGISTER_COMPONENT(UiProbe);

// Fixture for the widget tests. The headless screen size outlives a single test, so it is set to
// 960 x 540 both on the way in and on the way out: tests that switch to another size, such as the
// portrait one, then leave nothing behind for the next.
class UiTest : public WorldTest {
protected:
    UiTest() { uv::render::SetHeadlessScreenSize({960, 540}); }
    ~UiTest() override { uv::render::SetHeadlessScreenSize({960, 540}); }

    /// An overlay canvas whose scaler was made for 960 x 540 and blends width and height.
    uv::Object* MakeCanvas(int sortOrder = 0, const char* name = "Canvas")
    {
        uv::Object* root = world->CreateObject(name);
        root->AddComponent<uv::Canvas>()->sortOrder = sortOrder;
        auto* scaler = root->AddComponent<uv::CanvasScaler>();
        scaler->referenceResolution = {960, 540};
        // At a weight of 0.5 the scale is the geometric mean of the width and height ratios. On
        // the fixture's 960 x 540 screen both are 1, so one canvas unit is one pixel, and the
        // pixel positions in the pointer tests rest on that.
        scaler->matchWidthOrHeight = 0.5f;
        return root;
    }
    // Anchors are fractions of the parent, the position runs from the anchors to the pivot, and
    // the size is added to the span between the anchors. With anchors 0 to 1, a size of -40
    // therefore means 40 less than the parent. Canvas y goes up while screen y goes down.
    uv::Object* AddRect(uv::Object* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                        Vec2 size)
    {
        return AddUiRect(*world, parent, name, anchorMin, anchorMax, pivot, position, size);
    }
    /// A centred widget with an image that pointers hit.
    uv::Object* AddBox(uv::Object* parent, const char* name, Vec2 position, Vec2 size)
    {
        // With the anchors and the pivot in the middle, positions count from the parent's centre:
        // {0, 0} directly under a 960 x 540 canvas is screen (480, 270), and {-100, 0} is (380,
        // 270).
        uv::Object* o = AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        // The image is what a raycast finds. A bare rectangle would let pointers through.
        o->AddComponent<uv::Image>();
        return o;
    }
    // Press and release both come before the one frame that is run, so a click must survive
    // happening within a single frame. Callers can check the results as soon as this returns.
    void Tap(Vec2 at, int pointer = uv::kMousePointerId)
    {
        uv::ui::PointerDown(*world, pointer, at);
        uv::ui::PointerUp(*world, pointer, at);
        Frames(1);
    }
};

/// x, y of the top-left corner, width and height, in screen pixels.
struct ScreenBox {
    float x, y, w, h;
};

// Turns the four screen corners into a top-left box. The height is bottom minus top because screen
// y grows downwards. The subtraction assumes a rectangle that is not rotated.
ScreenBox BoxOf(const uv::Object* o)
{
    auto corners = o->GetComponent<uv::RectTransform>()->ScreenCorners();
    // A rectangle without screen corners gives a box with a negative size, which matches none of
    // the expected boxes, so the comparison fails instead of reading an empty optional.
    if (!corners) return {-1, -1, -1, -1};
    const auto& c = *corners;  // bottom-left, top-left, top-right, bottom-right
    return {c[1].x, c[1].y, c[2].x - c[1].x, c[0].y - c[1].y};
}

// Allows a thousandth of a pixel for float rounding. The text in what names the widget and the
// screen, since the same checks run for several of both.
void ExpectBox(const ScreenBox& got, const ScreenBox& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.w, want.w, 1e-3) << what;
    EXPECT_NEAR(got.h, want.h, 1e-3) << what;
}

// ---- Layout ----

TEST_F(UiTest, LayoutAnchorsFollowTheScreen)
{
    uv::Object* canvas = MakeCanvas();
    // Stretched over the whole canvas and 40 smaller both ways, which leaves a margin of 20 on
    // each side: 920 x 500 at (20, 20) on the reference screen.
    uv::Object* panel = AddRect(canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    // Tied to the bottom-right corner by anchor and pivot. On the reference screen its right edge
    // is at 960 - 10 = 950 and its bottom at 540 - 10 = 530, so the top-left corner is (850, 480).
    uv::Object* corner = AddRect(canvas, "Corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50});
    // A child of the panel, not of the canvas, so it shows that anchors follow the parent: its top
    // is the panel's 20 plus 10, which is 30.
    uv::Object* header = AddRect(panel, "Header", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {200, 30});

    struct Case {
        uv::PixelSize screen;
        float scale;
        ScreenBox panel, corner, header;
    };
    // The boxes are in screen pixels, so at scale 2 the offsets double too: the corner widget ends
    // 20 pixels from the right edge, at 1900, and starts at 1900 - 200 = 1700. In portrait the
    // ratios are 540/960 = 0.5625 and 960/540 = 1.78, whose product is 1.
    const Case cases[] = {
        {{960, 540}, 1, {20, 20, 920, 500}, {850, 480, 100, 50}, {380, 30, 200, 30}},
        {{1920, 1080}, 2, {40, 40, 1840, 1000}, {1700, 960, 200, 100}, {760, 60, 400, 60}},
        // A phone in portrait: the width and height ratios cancel out.
        {{540, 960}, 1, {20, 20, 500, 920}, {430, 900, 100, 50}, {170, 30, 200, 30}},
    };
    for (const Case& c : cases) {
        // The size changes after the widgets were made and no frame is run before the checks, so
        // the layout has to be worked out from the current screen when it is asked for.
        uv::render::SetHeadlessScreenSize(c.screen);
        const std::string at = std::to_string(c.screen.w) + "x" + std::to_string(c.screen.h);
        EXPECT_NEAR(canvas->GetComponent<uv::Canvas>()->ScaleFactor(), c.scale, 1e-4) << at;
        ExpectBox(BoxOf(panel), c.panel, "panel at " + at);
        ExpectBox(BoxOf(corner), c.corner, "corner at " + at);
        ExpectBox(BoxOf(header), c.header, "header at " + at);
    }
}

// Needs no world: ScaleFor is worked out from the scaler's own fields and the screen size passed
// in.
TEST(UiScaler, ScaleModes)
{
    struct Case {
        uv::CanvasScaleMode mode;
        uv::ScreenMatchMode match;
        float weight;
        uv::PixelSize screen;
        float expected;
    };
    using M = uv::ScreenMatchMode;
    // A 1920 x 540 screen is twice the reference width and exactly its height, so the ratios are 2
    // and 1. Weight 0 takes the width, weight 1 the height, and 0.5 gives the square root of 2 x
    // 1, not the average 1.5. Expand takes the smaller ratio and Shrink the larger, whatever the
    // weight. An empty screen gives 1, not 0, so that later divisions stay possible.
    const Case cases[] = {
        {uv::CanvasScaleMode::ScaleWithScreenSize, M::MatchWidthOrHeight, 0, {1920, 540}, 2},
        {uv::CanvasScaleMode::ScaleWithScreenSize, M::MatchWidthOrHeight, 1, {1920, 540}, 1},
        {uv::CanvasScaleMode::ScaleWithScreenSize, M::MatchWidthOrHeight, 0.5f, {1920, 540}, std::sqrt(2.0f)},
        {uv::CanvasScaleMode::ScaleWithScreenSize, M::Expand, 0.5f, {1920, 540}, 1},
        {uv::CanvasScaleMode::ScaleWithScreenSize, M::Shrink, 0.5f, {1920, 540}, 2},
        {uv::CanvasScaleMode::ScaleWithScreenSize, M::MatchWidthOrHeight, 0.5f, {0, 0}, 1},
        {uv::CanvasScaleMode::ConstantPixelSize, M::MatchWidthOrHeight, 0.5f, {1920, 540}, 3},
    };
    for (const Case& c : cases) {
        uv::CanvasScaler s;
        s.uiScaleMode = c.mode;
        s.screenMatchMode = c.match;
        s.matchWidthOrHeight = c.weight;
        s.referenceResolution = {960, 540};
        // Set in every case but expected in just the constant mode's result. A scaler that mixed
        // it into the screen-size modes would miss their expected values.
        s.scaleFactor = 3;
        EXPECT_NEAR(s.ScaleFor(c.screen), c.expected, 1e-4)
            << "mode " << static_cast<int>(c.mode) << " match " << static_cast<int>(c.match) << " weight " << c.weight;
    }
}

TEST_F(UiTest, LayoutScreenPointToLocal)
{
    uv::render::SetHeadlessScreenSize({1920, 1080});  // two screen pixels per canvas unit
    uv::Object* canvas = MakeCanvas();
    canvas->AddComponent<uv::RectTransform>();  // the root's own rectangle is the whole canvas
    // Pivot at canvas (480, 270): screen (960, 540).
    uv::Object* pad = AddRect(canvas, "Pad", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    uv::Object* turned = AddRect(canvas, "Turned", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // A quarter turn counter-clockwise: the local x axis now points up the screen and the local y
    // axis points left. A swapped sign would show up in the two cases that move 20 pixels.
    turned->SetLocalRotation(90);
    // The anchor is the pad's lower-left corner, 100 units left of and below its pivot, so adding
    // (10, 20) gives the local point named here.
    uv::Object* inner = AddRect(pad, "Inner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50});  // pivot at pad-local (-90, -80)
    // Scaling the parent after the child was added must move the child too. The inner pivot's -90
    // becomes -90 x 2 for the pad's scale x 2 for the canvas, which is 360 pixels to the left, and
    // its -80 becomes 320 pixels down.
    pad->SetLocalScale({2, 2});
    struct Case {
        const uv::Object* rect;
        Vec2 screen;
        Vec2 local;
    };
    // Screen distances are divided by the canvas scale and then by the scales of the parents, with
    // y flipped. For the pad, (980, 500) is 20 pixels right and 40 up, so 10 and 20 canvas units,
    // and its own scale of 2 leaves (5, 10). For the inner widget 4 pixels make one unit, hence
    // the step from 360 to 356.
    const Case cases[] = {
        {canvas, {0, 1080}, {0, 0}},     // the canvas's bottom-left corner
        {canvas, {960, 540}, {480, 270}},
        {turned, {960, 540}, {0, 0}},
        {turned, {960, 520}, {10, 0}},   // 20 pixels up the screen: along the turned x axis
        {turned, {980, 540}, {0, -10}},  // 20 pixels right: against its y axis
        {pad, {980, 500}, {5, 10}},      // the pad's own scale of 2 halves the units
        {inner, {960 - 360, 540 + 320}, {0, 0}},
        {inner, {960 - 356, 540 + 316}, {1, 1}},
    };
    for (const Case& c : cases) {
        auto local = uv::ui::ScreenPointToLocal(*c.rect->GetComponent<uv::RectTransform>(), c.screen);
        // Stops the test here, since the lines below read the optional's value.
        ASSERT_TRUE(local.has_value()) << c.rect->Name();
        EXPECT_NEAR(local->x, c.local.x, 1e-3) << c.rect->Name() << " at " << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(local->y, c.local.y, 1e-3) << c.rect->Name() << " at " << c.screen.x << "," << c.screen.y;
    }

    // Moving a widget to a screen point puts its pivot there, whatever its parents do.
    auto* innerRect = inner->GetComponent<uv::RectTransform>();
    // The inner widget still sits under the pad's scale of 2 and the canvas scale of 2, so the
    // setter has to undo both to find the matching local position. Reading the position back
    // checks the two directions against each other.
    ASSERT_TRUE(innerRect->SetScreenPosition({1000, 300}));
    auto pos = innerRect->ScreenPosition();
    ASSERT_TRUE(pos.has_value());
    EXPECT_NEAR(pos->x, 1000, 1e-2);
    EXPECT_NEAR(pos->y, 300, 1e-2);

    // A rectangle outside any canvas has no local point; a scale of 0 cannot be inverted.
    uv::Object* loose = world->CreateObject("Loose");
    EXPECT_FALSE(uv::ui::ScreenPointToLocal(*loose->AddComponent<uv::RectTransform>(), {1, 1}).has_value());
    // With no width left, a whole line of local points falls on the same screen point, so there is
    // no single answer to give.
    pad->SetLocalScale({0, 1});
    EXPECT_FALSE(uv::ui::ScreenPointToLocal(*pad->GetComponent<uv::RectTransform>(), {1, 1}).has_value());
}

// ---- Images ----

float TriangleArea(Vec2 a, Vec2 b, Vec2 c) { return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f; }

// Tells whether p lies in one of the mesh's triangles, taken three vertices at a time. The
// triangles that p makes with the three edges add up to the whole area when p is inside or on an
// edge, and to more when it is outside. Winding does not matter because the areas are absolute.
// Triangles without area are skipped, since a point on their line could pass the sum.
bool Covers(const std::vector<uv::UiVertex>& mesh, Vec2 p)
{
    for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
        const Vec2 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
        const float whole = TriangleArea(a, b, c);
        if (whole > 0 && std::fabs(TriangleArea(p, b, c) + TriangleArea(a, p, c) + TriangleArea(a, b, p) - whole) < 1e-2f)
            return true;
    }
    return false;
}

TEST(UiImage, FillAmount)
{
    using FM = uv::FillMethod;
    using FO = uv::FillOrigin;
    // One way of filling and what it should cover. A point of {-1, -1} means there is nothing to
    // check: an empty fill has no inside, and a full one has no outside.
    struct Case {
        uv::ImageType type;
        FM method;
        FO origin;
        bool clockwise;
        float amount;
        float area;       // fraction of the rectangle covered
        Vec2 inside;      // fractions of the rectangle from its lower-left corner
        Vec2 outside;
    };
    const auto F = uv::ImageType::Filled;
    // Radial fills start at the origin side and sweep about the centre. From the top, a clockwise
    // quarter covers the upper right and a counter-clockwise one the upper left. From the left, a
    // clockwise 0.875 goes over the top and round, and the eighth left open lies just below the
    // left side, where (0.1, 0.4) is. The Simple image covers everything although its amount is
    // 0.25.
    const Case cases[] = {
        {F, FM::Horizontal, FO::Left, true, 0.25f, 0.25f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {F, FM::Horizontal, FO::Right, true, 0.25f, 0.25f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {F, FM::Vertical, FO::Bottom, true, 0.6f, 0.6f, {0.5f, 0.5f}, {0.5f, 0.7f}},
        {F, FM::Vertical, FO::Top, true, 0.6f, 0.6f, {0.5f, 0.5f}, {0.5f, 0.3f}},
        {F, FM::Radial360, FO::Top, true, 0.25f, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {F, FM::Radial360, FO::Top, false, 0.25f, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},
        {F, FM::Radial360, FO::Bottom, true, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {F, FM::Radial360, FO::Right, false, 0.125f, 0.125f, {0.9f, 0.6f}, {0.9f, 0.4f}},
        {F, FM::Radial360, FO::Left, true, 0.875f, 0.875f, {0.25f, 0.25f}, {0.1f, 0.4f}},
        {F, FM::Radial360, FO::Top, true, 0, 0, {-1, -1}, {0.5f, 0.5f}},
        {F, FM::Radial360, FO::Top, true, 1, 1, {0.1f, 0.1f}, {-1, -1}},
        {uv::ImageType::Simple, FM::Horizontal, FO::Left, true, 0.25f, 1, {0.9f, 0.9f}, {-1, -1}},
    };
    // A wide rectangle about a pivot that is not its centre: fills work in its own proportions.
    const uv::UiRect rect{{-50, -10}, {200, 50}};
    for (const Case& c : cases) {
        uv::Image image;
        image.type = c.type;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        // Called on an image that belongs to no object: the mesh depends on the image's fields and
        // the rectangle passed in.
        const auto mesh = image.Mesh(rect);
        // The loop below reads vertices in threes without further checks, so a mesh that is not
        // whole triangles must end the test first.
        ASSERT_EQ(mesh.size() % 3, 0u);
        float area = 0;
        // Absolute areas are added up, so overlapping triangles would count twice and push the
        // total over the expected fraction. The point checks alone would not notice that.
        for (size_t i = 0; i < mesh.size(); i += 3) area += TriangleArea(mesh[i].position, mesh[i + 1].position, mesh[i + 2].position);
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                 std::to_string(static_cast<int>(c.origin)) + " amount " + std::to_string(c.amount);
        EXPECT_NEAR(area / (rect.size.x * rect.size.y), c.area, 1e-3) << what;
        // Maps fractions to the rectangle's own coordinates. For example {0.1, 0.5} becomes (-50 +
        // 20, -10 + 25) = (-30, 15).
        auto at = [&rect](Vec2 f) { return Vec2{rect.min.x + f.x * rect.size.x, rect.min.y + f.y * rect.size.y}; };
        if (c.inside.x >= 0) {
            EXPECT_TRUE(Covers(mesh, at(c.inside))) << what;
        }
        if (c.outside.x >= 0) {
            EXPECT_FALSE(Covers(mesh, at(c.outside))) << what;
        }
        for (const auto& v : mesh) {
            // Each corner shows the part of the sprite at the same place.
            EXPECT_NEAR(v.uv.x, (v.position.x - rect.min.x) / rect.size.x, 1e-4) << what;
            EXPECT_NEAR(v.uv.y, (v.position.y - rect.min.y) / rect.size.y, 1e-4) << what;
        }
    }

    uv::Image image;
    // The setter clamps to 0 to 1. NaN needs its own case because comparisons with it are false,
    // so a plain clamp could let it through, and here it has to end up as 0.
    const std::pair<float, float> settings[] = {{1.7f, 1}, {-1, 0}, {NAN, 0}, {0.4f, 0.4f}};
    for (const auto& [set, stored] : settings) {
        image.SetFillAmount(set);
        EXPECT_FLOAT_EQ(image.fillAmount, stored) << set;
    }
}

// ---- Labels ----

TEST(UiLabel, VisibleCharacters)
{
    struct Case {
        std::string text;
        int max;
        int count;
        std::string shown;
    };
    // Counts are in characters, not bytes: the greeting has 11 characters in 13 bytes. A limit of
    // -1 shows everything, and so does a limit beyond the end. The literals are split before "b"
    // because a hex escape takes in every hex digit that follows, and b is one.
    const Case cases[] = {
        {"h\xC3\xA9llo w\xC3\xB6rld", -1, 11, "h\xC3\xA9llo w\xC3\xB6rld"},
        {"h\xC3\xA9llo w\xC3\xB6rld", 0, 11, ""},
        {"h\xC3\xA9llo w\xC3\xB6rld", 2, 11, "h\xC3\xA9"},           // never half of "é"
        {"h\xC3\xA9llo w\xC3\xB6rld", 100, 11, "h\xC3\xA9llo w\xC3\xB6rld"},
        {"a\xF0\x9F\x98\x80" "b", 2, 3, "a\xF0\x9F\x98\x80"},       // a four-byte character
        {"a\xFF" "b", 2, 3, "a\xFF"},                              // a broken byte is one character
        {"a\xC3", 5, 2, "a\xC3"},                                  // a sequence cut at the end
        {"", 3, 0, ""},
    };
    for (const Case& c : cases) {
        uv::Label label;
        label.text = c.text;
        label.maxVisibleCharacters = c.max;
        // The count stays that of the full text whatever the limit is, so code that reveals a text
        // bit by bit can tell where the end lies.
        EXPECT_EQ(label.CharacterCount(), c.count) << c.text;
        EXPECT_EQ(label.VisibleText(), c.shown) << c.text << " with " << c.max;
    }
}

// ---- Buttons, toggles, drop-downs ----

TEST_F(UiTest, ButtonClicksOnPressAndReleaseOverIt)
{
    uv::Object* canvas = MakeCanvas();
    uv::Object* box = AddBox(canvas, "Box", {0, 0}, {200, 100});  // screen 380..580 x 220..320
    auto* button = box->AddComponent<uv::Button>();
    // Stretched over the whole box, so the presses below land on this child first. The click has
    // to find its way up to the button.
    uv::Object* caption = AddRect(box, "Caption", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    caption->AddComponent<uv::Image>();  // a child that pointers hit: the click goes up to the button
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });

    struct Case {
        bool interactable;
        Vec2 down, up;
        int pointer;
        int clicks;
    };
    const Vec2 in{480, 270}, in2{560, 300}, out{100, 100};
    // A click needs both ends over the button: sliding off loses it, and so does pressing
    // elsewhere and sliding on. Moving within the button, from (480, 270) to (560, 300), keeps it.
    // The row with the button switched off must stay last, because the checks after the loop
    // expect the disabled state it leaves.
    const Case cases[] = {
        {true, in, in, uv::kMousePointerId, 1},
        {true, in, in2, 0, 1},  // a touch that moves but stays over it
        {true, in, out, uv::kMousePointerId, 0},
        {true, out, in, uv::kMousePointerId, 0},
        {false, in, in, uv::kMousePointerId, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        button->interactable = c.interactable;
        uv::ui::PointerDown(*world, c.pointer, c.down);
        Frames(1);
        // Checked while the pointer is still held down, as the release would take the button out
        // of the pressed state. The other cases press outside or press a disabled button.
        if (c.interactable && c.down == in) {
            EXPECT_EQ(button->State(), uv::SelectionState::Pressed);
            EXPECT_EQ(box->GetComponent<uv::Image>()->Tint(), button->colors.pressed);
        }
        // The pointer is brought to the release point first, as a real one would be, so that hover
        // is up to date when the release decides about the click.
        uv::ui::PointerMove(*world, c.pointer, c.up);
        uv::ui::PointerUp(*world, c.pointer, c.up);
        Frames(1);
        EXPECT_EQ(clicks, c.clicks) << "interactable " << c.interactable << " down " << c.down.x << " up " << c.up.x;
    }
    EXPECT_EQ(button->State(), uv::SelectionState::Disabled);
    EXPECT_EQ(box->GetComponent<uv::Image>()->Tint(), button->colors.disabled);

    // A button with its right mouse button does nothing; a hidden button takes no pointers.
    button->interactable = true;
    // The last argument is the mouse button, left out in the presses above. The counter is still 0
    // from the last case, so the single check at the end covers both this press and the tap on the
    // hidden box.
    uv::ui::PointerDown(*world, uv::kMousePointerId, in, 1);
    uv::ui::PointerUp(*world, uv::kMousePointerId, in, 1);
    Frames(1);
    box->SetActive(false);
    Tap(in);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ToggleSetWithoutNotification)
{
    uv::Object* canvas = MakeCanvas();
    uv::Object* box = AddBox(canvas, "Toggle", {0, 0}, {100, 40});
    uv::Object* check = AddBox(box, "Check", {0, 0}, {20, 20});
    auto* toggle = box->AddComponent<uv::Toggle>();
    // The graphic is the image that the toggle shows when it is on and hides when it is off. Each
    // change below is checked on it as well as on the value.
    toggle->graphic = check->GetComponent<uv::Image>();
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });

    // The quiet setter must still update the check mark. It leaves out just the call to the
    // listeners.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->GetComponent<uv::Image>()->Enabled());
    EXPECT_TRUE(heard.empty());
    toggle->SetIsOn(true);  // no change, no call
    EXPECT_TRUE(heard.empty());
    toggle->SetIsOn(false);
    EXPECT_FALSE(check->GetComponent<uv::Image>()->Enabled());
    Tap({480, 270});  // the check mark is hidden: the click lands on the toggle's own image
    EXPECT_TRUE(toggle->IsOn());
    // Two entries from two real changes: false from SetIsOn(false) and true from the tap. Neither
    // the quiet setter nor setting the same value again added one.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiTest, HooksPassTheNewValueToCallsWithoutAnArgument)
{
    uv::Object* holder = world->CreateObject("Holder");
    uv::Object* target = world->CreateObject("Target");
    target->SetParent(holder, false);
    auto* probe = target->AddComponent<UiProbe>();
    // Three ways to author a call: without an argument, with a fixed one, and to an operation that
    // takes none. The first receives the value the hook is invoked with, and the second keeps its
    // own true whatever that value is.
    uv::Json authored = uv::Json::parse(R"([
        {"target": "Target", "component": "UiProbe", "operation": "Flag"},
        {"target": "Target", "component": "UiProbe", "operation": "Flag", "argument": true},
        {"target": "Target", "component": "UiProbe", "operation": "Hit"}])");
    uv::ReadContext ctx;
    ctx.file = "hook.json";
    // Targets are looked up by path from the holder, so "Target" finds the child that was put
    // under it above.
    ctx.findObject = [holder](const std::string& p) { return holder->Find(p); };
    uv::Json fields = {{"hook", authored}};
    uv::FieldReader reader(fields, "", ctx);
    uv::ValueHook<bool> hook;
    reader("hook", hook);
    // Targets named in the data are bound in this step, after reading, so it has to come before
    // the hook is invoked.
    ctx.ResolveDeferred();
    std::vector<bool> heard;
    hook.AddListener([&heard](bool v) { heard.push_back(v); });

    // Invoking with false makes the difference visible: the entry without an argument logs "Flag
    // false", while the one with an authored argument still logs "Flag true". The calls come in
    // the order they were authored, and the listener added in code hears the value as well.
    hook.Invoke(false);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Flag false", "Flag true", "Hit"}));
    EXPECT_EQ(heard, (std::vector<bool>{false}));

    // The same list on a drop-down: an int operation gets the chosen index.
    probe->calls.clear();
    uv::Json pick = {{"hook", uv::Json::parse(R"([{"target": "Target", "component": "UiProbe", "operation": "Pick"}])")}};
    uv::FieldReader pickReader(pick, "", ctx);
    uv::ValueHook<int> intHook;
    pickReader("hook", intHook);
    // The context is used a second time, and the new hook's target was added to it by the read
    // just above, so it has to be resolved again.
    ctx.ResolveDeferred();
    intHook.Invoke(2);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Pick 2"}));
}

// ---- Pointer events ----

TEST_F(UiTest, PointerDragAcrossTwoWidgets)
{
    // One pointer id and what the release should log for it. The steps before the release give the
    // same log for mouse and touch.
    struct Case {
        int pointer;
        std::vector<std::string> afterRelease;
    };
    // The mouse stays over B after the release; a lifted finger leaves it.
    const Case cases[] = {
        {uv::kMousePointerId, {"A:up", "B:drop", "A:endDrag"}},
        {3, {"A:up", "B:drop", "A:endDrag", "B:exit", "Row:exit"}},
    };
    for (const Case& c : cases) {
        // Dropping the old world first keeps two worlds from existing at once. With the assignment
        // below alone, the new one would be built before the old one was destroyed.
        world = nullptr;
        world = std::make_unique<uv::World>();
        std::vector<std::string> log;
        uv::Object* canvas = MakeCanvas();
        uv::Object* row = AddRect(canvas, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
        uv::Object* a = AddBox(row, "A", {-100, 0}, {100, 100});  // screen x 330..430
        uv::Object* b = AddBox(row, "B", {100, 0}, {100, 100});   // screen x 530..630
        // One log for all three, because the test is about the order of calls between the widgets
        // and their common parent.
        for (uv::Object* o : {row, a, b}) o->AddComponent<UiProbe>()->log = &log;
        const int p = c.pointer;
        const std::string who = "pointer " + std::to_string(p);

        uv::ui::PointerDown(*world, p, {380, 270});
        Frames(1);
        // Entering runs from the widget under the pointer up to its parent. The press and the
        // potential drag go to A alone, although Row has handlers for them too.
        EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "Row:enter", "A:down", "A:potentialDrag"})) << who;
        log.clear();
        // 4 pixels across and 2 down, about 4.5 in all. It stays on A, so there is neither a hover
        // change nor a drag to log.
        uv::ui::PointerMove(*world, p, {384, 272});  // inside the drag threshold
        Frames(1);
        EXPECT_TRUE(log.empty()) << who;
        // A jump of 200 pixels in one move, from A straight to B. The hover changes are reported
        // before the drag begins, and the drag calls stay with A, where the press was, although
        // the pointer is now over B.
        uv::ui::PointerMove(*world, p, {580, 270});
        Frames(1);
        // Row holds both: it is neither left nor entered.
        EXPECT_EQ(log, (std::vector<std::string>{"A:exit", "B:enter", "A:beginDrag", "A:drag"})) << who;
        log.clear();
        uv::ui::PointerMove(*world, p, {590, 280});
        Frames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"A:drag"})) << who;
        const uv::PointerEvent* e = uv::ui::Pointer(*world, p);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->dragging);
        EXPECT_EQ(e->dragged.Get(), a);
        EXPECT_EQ(e->hovered.Get(), b);
        // The delta is the step since the previous move, from (580, 270) to (590, 280). The press
        // position stays where the pointer first went down.
        EXPECT_EQ(e->delta, (Vec2{10, 10}));
        EXPECT_EQ(e->pressPosition, (Vec2{380, 270}));
        log.clear();
        uv::ui::PointerUp(*world, p, {590, 280});
        Frames(1);
        // B gets the drop before A hears that the drag has ended, so a drop handler runs while the
        // drag is still open on A's side. There is no click, as the release came over another
        // widget.
        EXPECT_EQ(log, c.afterRelease) << who;
        // A finger's pointer ends with its release and can no longer be looked up, while the mouse
        // pointer lives on without a button held.
        EXPECT_EQ(uv::ui::Pointer(*world, p) != nullptr, p == uv::kMousePointerId) << who;
    }
}

TEST_F(UiTest, PointerPotentialDragCanSkipTheThreshold)
{
    std::vector<std::string> log;
    uv::Object* canvas = MakeCanvas();
    uv::Object* knob = AddBox(canvas, "Knob", {0, 0}, {100, 100});
    auto* probe = knob->AddComponent<UiProbe>();
    probe->log = &log;
    probe->dragFromFirstPixel = true;
    uv::ui::PointerDown(*world, 0, {480, 270});
    // A single pixel, less than the move that the drag test above expects to be ignored. The
    // probe's flag is what makes the drag begin here.
    uv::ui::PointerMove(*world, 0, {481, 270});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Knob:enter", "Knob:down", "Knob:potentialDrag", "Knob:beginDrag", "Knob:drag"}));
    log.clear();
    // The pointer going away ends the drag without a click or a drop.
    uv::ui::PointerLeave(*world, 0);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Knob:up", "Knob:endDrag", "Knob:exit"}));
}

TEST_F(UiTest, PointerHitsTheTopmostCanvasFirst)
{
    uv::Object* low = MakeCanvas(1, "Low");
    uv::Object* high = MakeCanvas(5, "High");
    uv::Object* under = AddBox(low, "Under", {0, 0}, {300, 300});
    uv::Object* over = AddBox(high, "Over", {0, 0}, {100, 100});
    uv::Object* ghost = AddBox(high, "Ghost", {0, 0}, {50, 50});
    ghost->GetComponent<uv::Image>()->raycastTarget = false;
    // The result runs from front to back: the canvas with the higher sort order comes first, and
    // widgets behind a hit are still listed. Ghost lies at the same point but is left out because
    // its image is no raycast target.
    EXPECT_EQ(uv::ui::Raycast(*world, {480, 270}), (std::vector<uv::Object*>{over, under}));
    // Under spans x 330 to 630 and Over 430 to 530, so x 360 meets the lower one alone.
    EXPECT_EQ(uv::ui::Raycast(*world, {360, 270}), (std::vector<uv::Object*>{under}));
    EXPECT_TRUE(uv::ui::Raycast(*world, {10, 10}).empty());
    // 9 against 5 turns the order round. The change counts at the next raycast, with no frame run
    // in between.
    low->GetComponent<uv::Canvas>()->sortOrder = 9;
    EXPECT_EQ(uv::ui::Raycast(*world, {480, 270}), (std::vector<uv::Object*>{under, over}));

    uv::ui::PointerMove(*world, uv::kMousePointerId, {480, 270});
    Frames(1);
    EXPECT_TRUE(uv::ui::IsPointerOverUi(*world, uv::kMousePointerId));
    // A widget that moves away from a still mouse is left.
    under->GetComponent<uv::RectTransform>()->anchoredPosition = {400, 0};
    over->GetComponent<uv::RectTransform>()->anchoredPosition = {400, 0};
    // Both widgets are now centred on x 880, well away from the mouse at 480. No pointer call is
    // made, so it is the frame itself that has to work out the hover again.
    Frames(1);
    EXPECT_FALSE(uv::ui::IsPointerOverUi(*world, uv::kMousePointerId));
}

TEST_F(UiTest, LayoutWorldCanvasFollowsItsObjectThroughTheCamera)
{
    // 480 x 270 reference pixels at 16 per unit on a 960 x 540 screen: 32 screen pixels per unit.
    world->CreateObject("Camera")->AddComponent<uv::Camera>();
    uv::Object* enemy = world->CreateObject("Enemy");
    enemy->SetPosition({2, 1});
    uv::Object* root = world->CreateObject("EnemyCanvas");
    root->SetParent(enemy, false);
    auto* canvas = root->AddComponent<uv::Canvas>();
    canvas->renderMode = uv::CanvasRenderMode::World;
    // At 16 units to a world unit this rectangle is 2 wide and half a unit high, centred on the
    // enemy. It has no image, so the bar is the one thing here that a raycast can hit.
    root->AddComponent<uv::RectTransform>()->sizeDelta = {32, 8};
    uv::Object* bar = AddBox(root, "HealthBar", {16, 0}, {8, 8});  // 16 canvas units = 1 world unit right
    auto at = bar->GetComponent<uv::RectTransform>()->ScreenPosition();
    ASSERT_TRUE(at.has_value());
    // The bar is one unit to the right of an enemy at x 2, so 3 units from the camera's centre:
    // 480 + 96 = 576. Being one unit up takes 32 pixels off the height, giving 238.
    EXPECT_NEAR(at->x, 480 + 3 * 32, 1e-3);
    EXPECT_NEAR(at->y, 270 - 1 * 32, 1e-3);
    EXPECT_EQ(uv::ui::Raycast(*world, *at), (std::vector<uv::Object*>{bar}));
    enemy->SetPosition({0, 0});
    // With the enemy at the origin the bar is centred on (512, 270) and 16 pixels wide, so the old
    // point (576, 238) no longer meets it. The canvas has to follow its object without a frame
    // being run.
    EXPECT_EQ(uv::ui::Raycast(*world, *at), (std::vector<uv::Object*>{}));
}

TEST_F(UiTest, SdlEventsBecomePointers)
{
    uv::Object* canvas = MakeCanvas();
    auto* button = AddBox(canvas, "Box", {0, 0}, {200, 100})->AddComponent<uv::Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    // Fills in the button part of the event, with the position in pixels.
    auto mouse = [](Uint32 type, Uint32 which, Uint8 sdlButton, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = sdlButton;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    // SDL gives finger positions as fractions of the window, so 0.5, 0.5 is (480, 270) on this
    // screen.
    auto finger = [](Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    struct Case {
        std::vector<SDL_Event> events;
        bool taken;
        int clicks;
        const char* what;
    };
    // SDL can report one touch also as a mouse event and one mouse press also as a touch, marked
    // by the two special ids. Those copies must be refused, or a single tap would press twice. In
    // the last case 0.9 x 960 = 864 lies beyond the button's right edge at 580, so the events are
    // taken but give no click.
    const Case cases[] = {
        {{mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 480, 270), mouse(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 480, 270)}, true, 1, "a left click"},
        {{mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 480, 270), mouse(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT, 480, 270),
          mouse(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 480, 270)},
         true, 1, "another button's release does not end the press"},
        {{mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 480, 270),
          mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 480, 270)},
         false, 0, "mouse events made up from touches"},
        {{finger(SDL_FINGERDOWN, 1, 77, 0.5f, 0.5f), finger(SDL_FINGERUP, 1, 77, 0.5f, 0.5f)}, true, 1, "a tap"},
        {{finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 5, 0.5f, 0.5f), finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 5, 0.5f, 0.5f)},
         false, 0, "touches made up from the mouse"},
        {{finger(SDL_FINGERDOWN, 1, 8, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 1, 8, 0.9f, 0.5f), finger(SDL_FINGERUP, 1, 8, 0.9f, 0.5f)},
         true, 0, "a finger that slides off"},
    };
    for (const Case& c : cases) {
        clicks = 0;
        // The return value tells whether the interface took the event. It is checked for each
        // event, so the release is tested as well as the press.
        for (const SDL_Event& e : c.events) EXPECT_EQ(uv::ui::FeedSdlEvent(*world, e), c.taken) << c.what;
        Frames(1);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }

    // Fingers down together get their own pointers, numbered from 0; a lifted one's number is reused.
    uv::ui::FeedSdlEvent(*world, finger(SDL_FINGERDOWN, 1, 100, 0.1f, 0.1f));
    // The second finger arrives while the first is still down, so it gets number 1, and its
    // position is 0.9 of 960 and of 540. SDL's own finger ids, 100 and 200, do not show in the
    // pointer numbers.
    uv::ui::FeedSdlEvent(*world, finger(SDL_FINGERDOWN, 1, 200, 0.9f, 0.9f));
    Frames(1);
    ASSERT_NE(uv::ui::Pointer(*world, 0), nullptr);
    ASSERT_NE(uv::ui::Pointer(*world, 1), nullptr);
    EXPECT_EQ(uv::ui::Pointer(*world, 1)->position, (Vec2{864, 486}));
    uv::ui::FeedSdlEvent(*world, finger(SDL_FINGERUP, 1, 100, 0.1f, 0.1f));
    // Finger 200 still holds number 1, so the newcomer takes the 0 that was just given up. No
    // frame passes between the lift and this press, so the number has to be free at once.
    uv::ui::FeedSdlEvent(*world, finger(SDL_FINGERDOWN, 1, 300, 0.5f, 0.5f));
    Frames(1);
    ASSERT_NE(uv::ui::Pointer(*world, 0), nullptr);
    EXPECT_EQ(uv::ui::Pointer(*world, 0)->position, (Vec2{480, 270}));
}

// ---- Canvas templates ----

TEST_F(UiTest, CanvasTemplateShippedCanvasWorks)
{
    uv::Object* root = uv::ui::SpawnCanvas("TestCanvas");
    ASSERT_NE(root, nullptr);
    // The spawn call is given no world, so this also shows that the canvas ended up in the
    // fixture's world and that it is the single one there.
    ASSERT_EQ(uv::ui::Canvases(*world), (std::vector<uv::Canvas*>{root->GetComponent<uv::Canvas>()}));
    auto* title = root->Find("Title")->GetComponent<uv::Label>();
    Frames(1);

    // Gives the screen point of a widget's pivot, used as the place to tap. Without a screen
    // position it gives a point off the screen, where a tap meets nothing and the checks after it
    // fail.
    auto centre = [&](const char* path) {
        auto p = root->Find(path)->GetComponent<uv::RectTransform>()->ScreenPosition();
        return p ? *p : Vec2{-1, -1};
    };
    Tap(centre("PlayButton"));
    EXPECT_EQ(title->text, "Pressed");

    auto* toggle = root->Find("SoundToggle")->GetComponent<uv::Toggle>();
    EXPECT_TRUE(toggle->IsOn());
    Tap(centre("SoundToggle"));
    EXPECT_FALSE(toggle->IsOn());

    auto* dropdown = root->Find("QualityDropdown")->GetComponent<uv::Dropdown>();
    auto* caption = root->Find("QualityDropdown/Label")->GetComponent<uv::Label>();
    EXPECT_EQ(caption->text, "Medium");
    std::vector<int> chosen;
    // The listener is added before the first choice and stays to the end, so chosen also shows
    // which of the later steps made no call.
    dropdown->onValueChanged.AddListener([&chosen](int v) { chosen.push_back(v); });
    Tap(centre("QualityDropdown"));
    ASSERT_TRUE(dropdown->IsExpanded());
    // The open list is found under the canvas root, not under the drop-down, and its items are
    // numbered from 0: "Item 2" is the third option.
    uv::Object* high = root->Find("Dropdown List/Item 2");
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->GetComponentInChildren<uv::Label>()->text, "High");
    Tap(centre("Dropdown List/Item 2"));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->text, "High");
    // A click beside the open list closes it and chooses nothing.
    Tap(centre("QualityDropdown"));
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({5, 5});
    EXPECT_FALSE(dropdown->IsExpanded());
    // Still the single choice of "High": neither opening the list again nor closing it with a
    // click outside reported a value.
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    // The caption follows the quiet setter too, and just the listeners are left out.
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->text, "Low");
    EXPECT_EQ(chosen.size(), 1u);

    EXPECT_FLOAT_EQ(root->Find("HealthBar/Fill")->GetComponent<uv::Image>()->fillAmount, 0.75f);
}

TEST_F(UiTest, ADropdownListOpensWhereItStaysOnTheCanvas)
{
    // Three options of 40 units: 120 units of list. The canvas is 540 units high (y up from the
    // middle here): a drop-down at -220 has 50 units below it, one at 100 has 350.
    struct Case {
        const char* what;
        float y;
        bool above;
    };
    const Case cases[] = {
        {"room below: the list hangs below", 100, false},
        {"near the bottom: the list opens above", -220, true},
    };
    for (const Case& c : cases) {
        // The screen is 960 x 540 and the scale 1, so the boxes below can be compared in canvas
        // units.
        uv::Object* canvas = MakeCanvas();
        uv::Object* box = AddBox(canvas, "Drop", {0, c.y}, {200, 40});
        auto* drop = box->AddComponent<uv::Dropdown>();
        drop->options = {"a", "b", "c"};
        Frames(1);
        drop->Show();
        ASSERT_TRUE(drop->IsExpanded()) << c.what;
        const ScreenBox own = BoxOf(box);
        for (int i = 0; i < 3; ++i) {
            const ScreenBox item = BoxOf(canvas->Find("Dropdown List/Item " + std::to_string(i)));
            // The drop-down's top is at screen y 150 for y = 100, so the options start at 190, 230
            // and 270. For y = -220 it is at 470, and 120 units of list would run off the bottom.
            // Opened above, the options start at 470 - 120 = 350, then 390 and 430, so the last
            // one ends where the drop-down begins.
            const float top = c.above ? own.y - 40.0f * static_cast<float>(3 - i) : own.y + 40.0f * static_cast<float>(i + 1);
            EXPECT_NEAR(item.y, top, 1e-3) << c.what << ", option " << i;
            EXPECT_GE(item.y, 0) << c.what;
            EXPECT_LE(item.y + item.h, 540) << c.what;
        }
        // Takes this case's widgets away at once, so the next case starts without an earlier
        // canvas in the world.
        world->DestroyImmediate(canvas);
    }
}

class UiBrokenCanvasTest : public WorldTest {
protected:
    // One folder per test case: ctest runs the cases in parallel processes.
    static std::string Root()
    {
        // The static is set up once per process, on first use, so the folder is made fresh a
        // single time and templates written later are not wiped by another call.
        static const std::string root = [] {
            std::filesystem::path dir = FreshTestFolder("ui_broken_content");
            std::filesystem::create_directories(dir / "UICanvas");
            return dir.string();
        }();
        return root;
    }
    // The content folder has to be known before the base class is built. Root is static, so it can
    // be called that early, before this object exists.
    UiBrokenCanvasTest() : WorldTest(Root()) {}
    static void Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read right afterwards.
        std::ofstream(std::filesystem::path(Root()) / "UICanvas" / (name + ".json")) << text;
    }
};

TEST_F(UiBrokenCanvasTest, BrokenTemplatesAreRefused)
{
    const std::string canvas = R"({"type": "Canvas"})";
    // A child called Panel with the given components. Their order matters to the expected paths:
    // in most rows the rectangle is components/0 and the component with the mistake comes after
    // it.
    auto node = [](const std::string& components) {
        return R"({"name": "Panel", "components": [)" + components + "]}";
    };
    // Wraps the children in a root that has a valid canvas, so the one mistake in a template is
    // the one the case puts there.
    auto tree = [&](const std::string& children) {
        return R"({"name": "Root", "components": [)" + canvas + R"(], "children": [)" + children + "]}";
    };
    auto rect = [](const std::string& fields) { return R"({"type": "RectTransform", "fields": {)" + fields + "}}"; };
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;  // parts of the message
    };
    // Each row holds one mistake and the parts the message must contain, mostly the path to the
    // field and the values it accepts. ValueOff has two options, so the value 2 is one past the
    // last index and the message says 0 to 1. GapInRects has a rectangle under a holder without
    // one, which breaks the chain up to the canvas. The row without text stands for a template
    // that does not exist.
    const Case cases[] = {
        {"NoCanvas", R"({"name": "Root", "components": []})", {"UICanvas/NoCanvas.json", "/components", "needs a Canvas"}},
        {"NoRect", tree(node(R"({"type": "Image"})")), {"UICanvas/NoRect.json", "/children/0", "'Panel' has a graphic", "no RectTransform"}},
        {"GapInRects",
         tree(R"({"name": "Holder", "children": [)" + node(rect("") + R"(, {"type": "Button"})") + "]}"),
         {"/children/0", "'Holder/Panel'", "below 'Holder'"}},
        {"AnchorOut", tree(node(rect(R"("anchorMin": [1.2, 0])"))), {"/children/0/components/0/fields/anchorMin", "0 to 1"}},
        {"AnchorsCrossed", tree(node(rect(R"("anchorMin": [0.6, 0], "anchorMax": [0.4, 1])"))),
         {"/children/0/components/0/fields/anchorMax", "below anchorMin"}},
        {"FillTooBig", tree(node(rect("") + R"(, {"type": "Image", "fields": {"type": "Filled", "fillAmount": 1.5}})")),
         {"/children/0/components/1/fields/fillAmount", "0 to 1"}},
        {"FillOriginWrong", tree(node(rect("") + R"(, {"type": "Image", "fields": {"fillMethod": "Vertical", "fillOrigin": "Left"}})")),
         {"/fields/fillOrigin", "\"Bottom\" or \"Top\""}},
        {"BadAlignment", tree(node(rect("") + R"(, {"type": "Label", "fields": {"alignment": "Middle"}})")),
         {"/children/0/components/1/fields/alignment", "\"MiddleCenter\""}},
        {"NoFont", tree(node(rect("") + R"(, {"type": "Label", "fields": {"text": "hi"}})")),
         {"/children/0/components/1/fields/font", "fonts/DejaVuSans.ttf"}},
        {"ValueOff", tree(node(rect("") + R"(, {"type": "Image"}, {"type": "Dropdown", "fields": {"options": ["a", "b"], "value": 2}})")),
         {"/children/0/components/2/fields/value", "0 to 1"}},
        {"BadScaler", R"({"name": "Root", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "fields": {"matchWidthOrHeight": 2}}]})",
         {"/components/1/fields/matchWidthOrHeight"}},
        {"Missing", "", {"UICanvas/Missing.json", "missing"}},
    };
    for (const Case& c : cases) {
        // An empty text means that no file is written, which is how the "Missing" case comes
        // about.
        if (!c.text.empty()) Write(c.name, c.text);
        try {
            uv::ui::SpawnCanvas(c.name);
            // Reached when the spawn call did not throw. It marks the case as failed and lets the
            // remaining ones run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const uv::ContentError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.File(), std::string("UICanvas/") + c.name + ".json") << message;
            for (const auto& part : c.expected) EXPECT_NE(message.find(part), std::string::npos) << c.name << ": " << message;
        }
        // A refused template must leave the world empty, even where the mistake sits in a child
        // below a valid root.
        EXPECT_EQ(world->ObjectCount(), 0u) << c.name << " left objects behind";
    }
}

// ---- Drawing ----

class UiDrawTest : public UiTest {
protected:
    UiDrawTest()
    {
        // In this format the bytes lie in memory as red, green, blue, alpha on every platform,
        // which lets DrawRed take the first byte of a pixel as red.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
        // The renderer draws straight into the surface's memory, so the test can read the pixels
        // without a window. If either step fails the renderer stays null, and the test checks for
        // that before drawing.
        renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        uv::render::AttachRenderer(renderer_);
    }
    ~UiDrawTest() override
    {
        // The order matters. The world goes first, while the renderer it drew with still exists;
        // then the renderer is detached before it is destroyed, and the surface goes last because
        // the renderer draws into it. The base fixture's own clean-up runs after this body.
        world.reset();
        uv::render::AttachRenderer(nullptr);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    /// Runs a frame and returns the red channel of every pixel (row by row from the top).
    std::vector<uint8_t> DrawRed()
    {
        Frames(1);
        // SDL may hold drawing commands back in a batch. Without the flush, the surface could
        // still lack part of the frame when it is read directly.
        SDL_RenderFlush(renderer_);
        std::vector<uint8_t> red;
        for (int y = 0; y < surface_->h; ++y) {
            // Rows are found by the pitch, which may be larger than the 200 x 4 bytes of visible
            // pixels.
            const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
            for (int x = 0; x < surface_->w; ++x) red.push_back(row[x * 4]);
        }
        return red;
    }
    uint8_t RedAt(const std::vector<uint8_t>& red, int x, int y) const { return red[static_cast<size_t>(y * surface_->w + x)]; }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(UiDrawTest, FilledImageAndRevealedText)
{
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    uv::Object* root = world->CreateObject("Canvas");
    root->AddComponent<uv::Canvas>();  // no scaler: one canvas unit per pixel
    uv::Object* bar = AddRect(root, "Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40});  // bottom 40 rows
    auto* fill = bar->AddComponent<uv::Image>();
    fill->color = {1, 0, 0, 1};
    fill->type = uv::ImageType::Filled;
    // The bar spans the full 200 pixels, so the filled half ends at x 100. The samples at x 50 and
    // x 150 lie well inside either half, away from the edge.
    fill->fillAmount = 0.5f;
    uv::Object* text = AddRect(root, "Text", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50});  // top 50 rows
    auto* label = text->AddComponent<uv::Label>();
    label->text = "Hello world";
    label->fontSize = 24;
    label->alignment = uv::TextAlignment::UpperCenter;

    // Five characters show "Hello" and stop before the space.
    label->maxVisibleCharacters = 5;
    const auto partial = DrawRed();
    EXPECT_EQ(RedAt(partial, 50, 80), 255) << "the filled half of the bar";
    EXPECT_EQ(RedAt(partial, 150, 80), 0) << "the empty half of the bar";
    label->maxVisibleCharacters = -1;
    const auto whole = DrawRed();

    int lit = 0, litWhole = 0, moved = 0;
    // The label takes up the top 50 rows and the bar the bottom 40, from row 60 on, so the red of
    // the bar is not counted as text.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) {
            lit += RedAt(partial, x, y) > 0;
            litWhole += RedAt(whole, x, y) > 0;
            // Counts pixels that were lit with five characters and look different in the full
            // line. Centring "Hello" by itself would place it further right than it stands in
            // "Hello world", and nearly every letter pixel would be counted. The result is 0 when
            // the line is laid out whole and the limit just hides the rest.
            moved += RedAt(partial, x, y) > 0 && RedAt(partial, x, y) != RedAt(whole, x, y);
        }
    }
    EXPECT_GT(lit, 20) << "the first five characters were drawn";
    EXPECT_GT(litWhole, lit + 20) << "the whole line has more ink";
    EXPECT_EQ(moved, 0) << "revealing the rest of a centred line must not move what was shown";
}

}  // namespace
