// Application facilities: only web addresses reach the browser, quality levels with their change
// event, the target frame rate and quit on the world, and the full collection releasing caches.
#include "platform/core/app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "support/world_fixture.h"

namespace {

// Swaps the URL opener for a recorder, so OpenURL can be tested without starting a browser. The
// recorder captures this, so the destructor must put the previous opener back before the fixture's
// members are gone.
class AppTest : public WorldTest {
protected:
    AppTest()
    {
        previous_ = uv::app::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return openerSucceeds;
        });
    }
    ~AppTest() override { uv::app::SetUrlOpener(previous_); }

    std::vector<std::string> opened;
    // Read at the moment of each call, so a test can flip it midway to make opening fail.
    bool openerSucceeds = true;

private:
    std::function<bool(const std::string&)> previous_;
};

TEST_F(AppTest, OpenUrlPassesOnlyWebAddresses)
{
    // A correct scheme is not enough: there must be a host, percent escapes need two hex digits,
    // and spaces, line breaks and shell characters such as backticks and semicolons are refused.
    const std::string refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "mailto:someone@example.com",
        "https://",
        "https:///path",
        "http:/example.com",
        " https://example.com",
        "-https://example.com",
        "https://exa mple.com",
        "https://example.com/\n",
        "https://example.com/$(reboot)",
        "https://example.com/`id`",
        "https://example.com/a;rm -rf",
        "https://example.com/'x'",
        "https://example.com/%zz",
        "https://example.com/%4",
        "https://example.com/" + std::string(3000, 'a'),
    };
    for (const auto& url : refused) {
        uv::log::Capture capture;
        EXPECT_FALSE(uv::app::OpenURL(url)) << url;
        EXPECT_TRUE(capture.Contains("refused")) << url;
    }
    // The message is built only when the check fails, so front() is not called on the empty
    // vector.
    EXPECT_TRUE(opened.empty()) << "a refused address reached the opener: " << opened.front();

    const std::string accepted[] = {
        "https://discord.gg/undervein",
        "HTTP://Example.com:8080/a/b?x=1&y=%20two#top",
        "http://[::1]/",
    };
    for (const auto& url : accepted) EXPECT_TRUE(uv::app::OpenURL(url)) << url;
    EXPECT_EQ(opened, (std::vector<std::string>(std::begin(accepted), std::end(accepted))));

    openerSucceeds = false;
    EXPECT_FALSE(uv::app::OpenURL("https://example.com")) << "a browser that cannot start is reported";
}

TEST_F(AppTest, QualityLevelsClampAndAnnounceChanges)
{
    const auto& names = uv::app::QualityNames();
    ASSERT_EQ(names, (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(uv::app::QualityLevel(), 2) << "a new world starts at the highest level";
    std::vector<std::pair<int, bool>> changes;
    uv::app::QualityChanged().Add([&](int level, bool expensive) { changes.emplace_back(level, expensive); });
    // Five calls give four events. Starting from 2, the first 0 is announced and the repeated 0 is
    // silent, then 1 passes on its false flag, 9 clamps to 2 and -3 clamps to 0. The flag is true
    // when left out.
    uv::app::SetQualityLevel(0);
    uv::app::SetQualityLevel(0);
    uv::app::SetQualityLevel(1, false);
    uv::app::SetQualityLevel(9);
    uv::app::SetQualityLevel(-3);
    EXPECT_EQ(uv::app::QualityLevel(), 0);
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, true}, {0, true}}));
}

TEST_F(AppTest, FrameRateAndQuitGoToTheWorld)
{
    uv::app::SetTargetFrameRate(30);
    EXPECT_EQ(world->time().targetFrameRate, 30);
    // Zero is not stored as a rate: it reads back as -1.
    uv::app::SetTargetFrameRate(0);
    EXPECT_EQ(uv::app::TargetFrameRate(), -1);
    EXPECT_FALSE(world->QuitRequested());
    uv::app::Quit();
    EXPECT_TRUE(world->QuitRequested());
}

TEST_F(AppTest, FullCollectionReleasesOnlyUnusedSounds)
{
    // Empties the cache of clips nobody holds, so the count of 2 below comes from this test's own
    // loads.
    uv::app::Collect();
    auto held = uv::audio::LoadClip("audio/hit.wav");
    // The result is dropped at once, so only the cache still refers to this clip, while held keeps
    // the other in use.
    uv::audio::LoadClip("audio/click.wav");
    EXPECT_EQ(uv::audio::CachedClipCount(), 2u);
    int hooks = 0;
    uv::ListenerId id = uv::app::AddCollectHook([&] { ++hooks; });
    uv::app::Collect();
    // Removed between the two collections, so the hook runs in the first only and the count stays
    // at 1.
    uv::app::RemoveCollectHook(id);
    uv::app::Collect();
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(uv::audio::CachedClipCount(), 1u);
    EXPECT_EQ(uv::audio::LoadClip("audio/hit.wav"), held) << "a clip in use stays shared";
}

}  // namespace
