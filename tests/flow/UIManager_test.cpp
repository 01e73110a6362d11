// The interface manager: one main canvas at a time plus one overlay; the canvas already shown is
// kept; a locked manager changes nothing; a missing or broken layout keeps what is shown.
#include "flow/UIManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;

/// A content folder with a few small canvases, good and broken.
std::string CanvasContent()
{
    // The layouts have to be on disk before the world is built, because the returned path goes to
    // the WorldTest constructor as its content root.
    const fs::path root = FreshTestFolder("uimanager");
    fs::create_directories(root / "UICanvas");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(root / "UICanvas" / (name + ".json")) << text;
    };
    // Alpha and Beta share this well-formed child, so the tests can tell them apart only by their
    // root names.
    const std::string panel =
        R"({"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
    write("Alpha", R"({"name": "Alpha", "components": [{"type": "Canvas"}], "children": [)" + panel + "]}");
    write("Beta", R"({"name": "Beta", "components": [{"type": "Canvas"}], "children": [)" + panel + "]}");
    write("Gamma", R"({"name": "Gamma", "components": [{"type": "Canvas", "fields": {"sortOrder": 5}}]})");
    // The text stops inside the components array, so it fails while being parsed, before any
    // object is described.
    write("BadJson", R"({"name": "BadJson", "components": [)");
    // This one parses, but its child has an Image without the RectTransform that the good panel
    // carries.
    write(
        "NoRect",
        R"({"name": "NoRect", "components": [{"type": "Canvas"}], "children": [{"name": "P", "components": [{"type": "Image"}]}]})");
    // Valid JSON for an object, but with no Canvas component on its root.
    write("NotACanvas", R"({"name": "NotACanvas", "components": []})");
    write("UnknownType",
          R"({"name": "UnknownType", "components": [{"type": "Canvas"}, {"type": "NoSuchWidget"}]})");
    return root.string();
}

class UIManagerTest : public WorldTest {
protected:
    UIManagerTest() : WorldTest(CanvasContent())
    {
        // init is called by hand, before any frame runs, so the manager is ready when the test
        // body starts.
        ui = world->CreateObject("Services")->AddComponent<UIManager>();
        ui->init();
    }
    UIManager* ui = nullptr;
};

TEST_F(UIManagerTest, LoadReplacesTheShownCanvasAndKeepsTheSameOne)
{
    ui->Load("Alpha");
    // The ObjectRef turns false once its object is destroyed, which is how the tests tell a kept
    // canvas from a replaced one.
    uv::ObjectRef alpha = ui->ActCanvas;
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->Name(), "Alpha(Clone)");
    EXPECT_EQ(ui->CanvasName, "Alpha");

    // The new name marks this very copy: a canvas spawned again from the file would have a child
    // called Panel and none called Touched.
    alpha->Find("Panel")->SetName("Touched");
    ui->Load("Alpha");
    Frames(1);
    ASSERT_EQ(ui->ActCanvas, alpha) << "the copy already shown stays";
    ASSERT_TRUE(alpha);
    EXPECT_NE(alpha->Find("Touched"), nullptr) << "and keeps its state";

    ui->Load("Beta");
    Frames(1);
    EXPECT_FALSE(alpha) << "the old canvas is destroyed";
    ASSERT_TRUE(ui->ActCanvas);
    EXPECT_EQ(ui->ActCanvas->Name(), "Beta(Clone)");
    EXPECT_EQ(ui->CanvasName, "Beta");
    // Counting through the world also catches a canvas left behind that the manager no longer
    // points to.
    EXPECT_EQ(world->FindAll<uv::Canvas>().size(), 1u);
}

TEST_F(UIManagerTest, LockedManagerChangesNothing)
{
    ui->Load("Alpha");
    uv::ObjectRef alpha = ui->ActCanvas;
    // This flag is the lock: while it is false, Load leaves both the canvas and CanvasName alone.
    ui->LoadNewUI = false;
    ui->Load("Beta");
    Frames(1);
    EXPECT_EQ(ui->ActCanvas, alpha);
    EXPECT_EQ(ui->CanvasName, "Alpha");
    EXPECT_EQ(world->FindAll<uv::Canvas>().size(), 1u);

    ui->LoadNewUI = true;
    ui->Load("Beta");
    // The name is checked without running a frame, so Load must set it before it returns.
    EXPECT_EQ(ui->CanvasName, "Beta");
}

TEST_F(UIManagerTest, MissingOrBrokenLayoutKeepsTheShownCanvas)
{
    ui->Load("Alpha");
    uv::ObjectRef alpha = ui->ActCanvas;
    // A frame runs before the count, so the number is a settled baseline for the comparisons in
    // the loop.
    Frames(1);
    const size_t objects = world->ObjectCount();
    for (const char* name : {"Missing", "BadJson", "NoRect", "NotACanvas", "UnknownType"}) {
        SCOPED_TRACE(name);
        // A new capture for each layout, so a message about an earlier one cannot satisfy the
        // check below.
        uv::log::Capture log;
        ui->Load(name);
        Frames(1);
        EXPECT_EQ(ui->ActCanvas, alpha);
        EXPECT_TRUE(alpha);
        EXPECT_EQ(ui->CanvasName, "Alpha");
        EXPECT_EQ(world->ObjectCount(), objects) << "nothing of the broken canvas is left";
        EXPECT_TRUE(log.Contains(std::string("UICanvas/") + name)) << "the log names the layout's file";
    }
}

TEST_F(UIManagerTest, OverlayLivesBesideTheMainCanvas)
{
    ui->Load("Alpha");
    uv::ObjectRef alpha = ui->ActCanvas;
    ui->LoadAditive("Gamma");
    uv::ObjectRef first = ui->ActAditiveCanvas;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name(), "Gamma(Clone)");

    // Beta also serves as an overlay here, and as the main canvas further down: the call decides
    // the role, not the layout.
    ui->LoadAditive("Beta");
    Frames(1);
    EXPECT_FALSE(first) << "a new overlay replaces the previous one";
    uv::ObjectRef second = ui->ActAditiveCanvas;
    ASSERT_TRUE(second);
    EXPECT_TRUE(alpha) << "the main canvas is not touched";

    {
        uv::log::Capture log;
        ui->LoadAditive("BadJson");
    }
    // A failed overlay load keeps the overlay already shown, just as a failed Load keeps the main
    // canvas.
    EXPECT_EQ(ui->ActAditiveCanvas, second);

    ui->Load("Beta");
    Frames(1);
    EXPECT_TRUE(second) << "the main canvas's change leaves the overlay";
    ASSERT_TRUE(ui->ActCanvas);
    // Both are copies of Beta at this point, so the comparison shows that the main canvas is a new
    // copy and not the overlay reused.
    EXPECT_NE(ui->ActCanvas, second);

    ui->CloseAditive();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_FALSE(ui->ActAditiveCanvas);
    EXPECT_TRUE(ui->ActCanvas);
    ui->CloseAditive();  // nothing to close
}

}  // namespace
