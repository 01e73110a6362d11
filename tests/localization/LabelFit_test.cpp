// The label-fit check later screen tests lean on: on a tiny canvas, a label whose text fits its
// rectangle passes and one that runs over it is named, wrapped or not; hidden labels are not
// looked at.
#include "support/label_fit.h"

#include <gtest/gtest.h>

#include "platform/render/render.h"
#include "support/ui_rect.h"
#include "support/world_fixture.h"

namespace {

class LabelFitTest : public WorldTest {
protected:
    LabelFitTest() { uv::render::SetHeadlessScreenSize({960, 540}); }

    uv::Label* AddLabel(uv::Object* canvas, const char* name, uv::Vec2 size, const std::string& text, bool wrap)
    {
        uv::Object* o = AddUiRect(*world, canvas, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* label = o->AddComponent<uv::Label>();
        label->text = text;
        label->fontSize = 20;
        label->wrap = wrap;
        return label;
    }
};

TEST_F(LabelFitTest, NamesEveryShownLabelWhoseTextRunsOverItsRectangle)
{
    uv::Object* canvas = world->CreateObject("Canvas");
    canvas->AddComponent<uv::Canvas>();
    AddLabel(canvas, "Fits", {200, 30}, "Continue", false);
    AddLabel(canvas, "Wraps", {120, 60}, "Keep going on", true);
    AddLabel(canvas, "TooWide", {60, 30}, "Continue", false);
    AddLabel(canvas, "TooTall", {120, 30}, "Keep going on", true);
    AddLabel(canvas, "WordTooLong", {60, 90}, "Unbreakable", true);
    AddLabel(canvas, "Hidden", {10, 10}, "Continue", false)->GetObject().SetActive(false);
    AddLabel(canvas, "Empty", {1, 1}, "", false);

    std::vector<std::string> named;
    for (const LabelMisfit& m : LabelsThatDoNotFit(*canvas)) named.push_back(m.path);
    EXPECT_EQ(named, (std::vector<std::string>{"TooWide", "TooTall", "WordTooLong"}));

    const auto size = uv::ui::MeasureLabelText(*canvas->Find("Fits")->GetComponent<uv::Label>(), 200);
    ASSERT_TRUE(size.has_value());
    EXPECT_GT(size->x, 60) << "eight characters of a 20-unit font";
    EXPECT_LT(size->x, 200);
    EXPECT_GT(size->y, 20);
    EXPECT_LT(size->y, 30);
}

}  // namespace
