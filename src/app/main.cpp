// The game executable: a window by default, or the same loop headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "app/Game.h"
#include "app/Options.h"

// Parses the arguments, deals with the runs that need no game, then starts the game and hands over
// to its headless or window loop. The exit code is 2 for bad arguments and 1 for a failed start;
// otherwise it comes from the content check or the loop.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "undervein: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", UsageText().c_str());
        return 0;
    }
    if (parsed.options.checkContent) return CheckContentOnly(parsed.options);
    Game game(parsed.options);
    if (!game.Start()) {
        std::fprintf(stderr, "undervein: %s\n", game.Error().c_str());
        return 1;
    }
    return parsed.options.headless ? game.RunHeadless() : game.RunWindow();
}
