// Command-line parsing of the game executable.
#include "app/Options.h"

#include <gtest/gtest.h>

#include "app/Game.h"
#include "support/world_fixture.h"

namespace {

TEST(Options, GoodArguments)
{
    ParseResult r = ParseOptions({"--headless", "--scene", "GameTest", "--seconds", "2.5", "--seed", "7", "--data-dir", "/tmp/x"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "GameTest");
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(*r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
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
                          Case{{"--frames", "3", "--seconds", "1"}, "not both"}}) {
        ParseResult r = ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

class StartSceneTest : public WorldTest {};

TEST_F(StartSceneTest, ByNameAndByIndexAndUnknown)
{
    std::string error;
    EXPECT_TRUE(Game::LoadStartScene(*world, "GameTest", error)) << error;
    EXPECT_EQ(world->Scene(world->ActiveScene())->name, "GameTest");
    EXPECT_NE(world->FindByName("Spinner"), nullptr);
    EXPECT_TRUE(Game::LoadStartScene(*world, "0", error)) << error;
    EXPECT_FALSE(Game::LoadStartScene(*world, "99", error));
    EXPECT_NE(error.find("build index 99"), std::string::npos) << error;
    EXPECT_FALSE(Game::LoadStartScene(*world, "Atlantis", error));
    EXPECT_NE(error.find("'Atlantis'"), std::string::npos) << error;
}

}  // namespace
