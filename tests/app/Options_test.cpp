// Command-line parsing of the game executable.
#include "app/Options.h"

#include <gtest/gtest.h>

#include "app/Game.h"
#include "support/world_fixture.h"

namespace {

TEST(Options, GoodArguments)
{
    ParseResult r = ParseOptions({"--headless", "--scene", "GameTest", "--seconds", "2.5", "--seed", "7", "--data-dir", "/tmp/x"});
    // Stops the test on a parse error, before seconds and seed are dereferenced below.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "GameTest");
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_FALSE(r.options.verbose) << "players see warnings and errors only";
    EXPECT_TRUE(ParseOptions({"--verbose"}).options.verbose);

    r = ParseOptions({"--replay", "run.uvreplay", "--digest-every", "60", "--crash-test", "--headless"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.replayPath, "run.uvreplay");
    EXPECT_EQ(r.options.digestEvery, 60);
    EXPECT_EQ(r.options.crashTest, "signal") << "the word after it is an option, not a kind of crash";
    // The word that was not taken as a kind of crash must still be parsed as an option of its own.
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(ParseOptions({"--crash-test", "exception"}).options.crashTest, "exception");
    EXPECT_TRUE(ParseOptions({"--no-record"}).options.noRecord);
}

TEST(Options, BadArgumentsSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : {Case{{"--frames", "ten"}, "--frames needs a whole number"},
                          Case{{"--seconds", "-1"}, "--seconds needs a number of seconds"},
                          Case{{"--seconds", "nan"}, "--seconds needs a number of seconds"},
                          Case{{"--scene"}, "--scene needs a scene name"},
                          Case{{"--scene", "--headless"}, "--scene needs a scene name"},
                          Case{{"--seed", "-3"}, "--seed needs a whole number"},
                          Case{{"--fly"}, "unknown argument '--fly'"},
                          Case{{"--bot-stop", "floors=3"}, "--bot-stop: the bot's stop rule is runs=N or pickaxe=T"},
                          Case{{"--frames", "3", "--seconds", "1"}, "not both"},
                          Case{{"--digest-every", "0"}, "--digest-every needs a whole number of frames from 1"},
                          Case{{"--record", "a", "--replay", "b"}, "--replay or --record, not both"},
                          Case{{"--replay", "b", "--seed", "3"}, "--replay plays the recorded run"},
                          Case{{"--replay"}, "--replay needs a recording"}}) {
        ParseResult r = ParseOptions(c.args);
        // A substring search, so the error may say more than the expected words; arguments
        // accepted by mistake leave the error empty and fail here too.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

class StartSceneTest : public WorldTest {};

TEST_F(StartSceneTest, NoSceneAskedOpensGameInitAndIndicesFollowTheBuild)
{
    struct Case {
        const char* asked;
        const char* name;
        int buildIndex;
    };
    // A scene can be asked for by name or by build index written as text: "6" and "GameTest" must
    // both end at index 6, and an empty string at index 0.
    for (const Case& c : {Case{"", "GameInit", 0}, Case{"0", "GameInit", 0}, Case{"8", "Biome_1", 8},
                          Case{"Biome_1", "Biome_1", 8}, Case{"MainBase", "MainBase", 3},
                          Case{"GameTest", "GameTest", 6}, Case{"6", "GameTest", 6}}) {
        world.reset();  // a fresh world per case: the biome is built once per world
        // The old world is gone before this one is made; assigning without the reset would
        // construct the new world while the old one was still alive.
        world = std::make_unique<uv::World>();
        std::string error;
        ASSERT_TRUE(Game::LoadStartScene(*world, c.asked, error)) << "'" << c.asked << "': " << error;
        const uv::SceneInfo* active = world->Scene(world->ActiveScene());
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(active->name, c.name) << "'" << c.asked << "'";
        EXPECT_EQ(active->buildIndex, c.buildIndex) << "'" << c.asked << "'";
        EXPECT_FALSE(world->Roots(world->ActiveScene()).empty()) << "'" << c.asked << "': the scene was not built";
    }
}

TEST_F(StartSceneTest, EmptyOrMissingBuildIndicesAndUnknownNamesFail)
{
    struct Case {
        const char* asked;
        const char* message;
    };
    // Index 7 is an empty slot of the build index, and it must give the same message as 99; a word
    // that is not a number is reported as an unknown name instead.
    for (const Case& c : {Case{"7", "no scene at build index 7"}, Case{"4", "no scene at build index 4"},
                          Case{"99", "no scene at build index 99"}, Case{"Atlantis", "unknown scene 'Atlantis'"}}) {
        std::string error;
        // All the cases share one world, so the count is taken anew for each: a scene left behind
        // by one case fails that case and not the ones after it.
        const size_t scenes = world->Scenes().size();
        EXPECT_FALSE(Game::LoadStartScene(*world, c.asked, error)) << c.asked;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.asked << ": " << error;
        EXPECT_EQ(world->Scenes().size(), scenes) << c.asked << ": a scene was made";
    }
}

}  // namespace
