// Broken content never crashes the game: each file of a table, changed in a private copy of the
// shipped content, is refused with one "file: place: what" line by the loader the game uses for
// it, and the real game started on a few of them exits 1 with that line. `--check-content` prints
// every problem of a content folder and its exit says whether there was one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ContentCheck.h"
#include "app/InputAssetCheck.h"
#include "platform/content/content_error.h"
#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/tilemap/tilemap.h"
#include "player/BulletsPool.h"

namespace {

namespace fs = std::filesystem;

/// A private copy of the shipped content, removed with it; the game's content folder meanwhile.
class ScratchContent {
public:
    ScratchContent()
    {
        std::string name = (fs::temp_directory_path() / "undervein-broken-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) std::abort();
        dir_ = name;
        fs::copy(UV_SOURCE_DIR "/content", Root(), fs::copy_options::recursive);
        fs::create_directories(Data());
        uv::packaged::SetRoot(Root());
        uv::resources::Clear();
    }
    ~ScratchContent()
    {
        uv::resources::Clear();
        uv::packaged::SetRoot(UV_SOURCE_DIR "/content");
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    fs::path Root() const { return dir_ / "content"; }
    /// A data folder of its own for the game started on this copy.
    fs::path Data() const { return dir_ / "data"; }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(Root() / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream out(Root() / name, std::ios::binary | std::ios::trunc);
        out << text;
    }
    /// Replaces the first `from` in the file; the case is wrong, not the game, when it is not there.
    void Replace(const std::string& name, const std::string& from, const std::string& to) const
    {
        std::string text = Read(name);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << name << " has no '" << from << "'";
        Write(name, text.replace(at, from.size(), to));
    }

private:
    fs::path dir_;
};

struct GameRun {
    int exit = -1;
    std::string output;
};

/// Runs the built game on a content folder, standard output and error together.
GameRun RunGame(const fs::path& content, const fs::path& data, const std::string& args)
{
    const std::string command = std::string("'") + UV_GAME_BINARY + "' --content-dir '" + content.string() +
                                "' --data-dir '" + data.string() + "' " + args + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

/// A template whose children nest `depth` levels below its root.
std::string NestedChildren(int depth)
{
    std::string text;
    text.reserve(static_cast<size_t>(depth) * 32);
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"Level\", \"children\": [";
    text += "{\"name\": \"Leaf\"}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

std::string Repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

/// Loads a content file the way the game does for its folder; the content error's line, or "".
std::string LoadLikeTheGame(const std::string& file)
{
    const std::string path = fs::path(file).replace_extension().generic_string();
    try {
        uv::World world;
        if (file.starts_with("templates/")) uv::Spawn(path);
        else if (file.starts_with("data/")) uv::resources::LoadAsset(path);
        else if (file.starts_with("maps/")) uv::LoadTilemap(file);
        else if (file == "input/InputMapping.json") CheckInputMappingAsset();
        else ADD_FAILURE() << "no loader for " << file;
    } catch (const uv::ContentError& e) {
        return e.what();
    }
    return "";
}

struct BrokenCase {
    const char* name;
    const char* file;
    std::function<void(const ScratchContent&, const char* file)> edit;
    /// What the one line the game prints says after the file's name: the place and the fault.
    std::string expected;
    /// Also start the game on it (its first scene reads the file) and expect exit 1 with the line.
    bool startTheGame;
};

auto ReplaceWith(std::string from, std::string to)
{
    return [from, to](const ScratchContent& c, const char* file) { c.Replace(file, from, to); };
}

const char* const kPool = "templates/player/BulletsPool.json";
const char* const kPlayer = "templates/player/Player.json";
const char* const kOre = "data/items/ores/Break.json";
const char* const kChest = "data/drops/chests/GoldenChest.json";
const char* const kInput = "input/InputMapping.json";
const char* const kFloor = "maps/biome1/Floor01.tmj";

const std::vector<BrokenCase>& Cases()
{
    static const std::vector<BrokenCase> cases = {
        {"a pool of two billion bullets", kPool, ReplaceWith("\"PoolSize\": 40", "\"PoolSize\": 2000000000"),
         "/components/0/fields/PoolSize: expected a count from 0 to 10000, found 2000000000",
         true},
        {"a pool of minus one", kPool, ReplaceWith("\"PoolSize\": 40", "\"PoolSize\": -1"),
         "/components/0/fields/PoolSize: expected a count from 0 to 10000, found -1", false},
        {"a fraction for a whole number", kPool, ReplaceWith("\"PoolSize\": 40", "\"PoolSize\": 40.5"),
         "/components/0/fields/PoolSize: expected a whole number, found a number", false},
        {"a whole number past 32 bits", kOre, ReplaceWith("\"MaxStack\": 99", "\"MaxStack\": 18446744073709551615"),
         "/MaxStack: expected a whole number from -2147483648 to 2147483647, found 18446744073709551615",
         false},
        {"two billion rolls of a chest", kChest, ReplaceWith("\"itemsToDrop\": 3", "\"itemsToDrop\": 2000000000"),
         "/itemsToDrop: expected a count from 0 to 1000, found 2000000000", false},
        {"children 100,000 deep", kPool,
         [](const ScratchContent& c, const char* file) { c.Write(file, NestedChildren(100000)); },
         "/: lists and objects nest deeper than 256 levels", true},
        {"children 100 deep (the JSON itself within its cap)", kPool,
         [](const ScratchContent& c, const char* file) { c.Write(file, NestedChildren(100)); },
         Repeated("/children/0", 65) + ": children nest more than 64 levels deep", false},
        {"lists 300 deep in a record", kOre,
         ReplaceWith("\"MaxStack\": 99", "\"MaxStack\": " + Repeated("[", 300) + Repeated("]", 300)),
         "/: lists and objects nest deeper than 256 levels", false},
        {"an offset past a float's range", kPlayer, ReplaceWith("\"offset\": [0, -0.2]", "\"offset\": [1e39, -0.2]"),
         "/components/1/fields/offset/0: expected a number from -3.40282e+38 to 3.40282e+38, found 1e+39", true},
        {"a string of 70,000 bytes", kOre,
         ReplaceWith("\"Dropped by tier-3 rocks.\"", "\"" + std::string(70000, 'x') + "\""),
         "/InternalDescription: expected a string of at most 65536 bytes, found 70000", false},
        {"a list of 70,000 drops", kChest, ReplaceWith("\"DropsList\": [", "\"DropsList\": [" + Repeated("{}, ", 70000)),
         "/DropsList: expected a list of at most 65536 entries, found 70008", false},
        {"an input asset cut short", kInput,
         [](const ScratchContent& c, const char* file) { c.Write(file, c.Read(file).substr(0, 500)); },
         "/: valid JSON", true},
        {"an input asset without the Attack action", kInput,
         [](const ScratchContent& c, const char* file) {
             // The action and its bindings renamed together: the asset itself still reads.
             std::string text = c.Read(file);
             for (size_t at = text.find("\"Attack\""); at != std::string::npos; at = text.find("\"Attack\"", at))
                 text.replace(at, 8, "\"Strike\"");
             c.Write(file, text);
         },
         "/maps: the map 'Player' has no action 'Attack'", true},
        {"a tileset image that is not there", kFloor,
         ReplaceWith("\"image\": \"../../sprites/tiles.png\"", "\"image\": \"../../sprites/no_such_tiles.png\""),
         "/tilesets/0/image: no image at 'sprites/no_such_tiles.png'", false},
    };
    return cases;
}

TEST(BrokenContent, EachCaseIsRefusedWithItsFileAndPlace)
{
    for (const BrokenCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ScratchContent content;
        ASSERT_EQ(LoadLikeTheGame(c.file), "") << "the shipped file must load before the case breaks it";
        c.edit(content, c.file);
        uv::resources::Clear();
        const std::string error = LoadLikeTheGame(c.file);
        // The parser's own words may follow the expected line (a JSON syntax error).
        EXPECT_EQ(error.rfind(std::string(c.file) + ": " + c.expected, 0), 0u) << error;
    }
}

TEST(BrokenContent, APoolPastItsCapIsRefusedBeforeAnyBulletIsMade)
{
    ScratchContent content;
    content.Replace(kPool, "\"PoolSize\": 40", "\"PoolSize\": 2000000000");
    uv::World world;
    EXPECT_THROW(uv::Spawn("templates/player/BulletsPool"), uv::ContentError);
    // The half-built pool is removed whole, and no bullet was ever made.
    EXPECT_TRUE(world.FindAll<BulletsPool>(true).empty());
    EXPECT_TRUE(world.Roots(world.ActiveScene()).empty());
}

TEST(BrokenContent, TheGameStoppedByABrokenFileExitsOneWithItsLine)
{
    for (const BrokenCase& c : Cases()) {
        if (!c.startTheGame) continue;
        SCOPED_TRACE(c.name);
        ScratchContent content;
        c.edit(content, c.file);
        const GameRun run = RunGame(content.Root(), content.Data(), "--headless --scene Biome_1 --frames 2 --no-record");
        EXPECT_EQ(run.exit, 1) << run.output;
        EXPECT_NE(run.output.find(std::string(c.file) + ": " + c.expected), std::string::npos) << run.output;
    }
}

TEST(BrokenContent, ADamagedRebindingFallsBackToTheShippedKeys)
{
    ScratchContent content;
    // The player's rebindings live in the preferences, over the shipped asset.
    std::ofstream(content.Data() / "prefs.json") << R"({"Settings.InputOverrides": "{\"Player/Attack\": [broken"})";
    const GameRun run = RunGame(content.Root(), content.Data(), "--headless --scene Biome_1 --frames 2 --no-record");
    EXPECT_EQ(run.exit, 0) << run.output;
    EXPECT_NE(run.output.find("the stored key bindings are damaged and ignored; the shipped ones stay"), std::string::npos)
        << run.output;
}

TEST(CheckContent, PrintsEveryPlantedFaultAndExitsOne)
{
    ScratchContent content;
    content.Replace(kPool, "\"PoolSize\": 40", "\"PoolSize\": 2000000000");
    content.Replace(kFloor, "\"image\": \"../../sprites/tiles.png\"", "\"image\": \"../../sprites/no_such_tiles.png\"");
    const GameRun run = RunGame(content.Root(), content.Data(), "--check-content");
    EXPECT_EQ(run.exit, 1) << run.output;
    EXPECT_NE(run.output.find("templates/player/BulletsPool.json: /components/0/fields/PoolSize: expected a count"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("/tilesets/0/image: no image at 'sprites/no_such_tiles.png'"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("content check: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" 2 problems"), std::string::npos) << run.output;
}

TEST(CheckContent, TheShippedContentIsClean)
{
    uv::packaged::SetRoot(UV_SOURCE_DIR "/content");
    uv::resources::Clear();
    const ContentCheckResult r = CheckContent();
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    EXPECT_GT(r.filesChecked, 250);
}

}  // namespace
