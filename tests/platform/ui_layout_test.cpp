// Horizontal layout groups (alignments, forced sizes, children that come, go or hide) and masks
// (the visible part of fills, nested masks, pointer tests, and what reaches a software renderer).
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/ui_rect.h"
#include "support/world_fixture.h"

namespace {

using uv::Vec2;

/// A canvas without a scaler on a 960 x 540 screen: one canvas unit is one screen pixel, and
/// screen y = 540 - canvas y.
class UiLayoutTest : public WorldTest {
protected:
    UiLayoutTest() { uv::render::SetHeadlessScreenSize({960, 540}); }

    uv::Object* MakeCanvas()
    {
        uv::Object* root = world->CreateObject("Canvas");
        root->AddComponent<uv::Canvas>();
        return root;
    }
    uv::Object* AddRect(uv::Object* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                        Vec2 size)
    {
        return AddUiRect(*world, parent, name, anchorMin, anchorMax, pivot, position, size);
    }
    /// A rectangle pinned by its lower-left corner to the canvas point `at`.
    uv::Object* AddCornered(uv::Object* parent, const char* name, Vec2 at, Vec2 size)
    {
        return AddRect(parent, name, {0, 0}, {0, 0}, {0, 0}, at, size);
    }
};

/// Where a rectangle lies in canvas units: lower-left corner and size (objects without rotation).
uv::UiRect CanvasRect(const uv::Object* o)
{
    auto p = o->GetComponent<uv::RectTransform>()->Placement();
    if (!p) return {{-1, -1}, {-1, -1}};
    return {p->ToCanvas(p->rect.min), p->rect.size};
}

void ExpectRect(const uv::UiRect& got, const uv::UiRect& want, const std::string& what)
{
    EXPECT_NEAR(got.min.x, want.min.x, 1e-3) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 1e-3) << what;
    EXPECT_NEAR(got.size.x, want.size.x, 1e-3) << what;
    EXPECT_NEAR(got.size.y, want.size.y, 1e-3) << what;
}

// ---- Placements ----

TEST_F(UiLayoutTest, PlacementsRunFromTheOutermostCanvasThroughARectangleOnEveryObject)
{
    uv::Object* canvas = MakeCanvas();
    uv::Object* panel = AddCornered(canvas, "Panel", {100, 50}, {400, 300});
    panel->AddComponent<uv::Canvas>();  // a canvas inside another is placed by the outer one
    uv::Object* inner = AddCornered(panel, "Inner", {10, 20}, {30, 40});
    uv::Object* plain = world->CreateObject("Plain");
    plain->SetParent(panel, false);
    uv::Object* below = AddCornered(plain, "Below", {0, 0}, {5, 5});
    Frames(1);
    ExpectRect(canvas->GetComponent<uv::Canvas>()->Rect(), {{0, 0}, {960, 540}}, "the canvas fills the screen");
    ExpectRect(CanvasRect(inner), {{110, 70}, {30, 40}}, "inner, through the nested canvas's panel");
    EXPECT_FALSE(below->GetComponent<uv::RectTransform>()->Placement()) << "an object on the way has no rectangle";
    EXPECT_EQ(inner->GetComponent<uv::RectTransform>()->GetCanvas(), canvas->GetComponent<uv::Canvas>());
}

// ---- Horizontal layout groups ----

