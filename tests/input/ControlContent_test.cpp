// Broken settings of the on-screen controls are content errors naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/CustomJoystick.h"
#include "input/OnScreenButton.h"
#include "input/TouchJoystick.h"
#include "platform/content/content_error.h"
#include "platform/ui/ui.h"
#include "support/test_folder.h"
#include "support/world_fixture.h"

namespace {

// Builds one broken canvas after another and checks that spawning it throws a ContentError whose
// text names the layout file and the offending field. TempRoot gives both the world's content root
// and the place where each Bad.json is written, so the two must be the same folder. The cases
// share that file name and run one after another within a single world.
std::string TempRoot()
{
    auto dir = FreshTestFolder("input_content");
    std::filesystem::create_directories(dir / "UICanvas");
    return dir.string();
}

class ControlContentTest : public WorldTest {
protected:
    ControlContentTest() : WorldTest(TempRoot()) {}
};

}  // namespace

TEST_F(ControlContentTest, BadControlSettingsNameFileAndField)
{
    struct Case {
        const char* component;
        const char* fields;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"CustomJoystick", R"({"m_ControlPath": "<Keyboard>/w"})", "m_ControlPath"},
        {"CustomJoystick", R"({"m_MovementRange": 0})", "m_MovementRange"},
        {"OnScreenButton", R"({"m_ControlPath": "<Gamepad>/nothing"})", "m_ControlPath"},
        {"TouchJoystick", R"({"range": -5})", "range"},
        {"TouchJoystick", R"({"deadZone": 1.5})", "deadZone"},
    };
    for (const Case& c : cases) {
        std::ofstream(std::filesystem::path(TempRoot()) / "UICanvas" / "Bad.json")
            << R"({"name": "Bad", "components": [{"type": "Canvas"}], "children": [{"name": "Control",
                 "components": [{"type": "RectTransform"}, {"type": ")"
            << c.component << R"(", "fields": )" << c.fields << "}]}]}";
        // Each case reuses the name Bad, so what was loaded for the previous one is dropped before
        // the next spawn.
        uv::resources::Clear();
        try {
            uv::ui::SpawnCanvas("Bad");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.component << " " << c.fields << ": no error";
        } catch (const uv::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("UICanvas/Bad.json"), std::string::npos) << what;
            // The file name alone is not enough: the message must also name the field, for example
            // deadZone for the value 1.5.
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}
