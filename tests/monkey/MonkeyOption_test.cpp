// The --monkey option: read with its seed, and refused beside the bot or a replay, which would
// fight over the input.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(MonkeyOption, IsReadWithItsSeedAndRefusedBesideTheBotOrAReplay)
{
    const ParseResult ok = ParseOptions({"--headless", "--monkey", "--seed", "3", "--seconds", "60"});
    EXPECT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.monkey);
    ASSERT_TRUE(ok.options.seed.has_value());
    EXPECT_EQ(*ok.options.seed, 3u);
    EXPECT_FALSE(ParseOptions({"--headless"}).options.monkey);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--monkey", "--autoplay"},
                                                 std::vector<std::string>{"--monkey", "--replay", "run.uvreplay"}}) {
        EXPECT_NE(ParseOptions(args).error, "") << args[1];
    }
}

}  // namespace
