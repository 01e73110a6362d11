// The player's HUD and death screen as shipped: the named parts the player's code looks up, the
// heart rows with their templates (laid out and masked to half hearts), the place of every part
// beside the touch controls on common screens, and the HUD nested in another template.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/world_fixture.h"

namespace {

using uv::Vec2;

// Each test starts at 960x540, the reference resolution the HUD's scaler is checked for, so one
// canvas unit is one screen pixel and widths such as 75 can be compared directly. The screen size
// is set through a free function and does not belong to the world. The destructor therefore sets
// it again, because the touch-control test leaves it at its last screen, 1080x1920.
class UiHudCanvasTest : public WorldTest {
protected:
    UiHudCanvasTest() { uv::render::SetHeadlessScreenSize({960, 540}); }
    ~UiHudCanvasTest() override { uv::render::SetHeadlessScreenSize({960, 540}); }

    // A missing part is recorded as a failure that does not stop the test, and null is returned.
    // Callers that go on to use the object need their own null check or ASSERT_NE.
    static uv::Object* Part(uv::Object* root, const std::string& path)
    {
        uv::Object* o = root->Find(path);
        EXPECT_NE(o, nullptr) << "no '" << path << "' in " << root->Name();
        return o;
    }
    /// Adds one copy of a heart template under a row, as the player's code does.
    uv::Object* AddTo(uv::Object* row, const std::string& templatePath)
    {
        // The parent is given at spawn, so the copy becomes the row's next child. Its place comes
        // from the row's layout group, so run a frame before measuring it.
        uv::SpawnOptions options;
        options.parent = row;
        return uv::Spawn(*uv::resources::LoadTemplate(templatePath), options);
    }
};

/// The lower-left corner of a rectangle in canvas units (objects without rotation).
Vec2 CanvasCorner(const uv::Object* o)
{
    // The rectangle's own minimum is local to the object; ToCanvas brings it into canvas units, so
    // corners of objects at different depths can be subtracted. Without a placement the result
    // lies far off the canvas.
    auto p = o->GetComponent<uv::RectTransform>()->Placement();
    return p ? p->ToCanvas(p->rect.min) : Vec2{-1e6f, -1e6f};
}

/// The box on screen around a rectangle, min at its top-left corner.
uv::UiRect ScreenBox(const uv::Object* o)
{
    auto corners = o->GetComponent<uv::RectTransform>()->ScreenCorners();
    if (!corners) return {};
    // Low and high both start at the first corner and widen over the others, so the order in which
    // the corners come does not matter.
    Vec2 lo = (*corners)[0], hi = (*corners)[0];
    for (const Vec2& c : *corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // UiRect holds a corner and a size, not two corners, hence the subtraction: corners from (10,
    // 20) to (60, 70) give min (10, 20) and size (50, 50).
    return {lo, hi - lo};
}

TEST_F(UiHudCanvasTest, HudHasEveryPartThePlayerLooksUp)
{
    uv::Object* hud = uv::ui::SpawnCanvas("HUD");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetComponent<uv::Canvas>()->sortOrder, 5);
    ASSERT_NE(hud->GetComponent<uv::CanvasScaler>(), nullptr);
    EXPECT_EQ(hud->GetComponent<uv::CanvasScaler>()->referenceResolution, (Vec2{960, 540}));

    // The needs are bits that can be combined: a masked heart row is kFilled | kMask | kRow, 2 + 4
    // + 8 = 14. Masks, rows and labels are checked both ways, so an unlisted one fails too. An
    // image is only demanded where kImage or kFilled is set; elsewhere its presence is not
    // reported.
    enum Needs { kNone = 0, kImage = 1, kFilled = 2, kMask = 4, kRow = 8, kLabel = 16 };
    struct Case {
        const char* path;
        int needs;
        const char* text;
        bool active;
    };
    // The active column is compared with the object's own flag, not with that of its parents. That
    // is why AmmoBar is listed as false while its children Fill and Marks are true: switching the
    // bar on is enough to show them.
    const Case cases[] = {
        {"Health", kNone, nullptr, true},
        {"Health/EmptyHearts", kRow, nullptr, true},
        {"Health/DelayHearts", kFilled | kMask | kRow, nullptr, true},
        {"Health/Hearts", kFilled | kMask | kRow, nullptr, true},
        {"Stamina", kNone, nullptr, true},
        {"Stamina/Frame", kImage, nullptr, true},
        {"Stamina/DelayStaminaBar", kFilled, nullptr, true},
        {"Stamina/StaminaBar", kFilled, nullptr, true},
        {"Ammo", kNone, nullptr, true},
        {"Ammo/AmmoBar", kNone, nullptr, false},
        {"Ammo/AmmoBar/Fill", kFilled, nullptr, true},
        {"Ammo/AmmoBar/Marks", kRow, nullptr, true},
        {"Ammo/GunAmmoText", kLabel, "--", true},
        {"Ammo/GlobalAmmoText", kLabel, "0", true},
        {"Ammo/GlobalAmmoText/BulletIcon", kImage, nullptr, true},
        {"Coins", kNone, nullptr, true},
        {"Coins/GoldIcon", kImage, nullptr, true},
        {"Coins/GoldCoinsText", kLabel, "0", true},
        {"Coins/GalacticIcon", kImage, nullptr, true},
        {"Coins/GalacticCoinsText", kLabel, "0", true},
    };
    for (const Case& c : cases) {
        uv::Object* o = Part(hud, c.path);
        // Part has already recorded the failure, so the loop moves on and the remaining parts are
        // still checked in the same run.
        if (o == nullptr) continue;
        EXPECT_NE(o->GetComponent<uv::RectTransform>(), nullptr) << c.path;
        EXPECT_EQ(o->ActiveSelf(), c.active) << c.path;
        const auto* image = o->GetComponent<uv::Image>();
        if (c.needs & (kImage | kFilled)) {
            EXPECT_NE(image, nullptr) << c.path;
        }
        // Bars and heart rows shrink towards their left end, so the fill must be horizontal with a
        // left origin. With another origin, half health would leave the wrong hearts showing.
        if ((c.needs & kFilled) && image != nullptr) {
            EXPECT_EQ(image->type, uv::ImageType::Filled) << c.path;
            EXPECT_EQ(image->fillMethod, uv::FillMethod::Horizontal) << c.path;
            EXPECT_EQ(image->fillOrigin, uv::FillOrigin::Left) << c.path;
        }
        const auto* mask = o->GetComponent<uv::Mask>();
        EXPECT_EQ(mask != nullptr, (c.needs & kMask) != 0) << c.path;
        // The mask's image gives only the shape that cuts the hearts. If its graphic were shown, a
        // filled rectangle would appear behind them.
        if (mask != nullptr) {
            EXPECT_FALSE(mask->showMaskGraphic) << c.path;
        }
        EXPECT_EQ(o->GetComponent<uv::HorizontalLayoutGroup>() != nullptr, (c.needs & kRow) != 0) << c.path;
        const auto* label = o->GetComponent<uv::Label>();
        EXPECT_EQ(label != nullptr, (c.needs & kLabel) != 0) << c.path;
        if (label != nullptr && c.text != nullptr) {
            EXPECT_EQ(label->text, c.text) << c.path;
        }
    }

    // The heart rows: empty outlines first (drawn below), then the delayed row, the full row on top,
    // each an empty row of the same place, pinned by its left end.
    uv::Object* health = Part(hud, "Health");
    // Later siblings are drawn over earlier ones, so the child order is the drawing order. A
    // fourth child or a swapped pair would change what covers what, which is why both the count
    // and the names are fixed.
    ASSERT_NE(health, nullptr);
    ASSERT_EQ(health->ChildCount(), 3u);
    const char* order[] = {"EmptyHearts", "DelayHearts", "Hearts"};
    for (size_t i = 0; i < 3; ++i) {
        const uv::Object* row = health->Child(i);
        EXPECT_EQ(row->Name(), order[i]);
        const auto* rt = row->GetComponent<uv::RectTransform>();
        EXPECT_EQ(rt->pivot, (Vec2{0, 0.5f})) << order[i];
        // With both anchors at one point the row does not stretch with its parent, so sizeDelta is
        // its real size. Together with the pivot at x = 0, a row widened from 0 to 150 grows to
        // the right and its left end stays put.
        EXPECT_EQ(rt->anchorMin, rt->anchorMax) << order[i];
        EXPECT_EQ(rt->anchorMin.x, 0) << order[i];
        EXPECT_EQ(rt->sizeDelta, (Vec2{0, 50})) << order[i];
        EXPECT_EQ(row->ChildCount(), 0u) << order[i];
        const auto* group = row->GetComponent<uv::HorizontalLayoutGroup>();
        ASSERT_NE(group, nullptr) << order[i];
        EXPECT_EQ(group->childWidth, 50) << order[i];
        EXPECT_EQ(group->childHeight, 50) << order[i];
        EXPECT_EQ(group->spacing, 0) << order[i];
        if (const auto* image = row->GetComponent<uv::Image>()) {
            EXPECT_EQ(image->color.a, 0) << order[i];
        }
    }

    // The HUD lies over the touch controls: none of it may take their presses.
    std::vector<uv::Object*> stack{hud};
    // A walk over the whole tree with an explicit stack. The order of visits is of no importance,
    // since each graphic is checked by itself.
    while (!stack.empty()) {
        uv::Object* o = stack.back();
        stack.pop_back();
        for (const uv::Graphic* g : o->GetComponents<uv::Graphic>()) EXPECT_FALSE(g->raycastTarget) << o->Name();
        for (size_t i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
    }
}

TEST_F(UiHudCanvasTest, HeartRowsLayOutAndMaskTheirHearts)
{
    uv::Object* hud = uv::ui::SpawnCanvas("HUD");
    const std::pair<const char*, const char*> rows[] = {{"Health/EmptyHearts", "templates/player/hud/EmptyHearth"},
                                                        {"Health/DelayHearts", "templates/player/hud/DelayHearth"},
                                                        {"Health/Hearts", "templates/player/hud/Hearth"}};
    // Indexed as hearts[row][heart] in the order of the table above: 0 is the outlines, 1 the
    // delayed row, 2 the full row. The mask checks at the end rely on that order.
    std::vector<std::vector<uv::Object*>> hearts;
    for (const auto& [path, templatePath] : rows) {
        uv::Object* row = Part(hud, path);
        ASSERT_NE(row, nullptr);
        hearts.emplace_back();
        for (int i = 0; i < 3; ++i) hearts.back().push_back(AddTo(row, templatePath));
        // The fill is a share of the row's width, and the rows ship with width 0. Three hearts of
        // 50 make 150, the width that the clips below are measured against.
        row->GetComponent<uv::RectTransform>()->sizeDelta.x = 3 * 50;  // the player's code sizes the rows
    }
    // The layout groups place the new hearts during the frame; the corners are read only after it.
    Frames(1);

    // Hearts are measured from their own row's corner, so the expected offsets are 0, 50 and 100
    // wherever the row itself stands.
    for (size_t r = 0; r < 3; ++r) {
        const Vec2 rowCorner = CanvasCorner(hud->Find(rows[r].first));
        for (size_t i = 0; i < 3; ++i) {
            const uv::Object* heart = hearts[r][i];
            EXPECT_NEAR(CanvasCorner(heart).x - rowCorner.x, 50.0f * static_cast<float>(i), 1e-3) << rows[r].first << " " << i;
            EXPECT_NEAR(CanvasCorner(heart).y - rowCorner.y, 0, 1e-3) << rows[r].first << " " << i;
            EXPECT_EQ(heart->GetComponent<uv::RectTransform>()->Rect().size, (Vec2{50, 50})) << rows[r].first << " " << i;
        }
    }

    // Health 3 of 6: one and a half hearts of the full row show; the delayed row is still whole.
    hud->Find("Health/Hearts")->GetComponent<uv::Image>()->SetFillAmount(0.5f);
    const float rowLeft = ScreenBox(hud->Find("Health/Hearts")).min.x;
    auto clip = uv::ui::MaskClip(*hearts[2][1]);
    ASSERT_TRUE(clip.has_value());
    EXPECT_NEAR(clip->min.x, rowLeft, 1e-3);
    EXPECT_NEAR(clip->size.x, 75, 1e-3);
    clip = uv::ui::MaskClip(*hearts[1][2]);
    ASSERT_TRUE(clip.has_value());
    EXPECT_NEAR(clip->size.x, 150, 1e-3);
    EXPECT_FALSE(uv::ui::MaskClip(*hearts[0][2]).has_value()) << "the outlines are never masked";
}

TEST_F(UiHudCanvasTest, HeartAndMarkTemplatesAreOneImageEach)
{
    struct Case {
        const char* path;
        Vec2 size;
    };
    const Case cases[] = {{"templates/player/hud/Hearth", {50, 50}},
                          {"templates/player/hud/DelayHearth", {50, 50}},
                          {"templates/player/hud/EmptyHearth", {50, 50}},
                          {"templates/player/hud/AmmoMark", {8, 16}}};
    // Each picture is compared with those before it, which covers each pair once. All come from
    // the same sheet, so two templates pointing at the same sprite would otherwise go unnoticed.
    std::vector<uv::Sprite> sprites;
    for (const Case& c : cases) {
        uv::Object* o = uv::Spawn(*uv::resources::LoadTemplate(c.path));
        ASSERT_NE(o, nullptr) << c.path;
        ASSERT_NE(o->GetComponent<uv::RectTransform>(), nullptr) << c.path;
        EXPECT_EQ(o->GetComponent<uv::RectTransform>()->sizeDelta, c.size) << c.path;
        const auto* image = o->GetComponent<uv::Image>();
        ASSERT_NE(image, nullptr) << c.path;
        EXPECT_EQ(image->sprite.sheet, "sprites/hud.png") << c.path;
        EXPECT_FALSE(image->raycastTarget) << c.path;
        for (const uv::Sprite& seen : sprites) EXPECT_NE(seen, image->sprite) << c.path << " shares its picture";
        sprites.push_back(image->sprite);
    }
}

TEST_F(UiHudCanvasTest, DeathScreenCoversEverythingElse)
{
    uv::Object* death = uv::ui::SpawnCanvas("DeathScreen");
    ASSERT_NE(death, nullptr);
    const int order = death->GetComponent<uv::Canvas>()->sortOrder;
    for (const char* other : {"HUD", "OnScreenJoystick", "OnlyJoystick", "PauseMenu"}) {
        // The other canvases are read as data and not spawned, so the press checks below meet just
        // the death screen. A canvas file without a sortOrder counts as 0, and an equal order
        // fails because the comparison is strict.
        const uv::Json canvas = uv::resources::LoadJson(std::string("UICanvas/") + other);
        int theirs = 0;
        for (const auto& c : canvas.at("components")) {
            if (c.at("type") == "Canvas") theirs = c.value("fields", uv::Json::object()).value("sortOrder", 0);
        }
        EXPECT_GT(order, theirs) << "drawn below " << other;
    }
    uv::Object* title = Part(death, "Title");
    uv::Object* subtitle = Part(death, "Subtitle");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(title->GetComponent<uv::Label>()->text, "You died");
    EXPECT_EQ(subtitle->GetComponent<uv::Label>()->text, "Your coins were saved");
    EXPECT_GT(title->GetComponent<uv::Label>()->fontSize, subtitle->GetComponent<uv::Label>()->fontSize);
    // The shade takes every press, in each corner of the screen.
    for (Vec2 corner : {Vec2{1, 1}, Vec2{959, 1}, Vec2{1, 539}, Vec2{959, 539}}) {
        // The points lie one pixel inside the 960x540 screen set by the fixture. The first hit is
        // the one that receives the press, so it has to be the shade, whatever else is found below
        // it.
        auto hits = uv::ui::Raycast(*world, corner);
        ASSERT_FALSE(hits.empty()) << corner.x << "," << corner.y;
        EXPECT_EQ(hits.front()->Name(), "Shade");
        EXPECT_LT(hits.front()->GetComponent<uv::Image>()->color.a, 1.0f) << "the game shows through";
    }
}

/// Builds the rectangles of a canvas file's tree (its other components left out) under a canvas
/// with the file's scaler, and collects the objects that carry one of `controls`.
uv::Object* RectsOf(uv::World& world, const uv::Json& node, uv::Object* parent, const std::vector<std::string>& controls,
                    std::vector<uv::Object*>& found)
{
    // The object is made and attached before its children are visited, so the recursion always has
    // a parent to hang them on. The root call passes null and gets the top object back.
    uv::Object* o = world.CreateObject(node.value("name", "Object"));
    if (parent != nullptr) o->SetParent(parent, false);
    uv::ReadContext ctx;
    ctx.file = "UICanvas/OnScreenJoystick.json";
    for (const auto& c : node.value("components", uv::Json::array())) {
        const std::string type = c.at("type");
        const uv::Json fields = c.value("fields", uv::Json::object());
        uv::FieldReader r(fields, "", ctx);
        if (type == "Canvas") o->AddComponent<uv::Canvas>()->fields(r);
        else if (type == "CanvasScaler") o->AddComponent<uv::CanvasScaler>()->fields(r);
        else if (type == "RectTransform") o->AddComponent<uv::RectTransform>()->fields(r);
        // The control's component is not added; its type name in the file is enough to mark the
        // object. Its rectangle is all the overlap test needs.
        if (std::find(controls.begin(), controls.end(), type) != controls.end()) found.push_back(o);
    }
    for (const auto& child : node.value("children", uv::Json::array())) RectsOf(world, child, o, controls, found);
    return o;
}

TEST_F(UiHudCanvasTest, HudStaysClearOfTheTouchControls)
{
    uv::Object* hud = uv::ui::SpawnCanvas("HUD");
    std::vector<uv::Object*> controls;
    RectsOf(*world, uv::resources::LoadJson("UICanvas/OnScreenJoystick"), nullptr, {"OnScreenButton", "TouchJoystick"}, controls);
    // An empty list would let the overlap loop pass without comparing anything, so a minimum
    // number of controls is required first.
    ASSERT_GE(controls.size(), 8u);
    std::vector<uv::Object*> parts;
    for (const char* path : {"Health", "Stamina", "Ammo", "Coins", "Ore"}) parts.push_back(Part(hud, path));

    // Desktop, landscape phones from 16:9 to 21:9, a 4:3 tablet and an upright 16:9 phone.
    const uv::PixelSize screens[] = {{960, 540}, {1920, 1080}, {2340, 1080}, {2520, 1080}, {2048, 1536}, {1080, 1920}};
    // The comparisons are strict, so boxes that merely touch do not overlap: for 0..50 and 50..100
    // the test 50 < 50 is false.
    auto overlap = [](const uv::UiRect& a, const uv::UiRect& b) {
        return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
    };
    for (const uv::PixelSize& screen : screens) {
        // Boxes are worked out anew from the current screen size when asked for, so no frame is
        // needed after the change. Do not keep a box from one screen to the next.
        uv::render::SetHeadlessScreenSize(screen);
        const std::string at = std::to_string(screen.w) + "x" + std::to_string(screen.h);
        for (size_t i = 0; i < parts.size(); ++i) {
            const uv::UiRect box = ScreenBox(parts[i]);
            EXPECT_GE(box.min.x, 0) << parts[i]->Name() << " off the screen at " << at;
            EXPECT_GE(box.min.y, 0) << parts[i]->Name() << " off the screen at " << at;
            EXPECT_LE(box.Max().x, static_cast<float>(screen.w)) << parts[i]->Name() << " off the screen at " << at;
            EXPECT_LE(box.Max().y, static_cast<float>(screen.h)) << parts[i]->Name() << " off the screen at " << at;
            for (const uv::Object* control : controls)
                EXPECT_FALSE(overlap(box, ScreenBox(control))) << parts[i]->Name() << " covers " << control->Name() << " at " << at;
            // Starting at i + 1 compares each pair of parts once and never a part with itself.
            for (size_t k = i + 1; k < parts.size(); ++k)
                EXPECT_FALSE(overlap(box, ScreenBox(parts[k]))) << parts[i]->Name() << " covers " << parts[k]->Name() << " at " << at;
        }
    }
}

TEST_F(UiHudCanvasTest, HudNestsInAnotherTemplateByItsCanvasPath)
{
    uv::ObjectTemplate holder;
    holder.path = "templates/player/PlayerUi";
    holder.root = uv::Json::parse(R"({"name": "PlayerUi", "children": [{"template": "UICanvas/HUD", "name": "HUD"}]})");
    uv::Object* root = uv::Spawn(holder);
    ASSERT_NE(root, nullptr);
    uv::Object* hud = Part(root, "HUD");
    ASSERT_NE(hud, nullptr);
    EXPECT_NE(root->Find("HUD/Health/Hearts"), nullptr);
    // Exactly one canvas is expected, the nested one: the holder must not get its own, and the HUD
    // must keep the one from its file.
    EXPECT_EQ(uv::ui::Canvases(*world), (std::vector<uv::Canvas*>{hud->GetComponent<uv::Canvas>()}));
    uv::Object* heart = AddTo(root->Find("HUD/Health/Hearts"), "templates/player/hud/Hearth");
    AddTo(root->Find("HUD/Health/Hearts"), "templates/player/hud/Hearth");
    // The row keeps its shipped width of 0 here, yet the second heart still has to stand 50 to the
    // right of the first: the spacing comes from the group's child width, not from the row's size.
    Frames(1);
    EXPECT_NEAR(CanvasCorner(root->Find("HUD/Health/Hearts")->Child(1)).x - CanvasCorner(heart).x, 50, 1e-3);
}

}  // namespace
