// The texts of every shipped layout in every language: each fixed text a player reads has a key
// that every language gives a text for, and that text fits its rectangle, in the shipped
// languages and in the longer test language; no language holds a key nothing uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "localization/LanguageParsers.h"
#include "localization/LocalizationObject.h"
#include "localization/PseudoLanguage.h"
#include "platform/ui/ui.h"
#include "support/shipped_languages.h"
#include "support/world_fixture.h"

namespace {

using namespace Corvanel::Localization;
namespace fs = std::filesystem;

const fs::path kContent = UV_SOURCE_DIR "/content";

using shipped_languages::Language;
using shipped_languages::Languages;
using shipped_languages::ReadFile;

/// The label a localized object puts its text on: its own, or a button's caption (first child).
uv::Label* LabelOf(LocalizationObject& lo)
{
    if (lo.AffectedComponents == Components::Text) return lo.GetObject().GetComponent<uv::Label>();
    if (lo.AffectedComponents == Components::ButtonUI && lo.advanceOptions != AdvanceOptions::SetLanguage) {
        uv::Object* first = lo.GetObject().ChildCount() > 0 ? lo.GetObject().Child(0) : nullptr;
        return first != nullptr ? first->GetComponent<uv::Label>() : nullptr;
    }
    return nullptr;
}

/// Layouts (not the parts they nest) by name.
std::vector<std::string> Layouts()
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(kContent / "UICanvas")) {
        if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

using ShippedTexts = WorldTest;

TEST_F(ShippedTexts, EveryLocalizedLabelOfEveryLayoutFitsInEveryLanguage)
{
    const std::vector<Language> languages = Languages();
    int checked = 0;
    for (const std::string& layout : Layouts()) {
        uv::Object* canvas = uv::ui::SpawnCanvas(layout);
        ASSERT_NE(canvas, nullptr) << layout;
        Frames(1);
        // Hidden panels (questions, descriptions, other tabs) count too: their labels are measured
        // where their rectangles would be.
        for (LocalizationObject* lo : canvas->GetComponentsInChildren<LocalizationObject>(true)) {
            uv::Label* label = LabelOf(*lo);
            const auto* rect = label != nullptr ? label->GetObject().GetComponent<uv::RectTransform>() : nullptr;
            if (rect == nullptr || lo->key.empty()) continue;
            const uv::Vec2 size = rect->Rect().size;
            for (const Language& language : languages) {
                const auto text = language.texts.find(lo->key);
                if (text == language.texts.end()) continue;  // a missing key is the next test's
                label->text = text->second;
                const std::optional<uv::Vec2> needed = uv::ui::MeasureLabelText(*label, size.x);
                ++checked;
                ASSERT_TRUE(needed) << layout << ": the font of " << lo->GetObject().Name() << " cannot be measured";
                constexpr float kSlack = 0.5f;  // whole font pixels
                EXPECT_TRUE(needed->x <= size.x + kSlack && needed->y <= size.y + kSlack)
                    << layout << " in " << language.name << ": " << lo->key << " \"" << text->second << "\" needs "
                    << needed->x << " x " << needed->y << " in " << size.x << " x " << size.y;
            }
        }
        world->Destroy(canvas);
        Frames(1);
    }
    EXPECT_GT(checked, 0);
}


/// Every key shipped content names: the keys of localized components (in layouts, templates and
/// scenes, as components or as template overrides), and the names and descriptions of the records
/// a player reads about (items, skins, pets, abilities) — `required` — or may (enemies, rocks).
struct ContentKeys {
    std::map<std::string, std::string> required;  // key -> the file naming it
    std::set<std::string> optional;
};

void KeysOfNode(const uv::Json& node, const std::string& file, ContentKeys& out)
{
    if (node.is_object()) {
        const bool localized = (node.value("type", std::string()) == "LocalizationObject" ||
                                node.value("component", std::string()) == "LocalizationObject");
        if (localized) {
            if (auto f = node.find("fields"); f != node.end() && f->is_object()) {
                if (auto k = f->find("key"); k != f->end() && k->is_string() && !k->get<std::string>().empty())
                    out.required.emplace(k->get<std::string>(), file);
                if (auto ks = f->find("keys"); ks != f->end() && ks->is_array()) {
                    for (const uv::Json& k : *ks) {
                        if (k.is_string()) out.required.emplace(k.get<std::string>(), file);
                    }
                }
            }
        }
        for (const auto& [name, value] : node.items()) KeysOfNode(value, file, out);
    } else if (node.is_array()) {
        for (const uv::Json& value : node) KeysOfNode(value, file, out);
    }
}

ContentKeys KeysOfContent()
{
    static const std::set<std::string> kReadRecords = {"Ammo",       "Coins",       "Collectable", "Consumable",
                                                       "Item",       "MeleeWeapon", "OreItem",     "Pickaxe",
                                                       "RangeWeapon", "CharacterSkin", "PlayerPets", "Ulti"};
    static const std::regex kRecordKey("^[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]+$");
    ContentKeys out;
    for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = fs::relative(entry.path(), kContent).generic_string();
        if (file.starts_with("languages/")) continue;
        uv::Json root;
        try {
            root = uv::Json::parse(ReadFile(entry.path()));
        } catch (const std::exception&) {
            continue;  // not this test's business: the content tests name broken files
        }
        KeysOfNode(root, file, out);
        if (!file.starts_with("data/") || !root.is_object()) continue;
        const bool read = kReadRecords.contains(root.value("type", std::string()));
        for (const char* field : {"Name", "Description"}) {
            auto v = root.find(field);
            if (v == root.end() || !v->is_string() || !std::regex_match(v->get<std::string>(), kRecordKey)) continue;
            if (read) {
                out.required.emplace(v->get<std::string>(), file);
            } else {
                out.optional.insert(v->get<std::string>());
            }
        }
    }
    return out;
}

