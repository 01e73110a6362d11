#pragma once
// A world on a small content folder of its own (three languages, two flag sprites, a font), with
// a preference store of its own, per test case; a restart reads the store back as the next start
// of the game would.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "localization/LocalizationManager.h"
#include "platform/content/files.h"
#include "platform/content/prefs.h"
#include "platform/core/object.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

class LocalizationTest : public WorldTest {
protected:
    LocalizationTest() : WorldTest(MakeContent().string())
    {
        data_ = uv::packaged::Root().parent_path() / "data";
        uv::files::SetPersistentDataPath(data_);
    }
    ~LocalizationTest() override { uv::files::SetPersistentDataPath({}); }

    /// Writes a file into the test's content folder.
    static void Write(const std::filesystem::path& name, const std::string& text)
    {
        const std::filesystem::path path = uv::packaged::Root() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    /// The three test languages, in the shipped order.
    static std::vector<Corvanel::Localization::LanguageFile> Languages()
    {
        return {{"English", "English.json"}, {"Español", "Spanish.strings"}, {"Deutsch", "German.csv"}};
    }

    /// A manager on an object of its own with these languages, set up as content would be.
    Corvanel::Localization::LocalizationManager* MakeManager(
        std::vector<Corvanel::Localization::LanguageFile> languages = Languages())
    {
        uv::Object* o = world->CreateObjectInactive("Localization");
        auto* manager = o->AddComponent<Corvanel::Localization::LocalizationManager>();
        manager->currentsLanguages = std::move(languages);
        o->SetActive(true);
        return manager;
    }

    /// The next start: a new world, and the preferences read again from disk.
    void Restart()
    {
        world.reset();
        uv::files::SetPersistentDataPath(data_.parent_path() / "elsewhere");
        uv::files::SetPersistentDataPath(data_);
        world = std::make_unique<uv::World>();
    }

    std::filesystem::path data_;

private:
    static std::filesystem::path MakeContent()
    {
        const std::filesystem::path content = FreshTestFolder("localization") / "content";
        const std::filesystem::path shipped = UV_SOURCE_DIR "/content";
        std::filesystem::create_directories(content / "languages");
        std::filesystem::create_directories(content / "sprites");
        std::filesystem::create_directories(content / "fonts");
        std::filesystem::copy_file(shipped / "sprites/marker.png", content / "sprites/flag_en.png");
        std::filesystem::copy_file(shipped / "sprites/hud.png", content / "sprites/flag_es.png");
        std::filesystem::copy_file(shipped / "sprites/marker.png", content.parent_path() / "outside.png");
        std::filesystem::copy_file(shipped / "fonts/DejaVuSans.ttf", content / "fonts/DejaVuSans.ttf");
        std::ofstream(content / "languages/English.json") << R"({"LI_Items": [
            {"key": "greeting", "value": "Hello"},
            {"key": "menu.continue", "value": "Continue"},
            {"key": "price", "value": "{0} coins"},
            {"key": "empty", "value": ""},
            {"key": "flag", "value": "sprites/flag_en.png"}
        ]})";
        std::ofstream(content / "languages/Spanish.strings") << "/* Español */\n"
                                                                "\"greeting\" = \"Hola\";\n"
                                                                "\"menu.continue\" = \"Continuar\";\n"
                                                                "\"flag\" = \"sprites/flag_es.png\";\n";
        std::ofstream(content / "languages/German.csv") << "greeting;Hallo\nmenu.continue;Weiter\nflag;sprites/../outside.png\n";
        return content;
    }
};