TEST_F(UiLayoutTest, LayoutGroupPlacesChildrenByAlignment)
{
    using A = uv::TextAlignment;
    struct Child {
        float x, y, w, h;  // lower-left corner from the row's lower-left corner, and size
    };
    struct Case {
        A alignment;
        float padding, spacing, childWidth, childHeight;
        Child a, b, e;
    };
    // A is 40 x 20 about its centre, B stretches with the row to 20 x 20 about its lower-right
    // corner, E is 30 x 10 about its upper-left corner; the row is 300 x 60.
    const Case cases[] = {
        {A::UpperLeft, 5, 10, 0, 0, {5, 40, 40, 20}, {55, 40, 20, 20}, {85, 50, 30, 10}},
        {A::MiddleLeft, 0, 0, 50, 50, {0, 5, 50, 50}, {50, 5, 50, 50}, {100, 5, 50, 50}},
        {A::LowerLeft, 0, 2, 0, 0, {0, 0, 40, 20}, {42, 0, 20, 20}, {64, 0, 30, 10}},
        {A::LowerLeft, 0, 0, 0, 30, {0, 0, 40, 30}, {40, 0, 20, 30}, {60, 0, 30, 30}},
        {A::MiddleRight, 0, 0, 0, 0, {210, 20, 40, 20}, {250, 20, 20, 20}, {270, 25, 30, 10}},
        {A::UpperCenter, 10, 0, 0, 0, {110, 40, 40, 20}, {150, 40, 20, 20}, {170, 50, 30, 10}},
    };
    for (const Case& c : cases) {
        world = nullptr;
        world = std::make_unique<uv::World>();
        uv::Object* canvas = MakeCanvas();
        uv::Object* row = AddRect(canvas, "Row", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 0}, {300, 60});  // canvas 100..400 x 240..300
        uv::Object* a = AddRect(row, "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {7, 7}, {40, 20});
        uv::Object* b = AddRect(row, "B", {0, 0}, {1, 1}, {1, 0}, {0, 0}, {-280, -40});
        AddRect(row, "Hidden", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {70, 70})->SetActive(false);
        world->CreateObject("Plain")->SetParent(row, false);  // no rectangle: takes no place
        uv::Object* e = AddRect(row, "E", {1, 1}, {1, 1}, {0, 1}, {-3, 9}, {30, 10});
        auto* group = row->AddComponent<uv::HorizontalLayoutGroup>();
        group->childAlignment = c.alignment;
        group->padding = c.padding;
        group->spacing = c.spacing;
        group->childWidth = c.childWidth;
        group->childHeight = c.childHeight;
        Frames(1);

        const std::string what = "alignment " + std::to_string(static_cast<int>(c.alignment)) + " width " +
                                 std::to_string(c.childWidth) + " height " + std::to_string(c.childHeight);
        const Vec2 origin{100, 240};
        for (const auto& [o, want] : {std::pair{a, c.a}, std::pair{b, c.b}, std::pair{e, c.e}})
            ExpectRect(CanvasRect(o), {origin + Vec2{want.x, want.y}, {want.w, want.h}}, o->Name() + ", " + what);
    }
}

TEST_F(UiLayoutTest, LayoutGroupFollowsChildrenAddedAndRemovedInCode)
{
    uv::Object* canvas = MakeCanvas();
    uv::Object* row = AddCornered(canvas, "Row", {0, 0}, {0, 50});  // a row that starts with no width
    auto* group = row->AddComponent<uv::HorizontalLayoutGroup>();
    group->childWidth = 50;
    group->childHeight = 50;
    std::vector<uv::Object*> hearts;
    for (const char* name : {"H0", "H1", "H2"}) hearts.push_back(AddCornered(row, name, {500, 500}, {16, 16}));
    Frames(1);
    for (size_t i = 0; i < hearts.size(); ++i)
        ExpectRect(CanvasRect(hearts[i]), {{50.0f * static_cast<float>(i), 0}, {50, 50}}, hearts[i]->Name());

    // A heart being destroyed gives up its place at once, before it is gone at the frame's end.
    world->Destroy(hearts[0]);
    group->Layout();
    ExpectRect(CanvasRect(hearts[1]), {{0, 0}, {50, 50}}, "H1 after H0 was destroyed");
    ExpectRect(CanvasRect(hearts[2]), {{50, 0}, {50, 50}}, "H2 after H0 was destroyed");
    Frames(1);

    // One added in code during a frame is in place when that frame's interface is drawn.
    uv::Object* added = AddCornered(row, "H3", {500, 500}, {16, 16});
    Frames(1);
    ExpectRect(CanvasRect(added), {{100, 0}, {50, 50}}, "H3 added");

    // A disabled group leaves its children where they are.
    group->SetEnabled(false);
    uv::Object* late = AddCornered(row, "H4", {500, 500}, {16, 16});
    Frames(1);
    ExpectRect(CanvasRect(late), {{500, 500}, {16, 16}}, "H4 under a disabled group");
}

// ---- Masks ----

/// A mask of 200 x 50 canvas units at canvas (100, 100), screen x 100..300 and y 390..440, with a
/// child that is larger than it and a grandchild.
class UiMaskTest : public UiLayoutTest {
protected:
    UiMaskTest()
    {
        canvas = MakeCanvas();
        holder = AddCornered(canvas, "Holder", {100, 100}, {200, 50});
        mask = holder->AddComponent<uv::Mask>();
        child = AddCornered(holder, "Child", {-50, -50}, {400, 400});
        grandchild = AddCornered(child, "Grandchild", {0, 0}, {10, 10});
    }
    uv::Object* canvas;
    uv::Object* holder;
    uv::Mask* mask;
    uv::Object* child;
    uv::Object* grandchild;
};

