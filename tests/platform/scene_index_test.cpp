// The build index with empty slots: lookups by index and by name, the start scene, an empty slot
// asked for (logged, nothing loaded, the game goes on) and broken index files naming the place.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/content/content_error.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/scenes/scenes.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

namespace {

using uv::BuildIndex;
using uv::LoadSceneMode;

/// A content folder of its own: two scenes, Alpha and Beta (one object each, named after the
/// scene), and an index file each case writes.
std::string MakeContent()
{
    // A fresh folder for each fixture keeps the index file one case writes out of the next case.
    auto root = FreshTestFolder("scene_index");
    std::filesystem::create_directories(root / "scenes");
    // The two pieces of raw string join around the name, so Alpha.json holds {"objects": [{"name":
    // "Alpha"}]}. A scene's arrival can then be checked with FindByName on the scene's own name.
    for (const char* name : {"Alpha", "Beta"}) {
        std::ofstream(root / "scenes" / (std::string(name) + ".json"))
            << R"({"objects": [{"name": ")" << name << R"("}]})";
    }
    return root.string();
}

class SceneIndexTest : public WorldTest {
protected:
    // Delegates so that MakeContent runs once and before the base is built: the same path goes to
    // WorldTest, which needs the folder in place, and to root_ for later index files.
    SceneIndexTest() : SceneIndexTest(MakeContent()) {}

    /// Replaces the index file and forgets the one read before.
    void WriteIndex(const std::string& text)
    {
        // The stream is a temporary, so it closes at the end of this statement and the text is on
        // disk before anything reads the index again.
        std::ofstream(std::filesystem::path(root_) / "scenes" / "index.json") << text;
        uv::resources::Clear();
    }

