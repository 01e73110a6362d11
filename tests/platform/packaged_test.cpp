// The packaged content folder: which names resolve inside it, which are refused ("..", absolute
// paths, links that lead out of it), and the bytes read through it.
#include "platform/content/packaged.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

/// A content folder with a file, a folder, links that stay inside it and links that lead out to a
/// folder beside it.
class PackagedTest : public ::testing::Test {
protected:
    PackagedTest() : dir_(FreshTestFolder("packaged")), root_(dir_ / "content")
    {
        fs::create_directories(root_ / "sprites" / "sub");
        fs::create_directories(dir_ / "outside");
        std::ofstream(root_ / "sprites" / "a.png") << "inside";
        std::ofstream(dir_ / "outside" / "secret.txt") << "secret";
        fs::create_symlink("sprites/a.png", root_ / "inside_link");
        fs::create_symlink("sprites", root_ / "in_dir");
        fs::create_symlink(fs::absolute(root_ / "sprites" / "a.png"), root_ / "absolute_inside");
        fs::create_symlink("../outside/secret.txt", root_ / "out_link");
        fs::create_symlink("../outside", root_ / "out_dir");
        fs::create_symlink("..", root_ / "up");
        fs::create_symlink("../outside/none.txt", root_ / "dangling");
        fs::create_symlink("../../../outside", root_ / "sprites" / "sub" / "deep_out");
        uv::packaged::SetRoot(root_);
    }
    ~PackagedTest() override { uv::packaged::SetRoot(UV_SOURCE_DIR "/content"); }

    fs::path dir_;
    fs::path root_;
};

TEST_F(PackagedTest, NamesStayInsideTheFolder)
{
    struct Case {
        std::string name;
        bool resolves;
        bool exists;
    };
    const Case cases[] = {
        {"sprites/a.png", true, true},
        {"./sprites/a.png", true, true},
        {"sprites//a.png", true, true},
        {"sprites/missing.png", true, false},
        {"missing/deeper/a.png", true, false},
        {"sprites", true, false},  // a folder is not a file
        {"inside_link", true, true},
        {"in_dir/a.png", true, true},
        {"absolute_inside", true, true},
        {"", false, false},
        {"..", false, false},
        {"../outside/secret.txt", false, false},
        {"sprites/../../outside/secret.txt", false, false},
        {"sprites/../sprites/a.png", false, false},  // any ".." is refused, even one that comes back
        {(dir_ / "outside" / "secret.txt").string(), false, false},
        {(root_ / "sprites" / "a.png").string(), false, false},
        {"out_link", false, false},
        {"out_dir/secret.txt", false, false},
        {"out_dir/none.txt", false, false},  // nothing there, but the way leads out all the same
        {"up/outside/secret.txt", false, false},
        {"up/content/sprites/a.png", true, true},  // out and back in: it ends inside
        {"dangling", false, false},
        {"in_dir/missing.png", false, false},  // through a link, a name must lead to something
        {"sprites/sub/deep_out/secret.txt", false, false},
    };
    for (const Case& c : cases) {
        const auto full = uv::packaged::Resolve(c.name);
        EXPECT_EQ(full.has_value(), c.resolves) << "'" << c.name << "'";
        if (full) {
            EXPECT_EQ(*full, uv::packaged::Root() / c.name) << "'" << c.name << "'";
        }
        EXPECT_EQ(uv::packaged::Exists(c.name), c.exists) << "'" << c.name << "'";
        EXPECT_EQ(uv::packaged::ReadText(c.name).has_value(), c.exists) << "'" << c.name << "'";
    }
    EXPECT_EQ(uv::packaged::ReadText("in_dir/a.png"), "inside");
}

TEST_F(PackagedTest, EachFolderIsCheckedAgainstItself)
{
    // From the folder above, the outside folder is inside: the same link is now allowed.
    uv::packaged::SetRoot(dir_);
    EXPECT_EQ(uv::packaged::ReadText("content/out_link"), "secret");
    uv::packaged::SetRoot(root_);
    EXPECT_FALSE(uv::packaged::Resolve("out_link").has_value());

    // A folder reached through a link of its own holds its names as the folder itself does.
    fs::create_symlink(root_, dir_ / "via");
    uv::packaged::SetRoot(dir_ / "via");
    EXPECT_EQ(uv::packaged::ReadText("inside_link"), "inside");
    EXPECT_FALSE(uv::packaged::Resolve("out_link").has_value());
    EXPECT_FALSE(uv::packaged::Resolve("up/outside/secret.txt").has_value());
}

TEST_F(PackagedTest, ReadsWholeFilesWithTheirBytes)
{
    std::string bytes("a\0b\r\nc", 6);
    bytes += std::string(100000, 'x');
    std::ofstream(root_ / "sprites" / "big.bin", std::ios::binary) << bytes;
    std::ofstream(root_ / "sprites" / "empty.txt");
    EXPECT_EQ(uv::packaged::ReadText("sprites/big.bin"), bytes);
    EXPECT_EQ(uv::packaged::ReadText("sprites/empty.txt"), std::string());
}

}  // namespace