/// The keys code asks for by a whole literal (Text("key"), FindText("key"), TextOr("key", ...)),
/// and every string literal of the code: a key may also be named by a constant, or be put
/// together from a literal beginning ("controls.key." + name).
struct CodeKeys {
    std::map<std::string, std::string> keys;  // key -> the file asking for it
    std::set<std::string> literals;
};

CodeKeys KeysOfCode()
{
    static const std::regex kComment(R"re(//[^\n]*)re");
    static const std::regex kCall(R"re(\b(?:Text|FindText|TextOr)\(\s*"([^"]+)"\s*([+)]|,))re");
    static const std::regex kLiteral(R"re("([a-z][A-Za-z0-9_.]*)")re");
    CodeKeys out;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(UV_SOURCE_DIR) / "src")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = std::regex_replace(ReadFile(entry.path()), kComment, "");
        const std::string file = fs::relative(entry.path(), UV_SOURCE_DIR).generic_string();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kCall); it != std::sregex_iterator(); ++it) {
            if ((*it)[2].str() != "+") out.keys.emplace((*it)[1].str(), file);
        }
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kLiteral); it != std::sregex_iterator(); ++it)
            out.literals.insert((*it)[1].str());
    }
    return out;
}

/// Every string value of the shipped content (a scene's message may hold a key).
void StringsOf(const uv::Json& node, std::set<std::string>& out)
{
    if (node.is_string()) {
        out.insert(node.get<std::string>());
    } else if (node.is_structured()) {
        for (const auto& [name, value] : node.items()) StringsOf(value, out);
    }
}

std::set<std::string> ContentStrings()
{
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
        if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "languages") continue;
        try {
            StringsOf(uv::Json::parse(ReadFile(entry.path())), out);
        } catch (const std::exception&) {
        }
    }
    return out;
}