    uv::SceneManager& scenes = uv::SceneManager::Of(*world);

private:
    explicit SceneIndexTest(const std::string& root) : WorldTest(root), root_(root) {}
    std::string root_;
};

TEST_F(SceneIndexTest, GapsKeepTheirPlacesAndStartNamesTheOpeningScene)
{
    // Positions count from 0 and the nulls take part: Alpha is 1, Beta is 4 and the count is 5. In
    // the list of names a null reads back as an empty string.
    WriteIndex(R"({"scenes": [null, "Alpha", null, null, "Beta"], "start": "Beta"})");
    EXPECT_EQ(uv::resources::SceneIndex(), (std::vector<std::string>{"", "Alpha", "", "", "Beta"}));
    EXPECT_EQ(uv::resources::StartScene(), "Beta");
    EXPECT_EQ(scenes.SceneCountInBuildSettings(), 5);

    uv::SceneId beta = scenes.LoadScene(BuildIndex{4});
    ASSERT_NE(beta, 0);
    EXPECT_EQ(world->Scene(beta)->name, "Beta");
    EXPECT_EQ(world->Scene(beta)->buildIndex, 4);
    EXPECT_NE(world->FindByName("Beta"), nullptr);

    // Additive keeps Beta loaded, so both Find calls below have a scene to return. Loaded by name,
    // Alpha still gets its place in the list, 1, as its build index.
    uv::SceneId alpha = scenes.LoadScene("Alpha", LoadSceneMode::Additive);
    ASSERT_NE(alpha, 0);
    EXPECT_EQ(world->Scene(alpha)->buildIndex, 1);
    EXPECT_EQ(scenes.Find(BuildIndex{1}), alpha);
    EXPECT_EQ(scenes.Find(BuildIndex{4}), beta);
}

TEST_F(SceneIndexTest, WithoutStartTheFirstSceneListedOpens)
{
    // Two empty slots come first, so the opening scene is the one at position 2, not whatever
    // stands at 0.
    WriteIndex(R"({"scenes": [null, null, "Beta", "Alpha"]})");
    EXPECT_EQ(uv::resources::StartScene(), "Beta");
    // A list with nothing but empty slots is a valid file: the start scene is an empty string and
    // no error is thrown.
    WriteIndex(R"({"scenes": [null]})");
    EXPECT_EQ(uv::resources::StartScene(), "");
}

TEST_F(SceneIndexTest, AnEmptySlotLoadsNothingAndTheGameGoesOn)
{
    WriteIndex(R"({"scenes": [null, "Alpha", null, "Beta"]})");
    uv::SceneId alpha = scenes.LoadScene(BuildIndex{1});
    ASSERT_NE(alpha, 0);
    Frames(2);
    // The baseline is taken after two frames with Alpha in play, so a later difference comes from
    // the refused loads.
    size_t objects = world->ObjectCount();
    // 0 and 2 are the null slots of the list above. Both are inside the range, so this is the
    // empty slot's refusal and not the one for an index past the end.
    for (int index : {0, 2}) {
        for (bool async : {false, true}) {
            const std::string what = std::to_string(index) + (async ? " async" : " at once");
            const std::string message = "no scene at build index " + std::to_string(index);
            // A new capture for each pass, so that a line logged by the previous pass cannot
            // satisfy this one.
            uv::log::Capture capture;
            if (async) {
                // An operation is handed out even for an empty slot. The failure is reported
                // through it, within two frames, rather than by a null pointer or an exception.
                auto op = scenes.LoadSceneAsync(BuildIndex{index});
                Frames(2);
                ASSERT_TRUE(op->IsDone()) << what;
                EXPECT_TRUE(op->Failed()) << what;
                EXPECT_EQ(op->Error(), message) << what;
            } else {
                EXPECT_EQ(scenes.LoadScene(BuildIndex{index}), 0) << what;
                Frames(1);
            }
            EXPECT_TRUE(capture.Contains("scenes: " + message)) << what;
            // The load mode is left at its default, which replaces the loaded scenes. Alpha
            // staying loaded and active shows that the slot is refused before anything is
            // unloaded.
            EXPECT_EQ(scenes.LoadedScenes(), (std::vector<uv::SceneId>{alpha})) << what;
            EXPECT_EQ(scenes.ActiveScene(), alpha) << what;
            EXPECT_EQ(world->ObjectCount(), objects) << what;
        }
    }
    EXPECT_NE(world->FindByName("Alpha"), nullptr);
}

TEST_F(SceneIndexTest, BrokenIndexFilesNameThePlace)
{
    struct Case {
        const char* text;
        // Paths in the messages count list entries from 0, so the 3 in [null, 3] is reported at
        // /scenes/1.
        std::vector<std::string> error;  // fragments of the message
    };
    const Case cases[] = {
        {R"({"scenes": "Alpha"})", {"/scenes:", "expected a list"}},
        {R"(["Alpha"])", {"/scenes:", "expected a list"}},
        {R"({"scenes": [null, 3]})", {"/scenes/1:", "expected a scene name or null"}},
        {R"({"scenes": ["Alpha", ""]})", {"/scenes/1:", "expected a scene name or null"}},
        {R"({"scenes": ["Alpha"], "start": "Gamma"})", {"/start:", "'Gamma' is not in the list"}},
        {R"({"scenes": [null, "Alpha"], "start": ""})", {"/start:", "not in the list"}},
        {R"({"scenes": ["Alpha"], "start": null})", {"/start:", "expected a scene name"}},
        {R"({"scenes": ["Alpha"], "Start": "Alpha"})", {"/Start:", "unknown key"}},
        {R"({"scenes": ["Alpha")", {"not JSON"}},
    };
    for (const Case& c : cases) {
        WriteIndex(c.text);
        // The file is written once for both passes, so the second call must fail as well although
        // the first has already thrown. Either call reports any fault in the file: a bad start
        // also stops a caller who asks for the list alone.
        for (bool start : {false, true}) {
            try {
                if (start) uv::resources::StartScene();
                else uv::resources::SceneIndex();
                ADD_FAILURE() << c.text << ": no error";
            } catch (const uv::ContentError& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find("scenes/index.json: "), std::string::npos) << c.text << ": " << message;
                for (const auto& f : c.error)
                    EXPECT_NE(message.find(f), std::string::npos) << c.text << ": " << message;
            }
        }
    }
    // In play the broken file is logged and nothing is loaded.
    WriteIndex(R"({"scenes": ["Alpha"], "start": "Gamma"})");
    uv::log::Capture capture;
    // Slot 0 names Alpha, whose file exists, yet the bad start makes the whole index unusable: the
    // load returns 0 instead of throwing, and the scene count below is 0.
    EXPECT_EQ(scenes.LoadScene(BuildIndex{0}), 0);
    EXPECT_TRUE(capture.Contains("scenes/index.json: /start"));
    EXPECT_EQ(scenes.SceneCountInBuildSettings(), 0);
    EXPECT_EQ(world->FindByName("Alpha"), nullptr);
}

}  // namespace
