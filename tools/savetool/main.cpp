// savetool: inspect, decrypt, encrypt and validate save files (see save/SaveTool.h).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "save/SaveDataPreferences.h"
#include "save/SaveTool.h"

int main(int argc, char** argv)
{
    using Corvanel::Save::SaveDataPreferences;
    // Without UNDERVEIN_CONTENT_DIR, the settings come from ./content or else from the source tree.
    const char* contentDir = std::getenv("UNDERVEIN_CONTENT_DIR");
    if ((contentDir == nullptr || *contentDir == '\0') && !std::filesystem::exists("content/data")) {
        SaveDataPreferences::SetContentRoot(UV_CONTENT_DIR);
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    return Corvanel::Save::SaveTool::Run(args, std::cout, std::cerr);
}
