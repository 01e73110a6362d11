// Every benchmark program plays in a data folder of its own: the game saves as it plays, and a
// benchmark reading the player's own saves would measure whatever run was left there (a deep mine
// progress makes the floors heavier) and change them for the next run. Unless UNDERVEIN_DATA_DIR is
// set, a fresh folder under the temporary folder is made before main and removed at exit.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct FreshDataDir {
    std::filesystem::path made;

    FreshDataDir()
    {
        if (std::getenv("UNDERVEIN_DATA_DIR") != nullptr) return;
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "undervein-bench-XXXXXX").string();
        if (ec || ::mkdtemp(pattern.data()) == nullptr) return;
        made = pattern;
        ::setenv("UNDERVEIN_DATA_DIR", pattern.c_str(), 1);
    }
    ~FreshDataDir()
    {
        std::error_code ec;
        if (!made.empty()) std::filesystem::remove_all(made, ec);
    }
};

const FreshDataDir freshDataDir;

}  // namespace
