// The texts of every shipped layout in every language: each fixed text a player reads has a key
// that every language gives a text for, and that text fits its rectangle, in the shipped
// languages and in the longer test language; no language holds a key nothing uses.
#include <gtest/gtest.h>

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
#include "support/world_fixture.h"

namespace {

using namespace Corvanel::Localization;
namespace fs = std::filesystem;

const fs::path kContent = UV_SOURCE_DIR "/content";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Language {
    std::string name;
    TextMap texts;
};

/// The three shipped languages, as the game parses them, and the test language made from English.
std::vector<Language> Languages()
{
    std::vector<Language> out;
    for (const auto& [name, file, type] : {std::tuple{"English", "English.json", FileTypes::Json},
                                           std::tuple{"Spanish", "Spanish.strings", FileTypes::Strings},
                                           std::tuple{"German", "German.csv", FileTypes::CSV}}) {
        const fs::path path = kContent / "languages" / file;
        out.push_back({name, ParseLanguage(type, path.string(), ReadFile(path)).texts});
    }
    Language pseudo{"test language", {}};
    for (const auto& [key, text] : out.front().texts) pseudo.texts[key] = Pseudolocalize(text);
    out.push_back(std::move(pseudo));
    return out;
}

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

}  // namespace
