// Sprites and cameras: drawing order, drawn sizes, the main camera among rigs, the pixel-perfect
// view, content checks, and (under Xvfb) a real window's screenshot checked pixel by pixel.
#include "platform/render/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/render/window.h"
#include "platform/tilemap/tilemap.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

namespace {

constexpr const char* kRenderContent = UV_SOURCE_DIR "/tests/content/render";

class RenderTest : public WorldTest {
protected:
    explicit RenderTest(const std::string& root = UV_SOURCE_DIR "/content") : WorldTest(root) {}
    ~RenderTest() override { uv::render::SetHeadlessScreenSize({960, 540}); }

    uv::SpriteRenderer* Sprite(const std::string& name, const std::string& layer, int order, float y)
    {
        uv::Object* o = world->CreateObject(name);
        o->SetPosition({0, y});
        auto* r = o->AddComponent<uv::SpriteRenderer>();
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    }
    uv::Camera* MakeCamera(const std::string& name, int priority)
    {
        auto* c = world->CreateObject(name)->AddComponent<uv::Camera>();
        c->priority = priority;
        return c;
    }
    std::vector<std::string> OrderNames()
    {
        std::vector<std::string> names;
        for (uv::Component* c : uv::render::DrawOrder(*world)) names.push_back(c->GetObject().Name());
        return names;
    }
};

TEST_F(RenderTest, OrderIsLayerThenOrderThenHeightThenEnabling)
{
    // Layers in content: Background, Floor, Default, Character, Foreground, Effects, UI.
    Sprite("fx", "Effects", 0, 0);
    Sprite("hero", "Character", 0, 2);
    Sprite("front", "Character", 0, -1);  // lower on screen: in front of the hero
    Sprite("raised", "Character", 1, 5);  // a higher order wins over height
    Sprite("tieA", "Default", 0, 0);
    Sprite("tieB", "Default", 0, 0);
    Sprite("bg", "Background", 3, -10);
    uv::Object* tiles = world->CreateObject("tiles");
    auto* map = tiles->AddComponent<uv::Tilemap>();
    map->sortingLayer = "Floor";
    map->Assign(nullptr, 2, 1, {1, 1}, {1, 0});
    EXPECT_EQ(OrderNames(),
              (std::vector<std::string>{"bg", "tiles", "tieA", "tieB", "hero", "front", "raised", "fx"}));

    // Disabled renderers, hidden tile layers and inactive objects are left out; enabling again
    // puts a renderer after its ties.
    world->FindByName("tieA")->GetComponent<uv::SpriteRenderer>()->SetEnabled(false);
    world->FindByName("fx")->SetActive(false);
    map->visible = false;
    EXPECT_EQ(OrderNames(), (std::vector<std::string>{"bg", "tieB", "hero", "front", "raised"}));
    world->FindByName("tieA")->GetComponent<uv::SpriteRenderer>()->SetEnabled(true);
    EXPECT_EQ(OrderNames(), (std::vector<std::string>{"bg", "tieB", "tieA", "hero", "front", "raised"}));
}

TEST_F(RenderTest, UnknownLayerSetByCodeDrawsOnDefaultWithOneWarning)
{
    uv::log::Capture log;
    Sprite("floor", "Floor", 0, 0);
    Sprite("lost", "NoSuchLayer", 0, 0);
    Sprite("char", "Character", 0, 0);
    EXPECT_EQ(OrderNames(), (std::vector<std::string>{"floor", "lost", "char"}));
    Frames(3);
    int warnings = 0;
    for (const auto& line : log.Lines())
        warnings += line.find("unknown sorting layer 'NoSuchLayer'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderTest, DrawSizeFollowsPixelsPerUnit)
{
    struct Case {
        const char* what;
        uv::Sprite sprite;
        uv::Vec2 size;
        uv::Vec2 expected;
    };
    const Case cases[] = {
        {"rect at 16 ppu", {"sprites/player.png", 0, 0, 16, 32, {0.5f, 0.5f}, 16}, {}, {1, 2}},
        {"rect at 32 ppu", {"sprites/player.png", 0, 0, 16, 32, {0.5f, 0.5f}, 32}, {}, {0.5f, 1}},
        {"whole sheet", {"sprites/player.png", 0, 0, 0, 0, {0.5f, 0.5f}, 16}, {}, {4, 6}},
        {"whole sheet at 8 ppu", {"sprites/marker.png", 0, 0, 0, 0, {0.5f, 0.5f}, 8}, {}, {2, 2}},
        {"size set", {"sprites/player.png", 0, 0, 16, 16, {0.5f, 0.5f}, 16}, {3, 1}, {3, 1}},
        {"no sheet", {}, {}, {0, 0}},
    };
    auto* r = world->CreateObject("s")->AddComponent<uv::SpriteRenderer>();
    for (const auto& c : cases) {
        r->sprite = c.sprite;
        r->size = c.size;
        EXPECT_EQ(r->DrawSize(), c.expected) << c.what;
    }
}

TEST_F(RenderTest, MainCameraIsHighestPriorityThenLastEnabled)
{
    EXPECT_EQ(uv::Camera::Main(), nullptr);
    uv::Camera* player = MakeCamera("player", 0);
    uv::Camera* rig = MakeCamera("rig", 5);
    EXPECT_EQ(uv::Camera::Main(), rig);
    rig->SetEnabled(false);
    EXPECT_EQ(uv::Camera::Main(), player);
    // A cinematic camera switched on with the same priority takes over, and hands back when
    // its object is switched off.
    uv::Camera* cinematic = MakeCamera("cinematic", 0);
    EXPECT_EQ(uv::Camera::Main(), cinematic);
    cinematic->GetObject().SetActive(false);
    EXPECT_EQ(uv::Camera::Main(), player);
    rig->SetEnabled(true);
    rig->priority = -1;
    EXPECT_EQ(uv::Camera::Main(), player);
    world->Destroy(&player->GetObject());
    Frames(1);
    EXPECT_EQ(uv::Camera::Main(), rig);
}

TEST_F(RenderTest, ViewFillsTheWindowAtTheLargestWholeScaleThatShowsTheReference)
{
    struct Case {
        uv::PixelSize screen;
        int scale;
        uv::Vec2 visible;  // reference pixels across and down
    };
    const Case cases[] = {
        {{960, 540}, 2, {480, 270}},
        {{1280, 720}, 2, {640, 360}},        // 16:9 between two scales: more of the world, no bars
        {{1920, 1080}, 4, {480, 270}},
        {{2560, 1440}, 5, {512, 288}},
        {{2340, 1080}, 4, {585, 270}},       // a 19.5:9 phone: wider
        {{1920, 1200}, 4, {480, 300}},       // 16:10: taller
        {{1280, 800}, 2, {640, 400}},
        {{1024, 768}, 2, {512, 384}},        // 4:3
        {{1600, 1200}, 3, {1600.0f / 3, 400}},  // the width limits the scale
        {{800, 800}, 1, {800, 800}},         // square: the height would allow 2, the width only 1
        {{959, 540}, 1, {959, 540}},
        {{400, 300}, 1, {400, 300}},         // smaller than the reference: the middle shows
    };
    auto* cam = MakeCamera("cam", 0);  // 480 x 270 reference pixels, 16 per unit
    for (const auto& c : cases) {
        const std::string at = std::to_string(c.screen.w) + "x" + std::to_string(c.screen.h);
        const uv::View v = uv::render::ComputeView(*cam, {10, 5}, c.screen);
        EXPECT_EQ(v.scale, c.scale) << at;
        EXPECT_EQ(v.viewport, (uv::PixelRect{0, 0, c.screen.w, c.screen.h})) << at << ": no bars";
        EXPECT_NEAR(v.VisibleReference().x, c.visible.x, 1e-3) << at;
        EXPECT_NEAR(v.VisibleReference().y, c.visible.y, 1e-3) << at;
        EXPECT_NEAR(v.VisibleWorld().x, c.visible.x / 16, 1e-3) << at;
        // The reference area fits whenever the window can hold it, and one more step of scale would not.
        if (c.screen.w >= 480 && c.screen.h >= 270) {
            EXPECT_GE(v.VisibleReference().x, 480) << at;
            EXPECT_GE(v.VisibleReference().y, 270) << at;
        }
        EXPECT_TRUE((v.scale + 1) * 480 > c.screen.w || (v.scale + 1) * 270 > c.screen.h) << at;

        // The centre is a whole screen pixel, a line of the grid; the cut pixel at each edge is
        // thinner than one scaled pixel, and the world reaches every edge of the window.
        const uv::Vec2 o = v.WorldToScreen({10, 5});
        EXPECT_EQ(o, v.Origin()) << at;
        EXPECT_EQ(o.x, std::floor(o.x)) << at;
        EXPECT_EQ(o.y, std::floor(o.y)) << at;
        const float s = static_cast<float>(v.scale);
        const float margins[] = {std::fmod(o.x, s), std::fmod(static_cast<float>(c.screen.w) - o.x, s),
                                 std::fmod(o.y, s), std::fmod(static_cast<float>(c.screen.h) - o.y, s)};
        for (float m : margins) EXPECT_LT(m, s) << at;
        const uv::Vec2 topLeft = v.ScreenToWorld({0, 0});
        const uv::Vec2 bottomRight =
            v.ScreenToWorld({static_cast<float>(c.screen.w), static_cast<float>(c.screen.h)});
        EXPECT_NEAR(bottomRight.x - topLeft.x, v.VisibleWorld().x, 1e-3) << at;
        EXPECT_NEAR(topLeft.y - bottomRight.y, v.VisibleWorld().y, 1e-3) << at;
        // Screen and world agree both ways at a corner pixel's grid line.
        const uv::Vec2 corner = v.ScreenToWorld({o.x - s * 100, o.y + s * 50});
        EXPECT_EQ(v.WorldToScreen(corner), (uv::Vec2{o.x - s * 100, o.y + s * 50})) << at;
    }
    // The zoom keeps the scale and shows less of the world.
    cam->pixelsPerUnit = 32;
    const uv::View zoomed = uv::render::ComputeView(*cam, {10, 5}, {1280, 720});
    EXPECT_EQ(zoomed.scale, 2);
    EXPECT_NEAR(zoomed.VisibleWorld().x, 20, 1e-4);
}

TEST_F(RenderTest, WorldToScreenSnapsToReferencePixels)
{
    auto* cam = MakeCamera("cam", 0);
    const uv::View v = uv::render::ComputeView(*cam, {10, 5}, {1280, 720});  // scale 2, centre at 640, 360
    struct Case {
        uv::Vec2 world;
        uv::Vec2 screen;
    };
    const Case cases[] = {
        {{10, 5}, {640, 360}},              // the centre of the view
        {{11, 5}, {672, 360}},              // one unit: 16 reference pixels, 32 screen pixels
        {{10, 6}, {640, 328}},              // y up in the world, down on screen
        {{10 + 1.0f / 32, 5}, {642, 360}},  // half a reference pixel rounds up
        {{10 - 1.0f / 32, 5}, {640, 360}},  // and on the other side too: no gap at the centre
        {{10 + 1.0f / 64, 5}, {640, 360}},  // a quarter stays
        {{-1.0f / 32, 5}, {320, 360}},      // halves round up below 0 as well: steps stay even
        {{-5, -3.4375f}, {160, 630}},       // the bottom-left corner of the reference area
    };
    for (const auto& c : cases) {
        EXPECT_EQ(v.WorldToScreen(c.world), c.screen) << c.world.x << "," << c.world.y;
    }
    EXPECT_EQ(v.ScreenToWorld({672, 328}), (uv::Vec2{11, 6}));

    // Zoom: more pixels per unit shows the same point further from the centre.
    cam->pixelsPerUnit = 32;
    EXPECT_EQ(uv::render::ComputeView(*cam, {10, 5}, {1280, 720}).WorldToScreen({11, 5}),
              (uv::Vec2{704, 360}));
    // The camera's own position snaps too, so a half-pixel camera move does not smear the picture.
    cam->pixelsPerUnit = 16;
    const uv::View moved = uv::render::ComputeView(*cam, {10 + 0.4f / 16, 5}, {1280, 720});
    EXPECT_EQ(moved.center, (uv::Vec2{10, 5}));
}

TEST_F(RenderTest, HeadlessFrameKeepsViewAndClearsShake)
{
    EXPECT_EQ(uv::render::NativeRenderer(), nullptr);
    uv::render::SetHeadlessScreenSize({1280, 720});
    EXPECT_EQ(uv::render::ScreenSize(), (uv::PixelSize{1280, 720}));
    EXPECT_FALSE(uv::render::LastView().has_value());
    auto* cam = MakeCamera("cam", 0);
    cam->GetObject().SetPosition({3, 2});
    cam->AddShake({0.5f, 0});
    cam->AddShake({0.5f, -1});
    Frames(1);
    ASSERT_TRUE(uv::render::LastView().has_value());
    EXPECT_EQ(uv::render::LastView()->center, (uv::Vec2{4, 1}));
    EXPECT_EQ(uv::render::LastView()->scale, 2);
    EXPECT_EQ(cam->Shake(), (uv::Vec2{}));
    Frames(1);
    EXPECT_EQ(uv::render::LastView()->center, (uv::Vec2{3, 2}));
    ASSERT_TRUE(uv::render::MainView().has_value());
    EXPECT_EQ(uv::render::MainView()->viewport, (uv::PixelRect{0, 0, 1280, 720}));
    cam->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(uv::render::LastView().has_value());
}

class RenderContentTest : public RenderTest {
protected:
    RenderContentTest() : RenderTest(kRenderContent) {}
};

TEST_F(RenderContentTest, RenderersAndCamerasReadFromContent)
{
    LoadScene("RenderShot");
    auto* flashed = world->FindByName("Flashed")->GetComponent<uv::SpriteRenderer>();
    EXPECT_EQ(flashed->sprite, (uv::Sprite{"sprites/player.png", 16, 0, 16, 16, {0.5f, 0}, 16}));
    EXPECT_EQ(flashed->material, uv::Material::White);
    EXPECT_TRUE(flashed->flipX);
    EXPECT_EQ(flashed->sortingLayer, "Character");
    EXPECT_EQ(uv::Camera::Main(), world->FindByName("Camera")->GetComponent<uv::Camera>());
    EXPECT_EQ(uv::Camera::Main()->referenceWidth, 400);
    // The map's tile layer draws on its Floor layer, under every sprite of the scene.
    EXPECT_EQ(uv::render::DrawOrder(*world).front()->GetObject().Name(), "Floor");
    EXPECT_EQ(uv::render::DrawOrder(*world).size(), 5u);
}

TEST_F(RenderContentTest, BrokenRenderersNameFileAndField)
{
    struct Case {
        const char* file;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {"unknown_layer", "/components/0/fields/sortingLayer", "unknown sorting layer 'Characters'"},
        {"rect_outside", "/components/0/fields/sprite", "leaves the sheet 'sprites/player.png' of 64x48"},
        {"missing_sheet", "/components/0/fields/sprite/sheet", "sprites/nothing.png: /: missing"},
        {"not_png", "/components/0/fields/sprite/sheet", "not a PNG image"},
        {"broken_png", "/components/0/fields/sprite/sheet", "broken PNG"},
        {"bad_material", "/components/0/fields/material", "expected \"Normal\" or \"White\""},
        {"material_number", "/components/0/fields/material", "expected \"Normal\" or \"White\""},
        {"zero_ppu", "/components/0/fields/sprite/pixelsPerUnit", "above 0"},
        {"no_height", "/components/0/fields/sprite/h", "needs a height"},
        {"camera_size", "/components/0/fields/referenceWidth", "above 0"},
        {"camera_ppu", "/components/0/fields/pixelsPerUnit", "above 0"},
    };
    for (const auto& c : cases) {
        const std::string file = std::string("broken/") + c.file;
        try {
            Spawn(file);
            ADD_FAILURE() << c.file << ": no error";
        } catch (const uv::ContentError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(file + ".json: " + c.where + ":"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
        }
    }
    EXPECT_EQ(world->ObjectCount(), 0u);
}

TEST(RenderSortingLayers, BrokenFileNamesThePlace)
{
    struct Case {
        const char* what;
        const char* text;  // null: no file at all
        const char* where;
        const char* message;
    };
    const Case cases[] = {
        {"missing", nullptr, "/", "missing"},
        {"not json", "{\"layers\": [", "/", "not JSON"},
        {"not an object", "[\"Default\"]", "/", "expected an object"},
        {"no list", "{}", "/layers", "expected a list of layer names"},
        {"empty list", "{\"layers\": []}", "/layers", "expected a list of layer names"},
        {"not a name", "{\"layers\": [\"Default\", 3]}", "/layers/1", "expected a layer name"},
        {"empty name", "{\"layers\": [\"Default\", \"\"]}", "/layers/1", "expected a layer name"},
        {"twice", "{\"layers\": [\"Default\", \"Floor\", \"Default\"]}", "/layers/2", "listed twice"},
        {"no Default", "{\"layers\": [\"Floor\"]}", "/layers", "'Default' is missing"},
        {"unknown key", "{\"layers\": [\"Default\"], \"order\": 1}", "/order", "unknown field"},
    };
    const auto base = std::filesystem::path(testing::TempDir()) / "render_layers";
    int n = 0;
    for (const auto& c : cases) {
        const auto root = base / std::to_string(n++);
        std::filesystem::create_directories(root / "render");
        std::filesystem::remove(root / "render/sorting_layers.json");
        if (c.text != nullptr) std::ofstream(root / "render/sorting_layers.json") << c.text;
        uv::packaged::SetRoot(root);
        try {
            uv::render::SortingLayers();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const uv::ContentError& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind(std::string("render/sorting_layers.json: ") + c.where + ":", 0), 0u)
                << c.what << ": " << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
        }
    }
    uv::packaged::SetRoot(UV_SOURCE_DIR "/content");
    EXPECT_EQ(uv::render::SortingLayerIndex("Default"), 2);
    EXPECT_EQ(uv::render::SortingLayerIndex("Nope"), -1);
}

// ---- A real window under Xvfb ------------------------------------------------------------------

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

class Picture {
public:
    explicit Picture(const std::string& path)
    {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded != nullptr) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Ok() const { return surface_ != nullptr; }
    int W() const { return surface_->w; }
    int H() const { return surface_->h; }
    Rgb At(uv::Vec2 p) const
    {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= W() || y >= H()) return {-1, -1, -1};
        const auto* px = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {px[0], px[1], px[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

class RenderWindowTest : public RenderContentTest {};

/// xvfb-run on a free display; the search starts at a number of this process's own, so that
/// test programs started side by side do not race for the same display.
std::string XvfbRun()
{
    return "xvfb-run -a -n " + std::to_string(100 + getpid() % 800);
}

TEST_F(RenderWindowTest, ScreenshotShowsTheSceneThroughThePixelPerfectCamera)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string game = UV_GAME_BINARY;
    ASSERT_TRUE(std::filesystem::exists(game)) << "build the undervein target first: " << game;
    const std::filesystem::path dir = FreshTestFolder("render");
    const std::string shot = (dir / "render_window_shot.png").string();
    // Leak checks are off for the child only: the X11 and D-Bus libraries that SDL loads at run
    // time keep a few allocations that the sanitizer cannot attribute once they are unloaded.
    // Frames of a fixed length, a data folder and a script of no input of its own: the third frame
    // is the same however busy the machine and whatever the display's pointer does.
    const std::string script = (dir / "none.input").string();
    std::ofstream{script};
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 UNDERVEIN_FRAME_DELTA=0.0166667 UNDERVEIN_DATA_DIR='" + (dir / "data").string() +
        "' UNDERVEIN_INPUT_SCRIPT='" + script + "' UNDERVEIN_SCREENSHOT='" + shot +
        "' UNDERVEIN_SCREENSHOT_FRAME=3 timeout 120 " + XvfbRun() + " -s '-screen 0 1280x720x24' '" + game +
        "' --content-dir '" + kRenderContent + "' --scene RenderShot --frames 5 --quiet";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Picture pic(shot);
    ASSERT_TRUE(pic.Ok()) << shot << ": " << IMG_GetError();

    // The same scene headless, on a screen of the screenshot's size, gives the view to check against.
    uv::render::SetHeadlessScreenSize({pic.W(), pic.H()});
    LoadScene("RenderShot");
    Frames(1);
    ASSERT_TRUE(uv::render::LastView().has_value());
    const uv::View v = *uv::render::LastView();
    ASSERT_EQ(v.scale, 2) << "the window is " << pic.W() << "x" << pic.H();
    const float s = static_cast<float>(v.scale);
    // Centre of pixel (px, py), counted from the top-left, of a picture whose top-left corner is at `corner`.
    auto pixel = [&](uv::Vec2 corner, int px, int py) {
        uv::Vec2 c = v.WorldToScreen(corner);
        return uv::Vec2{c.x + (static_cast<float>(px) + 0.5f) * s, c.y + (static_cast<float>(py) + 0.5f) * s};
    };
    // A tile of the 12 x 8 room by Tiled's column and row: its top-left corner is (c, 8 - r).
    auto tile = [&](int c, int r, int px, int py) {
        return pixel({static_cast<float>(c), 8.0f - static_cast<float>(r)}, px, py);
    };
    // A 16 x 16 sprite with its pivot at the bottom centre, standing on `feet`.
    auto standing = [&](uv::Vec2 feet, int px, int py) { return pixel({feet.x - 0.5f, feet.y + 1}, px, py); };
    const Rgb background{32, 40, 56}, tunic{60, 120, 178}, white{255, 255, 255},
        red{200, 60, 60}, pit{8, 6, 12}, core{255, 120, 60};

    // No bars: the camera's background reaches every edge of the window.
    const float right = static_cast<float>(pic.W() - 1), bottom = static_cast<float>(pic.H() - 1);
    for (const uv::Vec2 edge : {uv::Vec2{0, 0}, uv::Vec2{right, 0}, uv::Vec2{0, bottom}, uv::Vec2{right, bottom},
                                uv::Vec2{0, bottom / 2}, uv::Vec2{right / 2, 0}})
        EXPECT_EQ(pic.At(edge), background) << "window pixel " << edge.x << ", " << edge.y;
    EXPECT_EQ(pic.At(v.WorldToScreen({-3, 4}) + uv::Vec2{1, 1}), background)
        << "the higher-priority camera's background";
    EXPECT_EQ(pic.At(tile(8, 6, 8, 8)), pit) << "hole tile";
    EXPECT_EQ(pic.At(standing({5, 2.5f}, 8, 9)), tunic) << "player sprite";
    EXPECT_EQ(pic.At(standing({7, 2.5f}, 7, 9)), white) << "white material";
    EXPECT_EQ(pic.At(pixel({2, 4}, 7, 7)), core) << "marker, whole sheet, pivot in the middle";
    // The marked tile: a dot at pixels (4..5, 3..4) and a bar along row 7; then flipped
    // horizontally; then flipped along its diagonal (x and y swapped).
    EXPECT_EQ(pic.At(tile(5, 3, 4, 3)), red);
    EXPECT_NE(pic.At(tile(5, 3, 10, 3)), red);
    EXPECT_EQ(pic.At(tile(6, 3, 10, 3)), red);
    EXPECT_NE(pic.At(tile(6, 3, 4, 3)), red);
    EXPECT_EQ(pic.At(tile(7, 3, 3, 4)), red);
    EXPECT_EQ(pic.At(tile(7, 3, 7, 9)), red);
    EXPECT_NE(pic.At(tile(7, 3, 4, 3)), red);
    EXPECT_NE(pic.At(tile(7, 3, 9, 7)), red);
}

// The window's own handling of keys and closing, in this test program run again under Xvfb.
TEST(RenderWindow, F11TogglesFullscreenEscapeDoesNotQuitClosingDoes)
{
    if (std::getenv("UV_RENDER_UNDER_XVFB") == nullptr) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string command =
            "UV_RENDER_UNDER_XVFB=1 ASAN_OPTIONS=detect_leaks=0 timeout 120 " + XvfbRun() + " '" + self +
            "' --gtest_filter=RenderWindow.F11TogglesFullscreenEscapeDoesNotQuitClosingDoes";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        return;
    }
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    auto window = uv::Window::Open(uv::WindowOptions{}, error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_EQ(uv::render::NativeRenderer(), window->Renderer());
    EXPECT_EQ(uv::render::ScreenSize(), window->Size());
    EXPECT_TRUE((SDL_GetWindowFlags(window->Native()) & SDL_WINDOW_RESIZABLE) != 0);

    auto key = [&](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window->Native());
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    };
    int seen = 0;
    auto poll = [&] { window->PollEvents([&](const SDL_Event& e) { seen += e.type == SDL_KEYDOWN; }); };
    key(SDLK_ESCAPE);
    poll();
    EXPECT_FALSE(window->CloseRequested());
    key(SDLK_F11);
    poll();
    EXPECT_TRUE(window->Fullscreen());
    EXPECT_TRUE((SDL_GetWindowFlags(window->Native()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
    key(SDLK_F11);
    poll();
    EXPECT_FALSE(window->Fullscreen());
    EXPECT_EQ(seen, 3) << "every event reaches the game loop's handler";
    EXPECT_FALSE(window->CloseRequested());

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window->Native());
    SDL_PushEvent(&close);
    poll();
    EXPECT_TRUE(window->CloseRequested());
    window.reset();
    EXPECT_EQ(uv::render::NativeRenderer(), nullptr);
    SDL_Quit();
}

}  // namespace