TEST_F(UiMaskTest, MaskClipIsTheVisiblePartOfItsImage)
{
    using FM = uv::FillMethod;
    using FO = uv::FillOrigin;
    struct Case {
        bool image;
        uv::ImageType type;
        FM method;
        FO origin;
        float amount;
        uv::UiRect clip;  // screen pixels
        const char* what;
    };
    const auto F = uv::ImageType::Filled;
    const Case cases[] = {
        {false, F, FM::Horizontal, FO::Left, 0.5f, {{100, 390}, {200, 50}}, "no image: the rectangle"},
        {true, uv::ImageType::Simple, FM::Horizontal, FO::Left, 0.5f, {{100, 390}, {200, 50}}, "a simple image"},
        {true, F, FM::Horizontal, FO::Left, 0.25f, {{100, 390}, {50, 50}}, "filled from the left"},
        {true, F, FM::Horizontal, FO::Right, 0.25f, {{250, 390}, {50, 50}}, "filled from the right"},
        {true, F, FM::Vertical, FO::Bottom, 0.4f, {{100, 420}, {200, 20}}, "filled from the bottom"},
        {true, F, FM::Vertical, FO::Top, 0.4f, {{100, 390}, {200, 20}}, "filled from the top"},
        {true, F, FM::Radial360, FO::Top, 0.3f, {{100, 390}, {200, 50}}, "a radial fill keeps the rectangle"},
        {true, F, FM::Horizontal, FO::Left, 0, {{100, 390}, {0, 50}}, "nothing filled"},
    };
    uv::Image* image = nullptr;  // the cases without an image come first
    for (const Case& c : cases) {
        if (c.image) {
            if (image == nullptr) image = holder->AddComponent<uv::Image>();
            image->type = c.type;
            image->fillMethod = c.method;
            image->fillOrigin = c.origin;
            image->fillAmount = c.amount;
        }
        for (const uv::Object* o : {child, grandchild}) {
            auto clip = uv::ui::MaskClip(*o);
            ASSERT_TRUE(clip.has_value()) << c.what;
            ExpectRect(*clip, c.clip, std::string(c.what) + ", " + o->Name());
        }
        EXPECT_FALSE(uv::ui::MaskClip(*holder).has_value()) << "the mask does not clip its own object: " << c.what;
    }
    mask->SetEnabled(false);
    EXPECT_FALSE(uv::ui::MaskClip(*child).has_value()) << "a disabled mask clips nothing";
}

