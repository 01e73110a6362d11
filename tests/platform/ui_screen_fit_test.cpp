// The interface on every screen shape the game meets (16:9 at three sizes, 19.5:9 phones, 16:10,
// 4:3, square, the reference itself): the shipped HUD and touch-control canvases keep each widget
// inside the window and the controls apart, at the interface scale 1 and 2; and the interface scale
// on a plain canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/object.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "support/test_folder.h"
#include "support/ui_rect.h"
#include "support/world_fixture.h"

namespace {

using uv::Vec2;

const uv::PixelSize kScreens[] = {{960, 540},  {1280, 720}, {1920, 1080}, {2560, 1440}, {2340, 1080},
                                  {1920, 1200}, {1280, 800}, {1024, 768},  {800, 800}};

std::string Name(uv::PixelSize s)
{
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

/// A screen rectangle: left, top, right, bottom.
struct Box {
    float l, t, r, b;
};

class ScreenFitTest : public WorldTest {
protected:
    ~ScreenFitTest() override
    {
        uv::ui::SetInterfaceScale(1);
        uv::render::SetHeadlessScreenSize({960, 540});
    }

    static Box BoxOf(const uv::Object& o)
    {
        auto c = o.GetComponent<uv::RectTransform>()->ScreenCorners();
        if (!c) return {-1e6f, -1e6f, -1e6f, -1e6f};
        Box box{(*c)[0].x, (*c)[0].y, (*c)[0].x, (*c)[0].y};
        for (const Vec2& p : *c) {
            box.l = std::min(box.l, p.x);
            box.r = std::max(box.r, p.x);
            box.t = std::min(box.t, p.y);
            box.b = std::max(box.b, p.y);
        }
        return box;
    }
};

// ---- The shipped canvases ----

/// The layout of a shipped canvas: its objects with only their rectangles, canvas and scaler (the
/// game's components are not linked into this program), parts put in place. `widgets` gets the
/// paths of what must stay on screen: the touch controls (a stick's base for a stick that moves
/// its knob) and, with `topLevel`, every child of the root.
class ShippedLayout {
public:
    ShippedLayout(const std::string& canvas, bool topLevel) : topLevel_(topLevel)
    {
        json = Filter(Read("UICanvas/" + canvas + ".json"), "", 0);
    }
    uv::Json json;
    std::vector<std::string> widgets;

private:
    static uv::Json Read(const std::string& file)
    {
        std::ifstream in(std::string(UV_SOURCE_DIR) + "/content/" + file);
        return uv::Json::parse(in);
    }
    uv::Json Filter(const uv::Json& node, const std::string& path, int depth)
    {
        uv::Json source = node;
        if (node.contains("template")) {
            source = Read(node["template"].get<std::string>() + ".json");
            if (node.contains("name")) source["name"] = node["name"];
        }
        const std::string name = source.value("name", "");
        const std::string here = depth == 0 ? "" : (path.empty() ? name : path + "/" + name);
        uv::Json out = uv::Json::object();
        out["name"] = name;
        if (source.contains("active")) out["active"] = source["active"];
        out["components"] = uv::Json::array();
        for (const auto& c : source.value("components", uv::Json::array())) {
            const std::string type = c.value("type", "");
            if (type == "Canvas" || type == "CanvasScaler" || type == "RectTransform") out["components"].push_back(c);
            if (type == "OnScreenButton" || type == "TouchJoystick") Keep(here);
            if (type == "CustomJoystick") Keep(path);  // the knob moves inside its base
        }
        if (depth == 1 && topLevel_) Keep(here);
        out["children"] = uv::Json::array();
        for (const auto& child : source.value("children", uv::Json::array()))
            out["children"].push_back(Filter(child, here, depth + 1));
        return out;
    }
    void Keep(const std::string& path)
    {
        if (std::find(widgets.begin(), widgets.end(), path) == widgets.end()) widgets.push_back(path);
    }
    bool topLevel_;
};

class ShippedCanvasFit : public ScreenFitTest {
protected:
    struct Placed {
        std::string name;
        Box box;
    };

    /// Spawns the HUD with one of the control canvases, from layout-only copies in a folder of
    /// the test's own.
    void SpawnHudWith(const std::string& controls)
    {
        const auto dir = FreshTestFolder("ui_screen_fit");
        std::filesystem::create_directories(dir / "UICanvas");
        ShippedLayout hud("HUD", true), pad(controls, false);
        std::ofstream(dir / "UICanvas" / "HUD.json") << hud.json.dump();
        std::ofstream(dir / "UICanvas" / (controls + ".json")) << pad.json.dump();
        uv::packaged::SetRoot(dir.string());
        uv::resources::Clear();
        auto add = [this](uv::Object* root, const std::vector<std::string>& paths, const std::string& canvas) {
            ASSERT_NE(root, nullptr) << canvas;
            for (const std::string& p : paths) {
                uv::Object* o = root->Find(p);
                ASSERT_NE(o, nullptr) << canvas << ": " << p;
                objects_.push_back({canvas + ":" + p, o});
            }
        };
        add(uv::ui::SpawnCanvas("HUD"), hud.widgets, "HUD");
        add(uv::ui::SpawnCanvas(controls), pad.widgets, controls);
        // The compass sits at the top centre of the biome's controls.
        if (uv::Object* compass = world->FindByName("Compass")) objects_.push_back({controls + ":Compass", compass});
    }

    std::vector<Placed> Place(uv::PixelSize screen)
    {
        uv::render::SetHeadlessScreenSize(screen);
        std::vector<Placed> placed;
        for (const auto& [name, o] : objects_) placed.push_back({name, BoxOf(*o)});
        return placed;
    }

    /// Every widget inside the window, and no two of them over each other.
    void ExpectFit(const std::vector<Placed>& placed, uv::PixelSize screen, const std::string& at)
    {
        constexpr float kSlack = 0.01f;
        for (const Placed& p : placed) {
            EXPECT_GE(p.box.l, -kSlack) << p.name << " at " << at;
            EXPECT_GE(p.box.t, -kSlack) << p.name << " at " << at;
            EXPECT_LE(p.box.r, static_cast<float>(screen.w) + kSlack) << p.name << " at " << at;
            EXPECT_LE(p.box.b, static_cast<float>(screen.h) + kSlack) << p.name << " at " << at;
            EXPECT_GT(p.box.r - p.box.l, 1) << p.name << " at " << at;
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            for (size_t k = i + 1; k < placed.size(); ++k) {
                const Box& a = placed[i].box;
                const Box& b = placed[k].box;
                const bool apart =
                    a.r <= b.l + kSlack || b.r <= a.l + kSlack || a.b <= b.t + kSlack || b.b <= a.t + kSlack;
                EXPECT_TRUE(apart) << placed[i].name << " over " << placed[k].name << " at " << at;
            }
        }
    }

    std::vector<std::pair<std::string, uv::Object*>> objects_;
};

TEST_F(ShippedCanvasFit, MineControlsAndHudStayInsideAndApartOnEveryScreen)
{
    SpawnHudWith("OnScreenJoystick");
    ASSERT_GE(objects_.size(), 13u);  // four HUD groups, the stick, eight buttons
    for (float interfaceScale : {1.0f, 2.0f}) {
        uv::ui::SetInterfaceScale(interfaceScale);
        for (uv::PixelSize s : kScreens)
            ExpectFit(Place(s), s, Name(s) + " interface x" + std::to_string(interfaceScale));
    }
}

TEST_F(ShippedCanvasFit, BaseControlsAndHudStayInsideAndApartOnEveryScreen)
{
    SpawnHudWith("OnlyJoystick");
    ASSERT_GE(objects_.size(), 9u);  // four HUD groups, the stick, four buttons
    for (float interfaceScale : {1.0f, 2.0f}) {
        uv::ui::SetInterfaceScale(interfaceScale);
        for (uv::PixelSize s : kScreens)
            ExpectFit(Place(s), s, Name(s) + " interface x" + std::to_string(interfaceScale));
    }
}

TEST_F(ShippedCanvasFit, ControlsHugTheirCornersAndTheInterfaceScaleEnlargesThem)
{
    SpawnHudWith("OnScreenJoystick");
    auto find = [](const std::vector<Placed>& placed, const std::string& name) {
        for (const Placed& p : placed) {
            if (p.name == name) return p.box;
        }
        ADD_FAILURE() << name << " not placed";
        return Box{};
    };
    auto centre = [](const Box& b) { return Vec2{(b.l + b.r) / 2, (b.t + b.b) / 2}; };
    for (uv::PixelSize s : kScreens) {
        const auto normal = Place(s);
        const Vec2 stick = centre(find(normal, "OnScreenJoystick:TouchArea/Joystick"));
        const Vec2 attack = centre(find(normal, "OnScreenJoystick:AttackButton"));
        const Vec2 hearts = centre(find(normal, "HUD:Health"));
        const Vec2 pause = centre(find(normal, "OnScreenJoystick:PauseButton"));
        const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
        // The stick bottom-left, Attack bottom-right, the hearts top-left, Pause top-right: with
        // the window's corners, not with the reference area in its middle.
        EXPECT_TRUE(stick.x < w / 4 && stick.y > h / 2) << Name(s);
        EXPECT_TRUE(attack.x > w * 3 / 4 && attack.y > h * 3 / 4) << Name(s);
        EXPECT_TRUE(hearts.x < w / 4 && hearts.y < h / 4) << Name(s);
        EXPECT_TRUE(pause.x > w * 3 / 4 && pause.y < h / 4) << Name(s);
    }
    // Where the window has room to spare, the interface scale makes the controls bigger.
    for (uv::PixelSize s : {uv::PixelSize{1280, 720}, uv::PixelSize{1920, 1080}, uv::PixelSize{2560, 1440}}) {
        const Box normal = find(Place(s), "OnScreenJoystick:AttackButton");
        uv::ui::SetInterfaceScale(2);
        const Box bigger = find(Place(s), "OnScreenJoystick:AttackButton");
        uv::ui::SetInterfaceScale(1);
        EXPECT_GT(bigger.r - bigger.l, (normal.r - normal.l) * 1.1f) << Name(s);
    }
}

// ---- The interface scale on a plain canvas ----

TEST_F(ScreenFitTest, InterfaceScaleMultipliesOverlayCanvasesAndCornersStayInside)
{
    uv::Object* root = world->CreateObject("Canvas");
    root->AddComponent<uv::Canvas>();
    auto* scaler = root->AddComponent<uv::CanvasScaler>();
    scaler->referenceResolution = {960, 540};
    scaler->matchWidthOrHeight = 0.5f;
    uv::Object* bare = world->CreateObject("Bare");  // an overlay canvas without a scaler
    bare->AddComponent<uv::Canvas>();
    // A 120 x 80 panel 10 units in from each corner.
    struct Corner {
        const char* name;
        Vec2 anchor;
        Vec2 offset;
    };
    const Corner corners[] = {{"BottomLeft", {0, 0}, {10, 10}},
                              {"TopLeft", {0, 1}, {10, -10}},
                              {"TopRight", {1, 1}, {-10, -10}},
                              {"BottomRight", {1, 0}, {-10, 10}}};
    std::vector<uv::Object*> panels;
    for (const Corner& c : corners)
        panels.push_back(AddUiRect(*world, root, c.name, c.anchor, c.anchor, c.anchor, c.offset, {120, 80}));

    for (uv::PixelSize s : {uv::PixelSize{800, 800}, uv::PixelSize{1280, 720}}) {
        uv::render::SetHeadlessScreenSize(s);
        uv::ui::SetInterfaceScale(1);
        const float base = root->GetComponent<uv::Canvas>()->ScaleFactor();
        uv::ui::SetInterfaceScale(2);
        const float f = root->GetComponent<uv::Canvas>()->ScaleFactor();
        EXPECT_NEAR(f, base * 2, 1e-4) << Name(s);
        EXPECT_NEAR(bare->GetComponent<uv::Canvas>()->ScaleFactor(), 2, 1e-6) << Name(s);
        for (size_t i = 0; i < panels.size(); ++i) {
            const Box b = BoxOf(*panels[i]);
            const std::string at = std::string(corners[i].name) + " at " + Name(s);
            EXPECT_NEAR(b.r - b.l, 120 * f, 1e-2) << at;
            EXPECT_NEAR(b.b - b.t, 80 * f, 1e-2) << at;
            EXPECT_GE(b.l, 0) << at;
            EXPECT_GE(b.t, 0) << at;
            EXPECT_LE(b.r, static_cast<float>(s.w)) << at;
            EXPECT_LE(b.b, static_cast<float>(s.h)) << at;
            // Still 10 units (now 10 * f pixels) from its two edges.
            const float dx = corners[i].anchor.x == 0 ? b.l : static_cast<float>(s.w) - b.r;
            const float dy = corners[i].anchor.y == 1 ? b.t : static_cast<float>(s.h) - b.b;
            EXPECT_NEAR(dx, 10 * f, 1e-2) << at;
            EXPECT_NEAR(dy, 10 * f, 1e-2) << at;
        }
        // The pointer finds the panel where it is drawn.
        const Box tr = BoxOf(*panels[2]);
        auto local = uv::ui::ScreenPointToLocal(*panels[2]->GetComponent<uv::RectTransform>(),
                                                {(tr.l + tr.r) / 2, (tr.t + tr.b) / 2});
        ASSERT_TRUE(local.has_value());
        EXPECT_NEAR(local->x, -60, 1e-2);  // pivot top-right: the middle is half a panel left and down
        EXPECT_NEAR(local->y, -40, 1e-2);
    }
}

TEST_F(ScreenFitTest, MinimumCanvasSizeLimitsTheInterfaceScaleButNeverShrinks)
{
    uv::Object* root = world->CreateObject("Canvas");
    root->AddComponent<uv::Canvas>();
    auto* scaler = root->AddComponent<uv::CanvasScaler>();
    scaler->referenceResolution = {960, 540};
    scaler->screenMatchMode = uv::ScreenMatchMode::Expand;
    auto* canvas = root->GetComponent<uv::Canvas>();
    struct Case {
        uv::PixelSize screen;
        Vec2 minimum;
        float interfaceScale;
        float factor;
    };
    const Case cases[] = {
        {{1920, 1080}, {720, 480}, 1, 2},        // Expand: 1080 / 540
        {{1920, 1080}, {720, 480}, 2, 2.25f},    // 1080 / 480: the height the layout needs
        {{1920, 1080}, {720, 480}, 1.1f, 2.2f},  // below the limit: multiplied
        {{1440, 1440}, {720, 480}, 2, 2},        // 1440 / 720: the width the layout needs
        {{1920, 1080}, {0, 0}, 2, 4},            // no limit
        {{1920, 1080}, {0, 360}, 2, 3},          // a limit on one side only
        {{1920, 1080}, {2000, 0}, 2, 2},         // a limit the window cannot meet keeps the plain factor
    };
    for (const Case& c : cases) {
        const std::string at = Name(c.screen) + " x" + std::to_string(c.interfaceScale);
        scaler->minimumCanvasSize = c.minimum;
        uv::render::SetHeadlessScreenSize(c.screen);
        uv::ui::SetInterfaceScale(c.interfaceScale);
        EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-4) << at;
    }
}

TEST(InterfaceScale, KeepsToOneToTwoAndRefusesNotANumber)
{
    struct Case {
        float asked, kept;
    };
    const Case cases[] = {{1.5f, 1.5f}, {3, 2}, {0.5f, 1}, {-1, 1}, {2, 2}, {1, 1}};
    for (const Case& c : cases) {
        uv::ui::SetInterfaceScale(c.asked);
        EXPECT_EQ(uv::ui::InterfaceScale(), c.kept) << c.asked;
    }
    uv::ui::SetInterfaceScale(1.25f);
    uv::ui::SetInterfaceScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(uv::ui::InterfaceScale(), 1.25f);
    uv::ui::SetInterfaceScale(1);
}

}  // namespace