TEST_F(ShippedTexts, EveryKeyContentAndCodeUseIsInEveryLanguageAndNoLanguageHasUnusedKeys)
{
    const std::vector<Language> languages = Languages();
    const ContentKeys content = KeysOfContent();
    const CodeKeys code = KeysOfCode();
    EXPECT_FALSE(content.required.empty());
    std::map<std::string, std::string> used = content.required;
    used.insert(code.keys.begin(), code.keys.end());
    for (const Language& language : languages) {
        for (const auto& [key, file] : used) {
            EXPECT_TRUE(language.texts.contains(key)) << language.name << " has no text for " << key << " (" << file << ")";
        }
    }
    // The keys English has that nothing asks for (the other languages have English's keys: the
    // language tests hold that).
    const std::set<std::string> strings = ContentStrings();
    for (const auto& [key, text] : languages.front().texts) {
        if (used.contains(key) || content.optional.contains(key) || code.literals.contains(key) || strings.contains(key))
            continue;
        const bool built = std::any_of(code.literals.begin(), code.literals.end(), [&](const std::string& l) {
            return l.size() > 1 && (l.back() == '.' || l.back() == '_') && key.starts_with(l);
        });
        EXPECT_TRUE(built) << "nothing uses " << key << " (\"" << text << "\")";
    }
}

/// Labels whose shipped text is words (not a number, a symbol or a single key letter) and that no
/// localized component fills: a text a player would read in English whatever the language.
void UnkeyedLabels(const uv::Json& node, const std::string& path, bool parentButtonKeyed, std::vector<std::string>& out)
{
    if (!node.is_object()) return;
    bool keyed = false, buttonKeyed = false;
    std::string text;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
        for (const uv::Json& c : *comps) {
            const std::string type = c.value("type", std::string());
            const uv::Json fields = c.value("fields", uv::Json::object());
            if (type == "Label") text = fields.value("text", std::string());
            if (type == "LocalizationObject") {
                const std::string affected = fields.value("AffectedComponents", std::string("Text"));
                keyed = keyed || affected == "Text";
                buttonKeyed = buttonKeyed || affected == "ButtonUI";
            }
        }
    }
    const bool words = std::count_if(text.begin(), text.end(), [](unsigned char ch) { return std::isalpha(ch); }) > 1;
    if (words && !keyed && !parentButtonKeyed) out.push_back(path + ": \"" + text + "\"");
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        bool first = true;
        for (const uv::Json& child : *children) {
            UnkeyedLabels(child, path + "/" + child.value("name", std::string("?")), buttonKeyed && first, out);
            first = false;
        }
    }
}

TEST_F(ShippedTexts, EveryLayoutTextOfWordsHasAKey)
{
    // Labels that code fills whenever they show, from keys (their layout text is a stand-in), or
    // with a language's own name; and the engine's test layout, which no player sees.
    const std::set<std::string> filledByCode = {
        "SettingsScreen/Settings/Fullscreen/Label", "SettingsScreen/Settings/ScreenShake/Label",
        "SettingsScreen/Settings/Rumble/Label",     "SettingsScreen/Settings/AttackHold/Label",
        "SettingsScreen/Settings/MineHold/Label",   "SettingsScreen/Settings/Language/Value",
        "PauseMenu/Panel/Language/Label",           "MainMenu/MineProgressCanvas/Panel/Text",
        "BiomeSelectionCanvas/ConfirmPanel/Question", "RebindRow/Name",
        "SettingsScreen/Settings/ShowFps/Label",    "FpsCounter/Text",
        "MainMenu/Version",                         "PauseMenu/Panel/Version",
    };
    for (const auto& entry : fs::recursive_directory_iterator(kContent / "UICanvas")) {
        if (entry.path().extension() != ".json" || entry.path().stem() == "TestCanvas") continue;
        std::vector<std::string> unkeyed;
        UnkeyedLabels(uv::Json::parse(ReadFile(entry.path())), entry.path().stem().string(), false, unkeyed);
        for (const std::string& u : unkeyed) {
            if (!filledByCode.contains(u.substr(0, u.find(':')))) ADD_FAILURE() << "no key for " << u;
        }
    }
}

}  // namespace