TEST_F(UiMaskTest, NestedMasksShowTheirOverlapToPointersToo)
{
    // An inner mask across the outer one's right and lower edges: screen x 250..350, y 420..470.
    uv::Object* inner = AddCornered(holder, "Inner", {150, -30}, {100, 50});
    inner->AddComponent<uv::Mask>();
    uv::Object* deep = AddCornered(inner, "Deep", {0, 0}, {100, 50});
    uv::Object* outside = AddCornered(canvas, "Outside", {0, 0}, {960, 540});

    auto clip = uv::ui::MaskClip(*deep);
    ASSERT_TRUE(clip.has_value());
    ExpectRect(*clip, {{250, 420}, {50, 20}}, "the overlap of both masks");
    clip = uv::ui::MaskClip(*inner);
    ASSERT_TRUE(clip.has_value());
    ExpectRect(*clip, {{100, 390}, {200, 50}}, "the inner mask's object, clipped by the outer one only");
    EXPECT_FALSE(uv::ui::MaskClip(*outside).has_value());

    struct Case {
        const uv::Object* object;
        Vec2 screen;
        bool passes;
    };
    const Case cases[] = {
        {deep, {275, 430}, true},
        {deep, {320, 430}, false},  // inside the inner mask, beyond the outer one
        {deep, {275, 450}, false},
        {deep, {275, 400}, false},  // inside the outer mask, above the inner one
        {child, {120, 400}, true},
        {child, {50, 400}, false},
        {outside, {5, 5}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uv::ui::PassesMasks(*c.object, c.screen), c.passes) << c.object->Name() << " at " << c.screen.x << "," << c.screen.y;

    // A mask filled to nothing lets no pointer through, not even on its border.
    auto* image = holder->AddComponent<uv::Image>();
    image->type = uv::ImageType::Filled;
    image->fillAmount = 0;
    EXPECT_FALSE(uv::ui::PassesMasks(*child, {100, 400}));
}

/// Draws into a 200 x 100 software surface: one canvas unit per pixel, screen y = 100 - canvas y.
class UiMaskDrawTest : public UiLayoutTest {
protected:
    UiMaskDrawTest()
    {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        uv::render::AttachRenderer(renderer_);
    }
    ~UiMaskDrawTest() override
    {
        world.reset();
        uv::render::AttachRenderer(nullptr);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    /// Clears the surface to black, runs a frame and returns the colour names of every pixel:
    /// 'r', 'g', 'b' for a pure channel, '.' for black, '?' for anything else.
    std::vector<std::string> Draw()
    {
        SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, 255));
        Frames(1);
        SDL_RenderFlush(renderer_);
        std::vector<std::string> rows;
        for (int y = 0; y < surface_->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
            std::string line;
            for (int x = 0; x < surface_->w; ++x) {
                const uint8_t* px = row + x * 4;
                const bool r = px[0] == 255, g = px[1] == 255, b = px[2] == 255;
                const bool dark = px[0] == 0 && px[1] == 0 && px[2] == 0;
                line += dark ? '.' : r && px[1] == 0 && px[2] == 0 ? 'r' : g && px[0] == 0 && px[2] == 0 ? 'g' : b && px[0] == 0 && px[1] == 0 ? 'b' : '?';
            }
            rows.push_back(line);
        }
        return rows;
    }
    /// Counts of each colour name inside the screen box x0..x1-1, y0..y1-1.
    static int Count(const std::vector<std::string>& rows, char colour, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == colour;
        }
        return n;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(UiMaskDrawTest, MasksClipWhatTheirDescendantsDraw)
{
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    uv::Object* root = MakeCanvas();
    // Outer: a blue panel, screen x 20..180, y 10..90, drawn.
    uv::Object* outer = AddCornered(root, "Outer", {20, 10}, {160, 80});
    outer->AddComponent<uv::Image>()->color = {0, 0, 1, 1};
    outer->AddComponent<uv::Mask>();
    // Inner: across the whole width, y 30..70, filled from the right half way, image hidden. Its
    // visible part is x 100..200, so what it masks shows in x 100..180, y 30..70.
    uv::Object* inner = AddCornered(outer, "Inner", {-20, 20}, {200, 40});
    auto* innerImage = inner->AddComponent<uv::Image>();
    innerImage->color = {0, 1, 0, 1};
    innerImage->type = uv::ImageType::Filled;
    innerImage->fillOrigin = uv::FillOrigin::Right;
    innerImage->fillAmount = 0.5f;
    auto* innerMask = inner->AddComponent<uv::Mask>();
    innerMask->showMaskGraphic = false;
    // A red image and a line of big green letters, each over the whole screen.
    uv::Object* leaf = AddCornered(inner, "Leaf", {-20, -30}, {200, 100});
    leaf->AddComponent<uv::Image>()->color = {1, 0, 0, 1};
    uv::Object* text = AddCornered(inner, "Text", {-20, -30}, {200, 100});
    auto* label = text->AddComponent<uv::Label>();
    label->text = "MMMM";
    label->fontSize = 100;
    label->wrap = false;
    label->alignment = uv::TextAlignment::MiddleCenter;
    label->color = {0, 1, 0, 1};
    constexpr int kOverlap = 80 * 40, kOuter = 160 * 80, kScreen = 200 * 100;

    text->SetActive(false);
    auto rows = Draw();
    EXPECT_EQ(Count(rows, 'r', 100, 30, 180, 70), kOverlap) << "the leaf fills the overlap of both masks";
    EXPECT_EQ(Count(rows, 'b', 20, 10, 180, 90), kOuter - kOverlap) << "the rest of the outer panel stays blue";
    EXPECT_EQ(Count(rows, '.', 0, 0, 200, 100), kScreen - kOuter) << "nothing outside the outer mask";
    EXPECT_EQ(Count(rows, 'g', 0, 0, 200, 100), 0) << "the hidden mask graphic";

    // Text is clipped the same way: its ink shows in the overlap and nowhere else.
    leaf->SetActive(false);
    text->SetActive(true);
    rows = Draw();
    EXPECT_GT(kOverlap - Count(rows, 'b', 100, 30, 180, 70), 100) << "the letters were drawn";
    EXPECT_EQ(Count(rows, 'b', 20, 10, 180, 90), kOuter - kOverlap + Count(rows, 'b', 100, 30, 180, 70));
    EXPECT_EQ(Count(rows, '.', 0, 0, 200, 100), kScreen - kOuter);

    // At a fill of nothing the masked children vanish (an empty clip must not mean no clip).
    leaf->SetActive(true);
    innerImage->fillAmount = 0;
    rows = Draw();
    EXPECT_EQ(Count(rows, 'b', 0, 0, 200, 100), kOuter);
    EXPECT_EQ(Count(rows, '.', 0, 0, 200, 100), kScreen - kOuter);

    // A shown mask graphic draws its filled part, itself clipped by the outer mask only.
    leaf->SetActive(false);
    text->SetActive(false);
    innerImage->fillAmount = 0.5f;
    innerMask->showMaskGraphic = true;
    rows = Draw();
    EXPECT_EQ(Count(rows, 'g', 100, 30, 180, 70), kOverlap);
    EXPECT_EQ(Count(rows, 'g', 0, 0, 200, 100), kOverlap);
}

}  // namespace
