#pragma once
// A fresh world on the game's content with a preference store of its own per test case, and a
// restart that reads the store back from disk as the next start of the game would.
#include <filesystem>

#include "flow/Settings.h"
#include "platform/content/files.h"
#include "platform/content/prefs.h"
#include "platform/ui/ui.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

class SettingsWorldTest : public WorldTest {
protected:
    SettingsWorldTest() : dir_(FreshTestFolder("settings_store"))
    {
        uv::files::SetPersistentDataPath(dir_ / "a");
    }
    ~SettingsWorldTest() override
    {
        uv::files::SetPersistentDataPath({});
        uv::ui::SetInterfaceScale(1);  // process-wide: the next test starts at the normal size
    }

    /// The next start: a new world, and the preferences read again from disk.
    void Restart()
    {
        world.reset();
        uv::files::SetPersistentDataPath(dir_ / "elsewhere");
        uv::files::SetPersistentDataPath(dir_ / "a");
        world = std::make_unique<uv::World>();
    }

    std::filesystem::path dir_;
};
